#pragma once
// A capsule along one of its object's axes (`direction`: 0 x, 1 y, 2 z): a cylinder of `radius`
// with half-sphere caps, `height` long from cap to cap (a height below 2 x radius is a sphere).
// Local units; see Collider for scaling.
#include "engine/physics/Collider.h"

namespace orb {

class CapsuleCollider : public Collider {
  ORB_COMPONENT(CapsuleCollider)

 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1,
                  const Vector3& center = Vector3(0.0f))
      : radius_(radius), height_(height), direction_(direction) {
    setCenter(center);
  }

  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
  }
  void setHeight(float height) {
    height_ = height;
    geometryChanged();
  }
  void setDirection(int direction) {
    direction_ = direction;
    geometryChanged();
  }

  ColliderGeometry geometry() const override {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center();
    g.radius = radius_;
    g.height = height_;
    g.axis = direction_ < 0 || direction_ > 2 ? 1 : direction_;
    return g;
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace orb
