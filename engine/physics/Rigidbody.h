#pragma once
// A rigid body: puts its object under the physics world's control. Without a PhysicsWorld in the
// engine it does nothing (forces and moves are dropped; a velocity reads what was last set).
//
// Dynamic (the default): Bullet moves it by its velocity, forces, impulses and contacts, and its
// object's world position and rotation are written back after every physics step. Code that moves
// the object itself teleports the body there (velocity kept).
// Kinematic: only code moves it, by moving its object or by movePosition/moveRotation, which take
// it to the given pose during the next physics step (the velocity of that move pushes dynamic
// bodies it meets). Forces and impulses on a kinematic body are ignored.
//
// Its shape is the colliders on its own object (see Collider); a body with none still moves but
// touches nothing. The centre of mass is the object's origin. Space has no gravity unless the body
// asks for it. Destroying the component (or deactivating its object) takes the body out of the
// simulation at once; its colliders stay as plain colliders of the object.
//
// Settings may be changed at any time; a change reaches a simulated body at once.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace orb {

enum class ForceMode {
  Force,    // newtons, applied over the next physics step: the effect scales with the step length
  Impulse,  // a change of momentum (kg·units/s) at once, independent of the step length
};

// World axes a dynamic body may not move along or turn about; combine with |.
enum BodyLock : unsigned {
  kLockNone = 0,
  kLockPositionX = 1u << 0,
  kLockPositionY = 1u << 1,
  kLockPositionZ = 1u << 2,
  kLockRotationX = 1u << 3,
  kLockRotationY = 1u << 4,
  kLockRotationZ = 1u << 5,
  kLockPosition = kLockPositionX | kLockPositionY | kLockPositionZ,
  kLockRotation = kLockRotationX | kLockRotationY | kLockRotationZ,
};

class Rigidbody : public Component {
  ORB_COMPONENT(Rigidbody)

 public:
  struct Settings {
    float mass = 1.0f;  // kg, > 0 (setMass refuses others; a Settings with none simulates 1)
    bool kinematic = false;
    bool useGravity = false;
    // Fractions of the linear and angular velocity lost per second, 0..1 (v *= (1 - d)^t).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    unsigned locks = kLockNone;  // BodyLock bits
  };

  Rigidbody() = default;
  explicit Rigidbody(const Settings& settings) : settings_(settings) {}
  // Copies the settings; the copy starts at rest, outside any world.
  Rigidbody(const Rigidbody& other) : Component(other), settings_(other.settings_) {}

  const Settings& settings() const { return settings_; }
  void setSettings(const Settings& settings);
  float mass() const { return settings_.mass; }
  void setMass(float kg);
  bool isKinematic() const { return settings_.kinematic; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return settings_.useGravity; }
  void setUseGravity(bool use);
  void setDamping(float linear, float angular);
  unsigned locks() const { return settings_.locks; }
  void setLocks(unsigned locks);

  void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Kinematic moves within the next physics step, in world space. On a dynamic body they
  // teleport it at the start of the next step.
  void movePosition(const Vector3& position);
  void moveRotation(const Quaternion& rotation);

  // World units per second and radians per second about world axes. A kinematic body reads the
  // velocity of its last step's move.
  Vector3 velocity() const;
  void setVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& radiansPerSecond);
  // The body's world pose: its object's, which the world keeps in step with the simulation.
  Vector3 position() const;
  Quaternion rotation() const;

  // Whether a PhysicsWorld simulates this body.
  bool simulated() const { return static_cast<bool>(link_); }

 protected:
  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void settingsChanged();

  Settings settings_;
  // Velocities kept while the body is out of the world (its object inactive), restored on return.
  Vector3 restVelocity_{0.0f};
  Vector3 restAngularVelocity_{0.0f};
  detail::PhysicsLink link_;
};

}  // namespace orb
