#pragma once
// Base of the colliders (SphereCollider, BoxCollider, CapsuleCollider): a shape that follows its
// object's world position, rotation and world scale (Transform::lossyScale) and that the
// PhysicsWorld tests for contact. Without a PhysicsWorld in the engine a collider does nothing.
//
// A collider belongs to the nearest Rigidbody on its object or above it (attachedRigidbody()):
//   - colliders on the rigid body's own object are that body's shape (several make a compound);
//   - colliders below it on objects without a rigid body of their own stay separate shapes that
//     follow their own objects, are never tested against colliders of the same body and report
//     their contacts to the body's object. They follow a dynamic body one step late (after its
//     transform is written back). A compound of the whole subtree would have to be rebuilt on
//     every reparenting and scale change below the body; separate shapes keep each contact exact
//     to the collider that made it, which is what the game reads;
//   - a collider with no rigid body above it is a plain collider: it collides but is moved only by
//     code.
// Sizes are in the object's local units and scale with its world scale: a sphere's radius by the
// largest scale component, a box's size per axis, a capsule's radius by the larger of the two
// components across its axis and its height by the one along it. A collider whose scaled size is
// zero (a break-up shrunk it away) touches nothing until it grows again. `enabled` false takes it
// out of the world from the next physics step on.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace orb {

class Rigidbody;

// What a collider's shape is, in its object's local space.
struct ColliderGeometry {
  enum class Kind { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center{0.0f};
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: whole length along its axis, both caps included
  Vector3 size{1.0f};   // box: edge lengths
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other) : Component(other), center_(other.center_) {}

  // Centre of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);

  virtual ColliderGeometry geometry() const = 0;
  // Changes whenever a size or the centre changes: geometry() stands while it does.
  std::uint32_t geometryVersion() const { return geometryVersion_; }

  // The nearest live Rigidbody on this object or an ancestor; null for a plain collider.
  Rigidbody* attachedRigidbody() const;
  // Whether a PhysicsWorld holds this collider (its object is active and a world exists).
  bool inWorld() const { return static_cast<bool>(link_); }

 protected:
  // Subclasses call it when a size changes, so the world rebuilds the shape.
  void geometryChanged();

  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  Vector3 center_{0.0f};
  std::uint32_t geometryVersion_ = 0;
  detail::PhysicsLink link_;
};

}  // namespace orb
