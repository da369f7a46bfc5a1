#pragma once
// A box of edge lengths `size` centred on `center`, aligned with its object's axes (local units;
// see Collider for scaling).
#include "engine/physics/Collider.h"

namespace orb {

class BoxCollider : public Collider {
  ORB_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3(0.0f)) : size_(size) {
    setCenter(center);
  }

  const Vector3& size() const { return size_; }
  void setSize(const Vector3& size) {
    size_ = size;
    geometryChanged();
  }

  ColliderGeometry geometry() const override {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center();
    g.size = size_;
    return g;
  }

 private:
  Vector3 size_{1.0f};
};

}  // namespace orb
