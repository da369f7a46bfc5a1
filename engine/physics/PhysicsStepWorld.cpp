// The Bullet world's per-step passes over every awake object, passing over the ones that did not
// move. Each shortcut is taken only where Bullet's own code, run on the same bits, would compute
// the very values that are there already; what else that code touches is done the same way here.
#include <cstring>

#include "engine/physics/PhysicsWorldImpl.h"

namespace orb::physics {

namespace {

// Bit for bit, all four lanes: a shortcut must never turn -0 into 0 or pass over a NaN.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The broadphase's stage lists, kept as btDbvtBroadphase keeps them.
void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) {
    item->links[0]->links[1] = item->links[1];
  } else {
    list = item->links[1];
  }
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void pushFront(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

}  // namespace

// Whether the object's bounds, computed now, would be the ones its proxy holds, and setting them
// would change nothing in the tree: a code-moved or kinematic object at the pose, with the shape
// and the proxy, they were computed for, whose proxy sits in the tree of moving objects inside a
// leaf that still contains them.
bool StepWorld::boundsStand(btCollisionObject& o, const Recall& r) const {
  if (!r.boundsValid || !o.isStaticOrKinematicObject()) return false;
  if (!sameBits(r.boundsThreshold, gContactBreakingThreshold)) return false;
  auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
  if (proxy != r.boundsProxy || o.getCollisionShape() != r.boundsShape) return false;
  if (!sameBits(o.getWorldTransform(), r.boundsPose)) return false;
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
  if (!sameBits(proxy->m_aabbMin, r.boundsMin) || !sameBits(proxy->m_aabbMax, r.boundsMax)) {
    return false;
  }
  return proxy->leaf->volume.Contain(btDbvtVolume::FromMM(r.boundsMin, r.boundsMax));
}

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); i++) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    auto* e = static_cast<Entry*>(o->getUserPointer());
    if (e && boundsStand(*o, e->recall)) {
      // What btDbvtBroadphase::setAabb does with unchanged bounds inside their leaf: it counts the
      // update and moves the proxy to the current stage, so that it stays among the moving ones.
      auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
      ++dbvt_->m_updates_call;
      unlink(proxy, dbvt_->m_stageRoots[proxy->stage]);
      proxy->stage = dbvt_->m_stageCurrent;
      pushFront(proxy, dbvt_->m_stageRoots[dbvt_->m_stageCurrent]);
      continue;
    }
    updateSingleAabb(o);
    if (!e) continue;
    Recall& r = e->recall;
    // Bounds Bullet refused (absurdly large) were not set: nothing to remember.
    r.boundsValid = o->getActivationState() != DISABLE_SIMULATION && o->getBroadphaseHandle();
    if (!r.boundsValid) continue;
    r.boundsThreshold = gContactBreakingThreshold;
    r.boundsPose = o->getWorldTransform();
    r.boundsShape = o->getCollisionShape();
    r.boundsProxy = o->getBroadphaseHandle();
    r.boundsMin = o->getBroadphaseHandle()->m_aabbMin;
    r.boundsMax = o->getBroadphaseHandle()->m_aabbMax;
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  // Bullet walks every collision object for its rigid bodies; the world's bodies go into Bullet
  // already kinematic or not (a change of setting takes them out and back), so every kinematic one
  // is among the non-static bodies, and each is worked out on its own.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    auto* e = static_cast<Entry*>(body->getUserPointer());
    if (!e || body->getMotionState()) {
      body->saveKinematicState(timeStep);
      continue;
    }
    // A body that stood still through the last derivation and stands where it was left, with the
    // velocities it was left with, would be given them again.
    Recall& r = e->recall;
    if (r.savedStill && r.savedStep == timeStep &&
        sameBits(body->getWorldTransform(), r.savedPose) &&
        sameBits(body->getInterpolationWorldTransform(), r.savedPose) &&
        sameBits(body->getLinearVelocity(), r.savedLinear) &&
        sameBits(body->getInterpolationLinearVelocity(), r.savedLinear) &&
        sameBits(body->getAngularVelocity(), r.savedAngular) &&
        sameBits(body->getInterpolationAngularVelocity(), r.savedAngular)) {
      continue;
    }
    r.savedStill = sameBits(body->getWorldTransform(), body->getInterpolationWorldTransform());
    body->saveKinematicState(timeStep);
    r.savedStep = timeStep;
    r.savedPose = body->getWorldTransform();
    r.savedLinear = body->getLinearVelocity();
    r.savedAngular = body->getAngularVelocity();
  }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  // Bullet predicts every awake dynamic body's pose to see whether it moves far enough to be swept,
  // which only a body with a motion threshold can be; without one the pass only resets the hit
  // fractions.
  bool swept = false;
  if (getDispatchInfo().m_useContinuous) {
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !swept; i++)
      swept = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0;
  }
  if (swept) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++)
    m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

}  // namespace orb::physics
