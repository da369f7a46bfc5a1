/*
 * Enters a collider into its physics world on activation and takes it out on deactivation or
 * destruction, with link_ telling whether there is a world to notify.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace orb {

void Collider::setCenter(const Vector3& center) {
  center_ = center;
  geometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (Rigidbody* rb = o->get<Rigidbody>()) return rb;
  }
  return nullptr;
}

void Collider::geometryChanged() {
  // The version rises even outside a world, so geometry read earlier can still be recognised as
  // outdated.
  ++geometryVersion_;
  if (link_) link_.world->colliderChanged(*this);
}

void Collider::onActivate() {
  if (PhysicsWorld* world = PhysicsWorld::find(gameObject())) world->addCollider(*this);
}

void Collider::onDeactivate() {
  if (link_) link_.world->removeCollider(*this);
}

void Collider::onDestroy() {
  if (link_) link_.world->removeCollider(*this);
}

}  // namespace orb
