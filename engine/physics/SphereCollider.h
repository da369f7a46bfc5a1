#pragma once
// A sphere of `radius` around `center` (local units; see Collider for scaling).
#include "engine/physics/Collider.h"

namespace orb {

class SphereCollider : public Collider {
  ORB_COMPONENT(SphereCollider)

 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vector3& center = Vector3(0.0f)) : radius_(radius) {
    setCenter(center);
  }

  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
  }

  ColliderGeometry geometry() const override {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center();
    g.radius = radius_;
    return g;
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace orb
