/*
 * Passes a body's settings, forces, moves and velocities on to the physics world that simulates
 * it, with link_ telling whether there is one. Setters store into settings_ before notifying the
 * world, so settings are kept without a world, while forces and moves are dropped and velocities
 * fall back to the rest fields. Activation looks for a world to join; deactivation and destruction
 * leave it.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace orb {

void Rigidbody::setSettings(const Settings& settings) {
  settings_ = settings;
  settingsChanged();
}

void Rigidbody::setMass(float kg) {
  // The negated test also refuses NaN, for which every > comparison is false.
  if (!(kg > 0.0f)) {
    Log::line("rigid body on " + gameObject().name() + ": mass must be > 0, got " +
              std::to_string(kg) + "; kept " + std::to_string(settings_.mass));
    return;
  }
  settings_.mass = kg;
  settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (settings_.kinematic == kinematic) return;
  settings_.kinematic = kinematic;
  settingsChanged();
}

void Rigidbody::setUseGravity(bool use) {
  settings_.useGravity = use;
  settingsChanged();
}

void Rigidbody::setDamping(float linear, float angular) {
  settings_.linearDamping = linear;
  settings_.angularDamping = angular;
  settingsChanged();
}

void Rigidbody::setLocks(unsigned locks) {
  settings_.locks = locks;
  settingsChanged();
}

void Rigidbody::settingsChanged() {
  if (link_) link_.world->bodySettingsChanged(*this);
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
  if (link_ && alive()) link_.world->addForce(*this, force, mode);
}

void Rigidbody::movePosition(const Vector3& position) {
  // Null marks the half of the pose this call does not give. The other pointer refers to the
  // caller's argument, so it is only sure to be valid during the call.
  if (link_ && alive()) link_.world->moveBody(*this, &position, nullptr);
}

void Rigidbody::moveRotation(const Quaternion& rotation) {
  if (link_ && alive()) link_.world->moveBody(*this, nullptr, &rotation);
}

Vector3 Rigidbody::velocity() const {
  // The flag picks the angular velocity when true and the linear one when false.
  return link_ ? link_.world->velocity(*this, false) : restVelocity_;
}

void Rigidbody::setVelocity(const Vector3& velocity) {
  if (link_) {
    if (alive()) link_.world->setVelocity(*this, velocity, false);
  } else {
    restVelocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return link_ ? link_.world->velocity(*this, true) : restAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& radiansPerSecond) {
  if (link_) {
    if (alive()) link_.world->setVelocity(*this, radiansPerSecond, true);
  } else {
    restAngularVelocity_ = radiansPerSecond;
  }
}

Vector3 Rigidbody::position() const {
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::onActivate() {
  if (PhysicsWorld* world = PhysicsWorld::find(gameObject())) world->addBody(*this);
}

void Rigidbody::onDeactivate() {
  if (link_) link_.world->removeBody(*this);
}

void Rigidbody::onDestroy() {
  // A body that never joined a world has no link and nothing to leave.
  if (link_) link_.world->removeBody(*this);
}

}  // namespace orb
