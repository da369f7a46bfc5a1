#pragma once
// The physics world (an EngineSystem: engine.addSystem<PhysicsWorld>()). Bullet does the collision
// detection and the dynamics; this class keeps Bullet in step with the scene. Colliders and rigid
// bodies register themselves while their objects are active in the hierarchy.
//
// One physics step (physicsStep, after FixedUpdate of every behaviour):
//   1. sync      every registered collider and body whose object's world placement changed since
//                the last step (code moved it, its parent, or changed a scale) is pushed into
//                Bullet; destroyed components leave at once, disabled colliders leave and enabled
//                ones return; pending kinematic moves are applied;
//   2. simulate  one Bullet step of exactly the given length;
//   3. write     dynamic bodies (and kinematic bodies moved by movePosition/moveRotation) write
//                their world position and rotation back to their objects, parents first;
//   4. contacts  every pair of colliders that began to touch in this step is reported once: to the
//                behaviours of the object owning each collider's rigid body (or the collider's own
//                object when it has none), with the other collider's object, through
//                Scene::dispatchContact. A pair that stays in touch is not reported again; one that
//                separates and touches again is. Contacts are delivered in the order their
//                colliders entered the world (the earlier-registered pair first; within a pair, the
//                earlier collider's side first), one after another, each handler seeing what the
//                previous ones changed: a side whose objects were destroyed or deactivated by then
//                is skipped.
//
// Which pairs are tested: a collider is "static" while it is plain and has not moved since its
// first step in the world; it becomes "moving" (for good) once code moves it, and colliders of
// rigid bodies are always moving. Two static colliders are never tested against each other; every
// other pair is, except two colliders of the same body or the same object, and except pairs whose
// contacts nothing takes: neither side a dynamic body, and no behaviour with an OnContact of its
// own on either side's receiving object (GameObject::hearsContacts). Such a pair never counts as
// touching; when a listener arrives while it overlaps, its touch is a new contact. Touching means
// Bullet reports a contact point at a distance of at most 1 mm; a touching pair separates once its
// nearest point is more than 2 cm apart.
//
// Contact times: Bullet finds contacts before it integrates, so a contact of a dynamic body is the
// one at its pose at the start of the step; code-moved and kinematic bodies are tested where the
// step takes them.
#include <cstddef>
#include <memory>

#include "engine/core/Math.h"
#include "engine/frame/Engine.h"

namespace orb {

class Collider;
class GameObject;
class Rigidbody;
enum class ForceMode;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world that components of `object`'s scene register with: the current Engine's, when the
  // object belongs to that engine's scene; null otherwise.
  static PhysicsWorld* find(const GameObject& object);

  void physicsStep(float stepSeconds) override;

  // For bodies that use gravity; (0, -9.81, 0) by default.
  const Vector3& gravity() const;
  void setGravity(const Vector3& gravity);

  struct Stats {
    std::size_t staticColliders = 0;  // plain colliders that have not moved
    std::size_t movingColliders = 0;  // plain colliders moved by code, or below a rigid body
    std::size_t bodies = 0;
    std::size_t touchingPairs = 0;
  };
  Stats stats() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodySettingsChanged(Rigidbody& rb);
  void addForce(Rigidbody& rb, const Vector3& force, ForceMode mode);
  void moveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation);
  Vector3 velocity(const Rigidbody& rb, bool angular) const;
  void setVelocity(Rigidbody& rb, const Vector3& v, bool angular);

  std::unique_ptr<Impl> impl_;
};

}  // namespace orb
