// The Bullet world's per-step passes over every awake object, passing over the ones that did not
// move. Each shortcut is taken only where Bullet's own code, run on the same bits, would compute
// the very values that are there already; what else that code touches is done the same way here.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/core/Bits.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace orb::physics {

namespace {

// A shortcut compares bit for bit (sameBits): it must never turn -0 into 0 or pass over a NaN.
// Bit for bit too, four lanes at a time, for Bullet's vectors and poses (whole 16-byte lanes):
// the lanes where they differ are nonzero, so several comparisons take one test at the end.
using Lanes = std::uint32_t __attribute__((vector_size(16), aligned(4), may_alias));

template <class T>
Lanes differ(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(Lanes) == 0);
  const auto* x = reinterpret_cast<const Lanes*>(&a);
  const auto* y = reinterpret_cast<const Lanes*>(&b);
  Lanes d = x[0] ^ y[0];
  for (std::size_t k = 1; k < sizeof(T) / sizeof(Lanes); ++k)
    d |= x[k] ^ y[k];
  return d;
}

bool none(const Lanes& d) {
  std::uint64_t half[2];
  std::memcpy(half, &d, sizeof half);
  return (half[0] | half[1]) == 0;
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

// The leaf meets the bounds and contains them (btDbvt's Intersect, then Contain), the three axes at
// once. Where it contains them no lane is NaN, so the comparisons decide as Bullet's do.
bool inside(const btDbvtVolume& leaf, const btVector3& min, const btVector3& max) {
  using Floats = float __attribute__((vector_size(16), aligned(4), may_alias));
  const Floats lmin = *reinterpret_cast<const Floats*>(&leaf.Mins());
  const Floats lmax = *reinterpret_cast<const Floats*>(&leaf.Maxs());
  const Floats bmin = *reinterpret_cast<const Floats*>(&min);
  const Floats bmax = *reinterpret_cast<const Floats*>(&max);
  const auto ok = (lmin <= bmin) & (lmax >= bmax) & (lmin <= bmax) & (lmax >= bmin);
  return (ok[0] & ok[1] & ok[2]) != 0;  // the fourth lane is no axis
}

// A shape's own bounds at a pose, as its getAabb works them out (the same float operations in the
// same order), without the call through the shape for the kinds the world makes.
void shapeBounds(const btCollisionShape& shape, const btTransform& t, btVector3& min,
                 btVector3& max) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      const btVector3 extent(r, r, r);
      min = t.getOrigin() - extent;
      max = t.getOrigin() + extent;
      return;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      btTransformAabb(box.getHalfExtentsWithoutMargin(), box.getMargin(), t, min, max);
      return;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
      static_cast<const btCapsuleShape&>(shape).btCapsuleShape::getAabb(t, min, max);
      return;
    default:
      shape.getAabb(t, min, max);
  }
}

// btRigidBody::predictIntegratedTransform: the origin moved by the velocity over the step, and the
// turn that the spin over the step gives, which depends on the turn, the spin and the step alone;
// while they stand bit for bit (a body that does not spin) the turn worked out last is taken.
void predict(btRigidBody& body, btScalar timeStep, btTransform& next) {
  auto* e = static_cast<Entry*>(body.getUserPointer());
  if (!e) {
    body.predictIntegratedTransform(timeStep, next);
    return;
  }
  Recall& r = e->recall;
  const btTransform& now = body.getWorldTransform();
  if (r.turnKnown && sameBits(timeStep, r.turnStep) &&
      none(differ(now.getBasis(), r.turnFrom) | differ(body.getAngularVelocity(), r.turnSpin))) {
    next.setOrigin(now.getOrigin() + body.getLinearVelocity() * timeStep);
    next.setBasis(r.turnTo);
    return;
  }
  body.predictIntegratedTransform(timeStep, next);
  r.turnKnown = true;
  r.turnStep = timeStep;
  r.turnSpin = body.getAngularVelocity();
  r.turnFrom = now.getBasis();
  r.turnTo = next.getBasis();
}

// btRigidBody::proceedToTransform for a dynamic body (setCenterOfMassTransform): it comes from the
// pose and goes to the new one with its velocities, and its inverse inertia in the world follows
// its turn (updateInertiaTensor), which is kept while the turn and the local inertia stand bit for
// bit.
void proceed(btRigidBody& body, const btTransform& next) {
  auto* e = static_cast<Entry*>(body.getUserPointer());
  if (!e || body.isKinematicObject()) {
    body.proceedToTransform(next);
    return;
  }
  body.getInterpolationWorldTransform() = next;
  const_cast<btVector3&>(body.getInterpolationLinearVelocity()) = body.getLinearVelocity();
  const_cast<btVector3&>(body.getInterpolationAngularVelocity()) = body.getAngularVelocity();
  body.getWorldTransform() = next;
  Recall& r = e->recall;
  if (r.inertiaKnown && none(differ(next.getBasis(), r.inertiaTurn) |
                             differ(body.getInvInertiaDiagLocal(), r.inertiaLocal))) {
    const_cast<btMatrix3x3&>(body.getInvInertiaTensorWorld()) = r.inertiaWorld;
    return;
  }
  body.updateInertiaTensor();
  r.inertiaKnown = true;
  r.inertiaLocal = body.getInvInertiaDiagLocal();
  r.inertiaTurn = next.getBasis();
  r.inertiaWorld = body.getInvInertiaTensorWorld();
}

}  // namespace

// The bounds btCollisionWorld::updateSingleAabb gives the object, with the same float operations
// in the same order: the shape's own bounds widened by the contact breaking threshold, and for a
// swept dynamic body joined with its bounds at the pose it comes from.
void StepWorld::boundsOf(const btCollisionObject& o, btVector3& min, btVector3& max) const {
  const btCollisionShape& shape = *o.getCollisionShape();
  shapeBounds(shape, o.getWorldTransform(), min, max);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  min -= threshold;
  max += threshold;
  if (getDispatchInfo().m_useContinuous &&
      o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject()) {
    btVector3 min2, max2;
    shapeBounds(shape, o.getInterpolationWorldTransform(), min2, max2);
    min2 -= threshold;
    max2 += threshold;
    min.setMin(min2);
    max.setMax(max2);
  }
}

void StepWorld::updateAabbs() {
  const btScalar threshold = gContactBreakingThreshold;
  for (int i = 0; i < m_collisionObjects.size(); i++) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    auto* e = static_cast<Entry*>(o->getUserPointer());
    btVector3 min, max;
    if (e && o->isStaticOrKinematicObject()) {
      // Code moves these alone, and most stand still: the bounds last worked out for them hold
      // while the pose, the shape and the threshold do. The pose stands while the object's update
      // count does (code places them with setWorldTransform, which counts; Bullet's passes leave
      // their poses alone).
      Recall& r = e->recall;
      const int revision = o->getUpdateRevisionInternal();
      if (r.boundsValid &&
          (revision == r.boundsRevision || none(differ(o->getWorldTransform(), r.boundsPose))) &&
          o->getCollisionShape() == r.boundsShape && sameBits(threshold, r.boundsThreshold)) {
        r.boundsRevision = revision;
        min = r.boundsMin;
        max = r.boundsMax;
      } else {
        boundsOf(*o, min, max);
        r.boundsValid = o->isStaticObject() || (max - min).length2() < btScalar(1e12);
        r.boundsPose = o->getWorldTransform();
        r.boundsRevision = revision;
        r.boundsShape = o->getCollisionShape();
        r.boundsThreshold = threshold;
        r.boundsMin = min;
        r.boundsMax = max;
      }
      if (!r.boundsValid) {
        updateSingleAabb(o);  // absurd bounds: Bullet takes the object out of the simulation
        continue;
      }
    } else {
      boundsOf(*o, min, max);
      if (!o->isStaticObject() && !((max - min).length2() < btScalar(1e12))) {
        updateSingleAabb(o);
        continue;
      }
    }
    // btDbvtBroadphase::setAabb with bounds that its moving proxy's leaf still contains counts the
    // update, moves the proxy to the current stage and keeps the bounds; the tree stays as it is.
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT && inside(proxy->leaf->volume, min, max)) {
      ++dbvt_->m_updates_call;
      unlink(proxy, dbvt_->m_stageRoots[proxy->stage]);
      proxy->m_aabbMin = min;
      proxy->m_aabbMax = max;
      proxy->stage = dbvt_->m_stageCurrent;
      pushFront(proxy, dbvt_->m_stageRoots[dbvt_->m_stageCurrent]);
      continue;
    }
    dbvt_->setAabb(proxy, min, max, m_dispatcher1);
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
    // velocities it was left with, would be given them again. Untouched since (its update count
    // stands: every write to a kinematic body's pose or velocities but the derivation's own goes
    // through Bullet's setters, which count it), it is where it was left.
    Recall& r = e->recall;
    const int revision = body->getUpdateRevisionInternal();
    if (r.savedStill && r.savedStep == timeStep &&
        (revision == r.savedRevision ||
         none(differ(body->getWorldTransform(), r.savedPose) |
              differ(body->getInterpolationWorldTransform(), r.savedPose) |
              differ(body->getLinearVelocity(), r.savedLinear) |
              differ(body->getInterpolationLinearVelocity(), r.savedLinear) |
              differ(body->getAngularVelocity(), r.savedAngular) |
              differ(body->getInterpolationAngularVelocity(), r.savedAngular)))) {
      r.savedRevision = revision;
      continue;
    }
    r.savedStill = none(differ(body->getWorldTransform(), body->getInterpolationWorldTransform()));
    body->saveKinematicState(timeStep);
    r.savedRevision = body->getUpdateRevisionInternal();
    r.savedStep = timeStep;
    r.savedPose = body->getWorldTransform();
    r.savedLinear = body->getLinearVelocity();
    r.savedAngular = body->getAngularVelocity();
  }
}

btScalar StepWorld::Power::of(btScalar d, btScalar s) {
  if (!known || !sameBits(d, damping) || !sameBits(s, step)) {
    damping = d;
    step = s;
    value = btPow(btScalar(1) - d, s);
    known = true;
  }
  return value;
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
  // Bullet damps each awake dynamic body (btRigidBody::applyDamping: its velocities times
  // (1 - damping) ^ step, and no additional damping, which the world's bodies never have) and
  // predicts its next pose. The bodies share a few dampings, so the same powers are not worked out
  // again for each.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (body->getUserPointer()) {
      const_cast<btVector3&>(body->getLinearVelocity()) *=
          linearDamping_.of(body->getLinearDamping(), timeStep);
      const_cast<btVector3&>(body->getAngularVelocity()) *=
          angularDamping_.of(body->getAngularDamping(), timeStep);
    } else {
      body->applyDamping(timeStep);
    }
    predict(*body, timeStep, body->getInterpolationWorldTransform());
  }
}

bool StepWorld::swept() const {
  if (!getDispatchInfo().m_useContinuous) return false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) return true;
  }
  return false;
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  // Bullet predicts every awake dynamic body's pose to see whether it moves far enough to be swept,
  // which only a body with a motion threshold can be; without one the pass only resets the hit
  // fractions.
  if (swept()) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++)
    m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

void StepWorld::synchronizeMotionStates() {
  // Bullet hands every awake body to synchronizeSingleMotionState, which only tells a body's motion
  // state its pose; the world's bodies have none.
  if (m_synchronizeAllMotionStates) {
    btDiscreteDynamicsWorld::synchronizeMotionStates();
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getMotionState() && body->isActive()) synchronizeSingleMotionState(body);
  }
}

void StepWorld::integrateTransforms(btScalar timeStep) {
  // Bullet's pass over the awake dynamic bodies
  // (btDiscreteDynamicsWorld::integrateTransformsInternal): each moves to its predicted pose; only
  // a swept body might be stopped short on the way.
  if (swept() || m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.f);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    btTransform next;
    predict(*body, timeStep, next);
    proceed(*body, next);
  }
}

void StepWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  // The islands are built from the dispatcher's manifolds in its order; one between two objects
  // that are each static or kinematic wakes no body there (a kinematic object wakes only the
  // dynamic one it touches) and is solved in no island, so the pass is shown the others alone.
  // Bullet's own pass over all (one island) takes them all.
  auto* pairs = dynamic_cast<PairDispatcher*>(m_dispatcher1);
  if (!pairs || !m_islandManager->getSplitIslands()) {
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    return;
  }
  pairs->showMovingOnly(true);
  btDiscreteDynamicsWorld::solveConstraints(solverInfo);
  pairs->showMovingOnly(false);
}

void StepWorld::updateActivationState(btScalar timeStep) {
  // Bullet's pass, which leaves a body that never sleeps (every kinematic one) as it is, so the
  // others alone go through it.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body || body->getActivationState() == DISABLE_DEACTIVATION) continue;
    body->updateDeactivation(timeStep);
    if (body->wantsSleeping()) {
      if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
      } else {
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    } else {
      body->setActivationState(ACTIVE_TAG);
    }
  }
}

namespace {

// btRigidBody::computeGyroscopicImpulseImplicit_Body reads the body's inertia, spin and turn alone:
// while they and the step stand bit for bit (a body that does not spin), so does its result.
btVector3 gyroscopicImpulse(const btRigidBody& body, btScalar timeStep, Recall& r) {
  if (!r.gyroKnown || !sameBits(timeStep, r.gyroStep) ||
      !none(differ(body.getInvInertiaDiagLocal(), r.gyroInertia) |
            differ(body.getAngularVelocity(), r.gyroSpin) |
            differ(body.getWorldTransform().getBasis(), r.gyroBasis))) {
    r.gyroImpulse = body.computeGyroscopicImpulseImplicit_Body(timeStep);
    r.gyroKnown = true;
    r.gyroStep = timeStep;
    r.gyroInertia = body.getInvInertiaDiagLocal();
    r.gyroSpin = body.getAngularVelocity();
    r.gyroBasis = body.getWorldTransform().getBasis();
  }
  return r.gyroImpulse;
}

// What Bullet's solver does to a dynamic body with nothing to solve, step by step and with the same
// float operations: initSolverBody takes its velocities and the impulses of the step's force and
// torque, convertBodies adds the gyroscopic impulse, and writeBackBodies adds the (zero) velocity
// changes, then the impulses, and (splitting impulses) puts back the pose it took, unmoved.
void stepAlone(btRigidBody& body, Recall& recall, const btContactSolverInfo& info) {
  const btScalar timeStep = info.m_timeStep;
  const btVector3 force = body.getTotalForce() * body.getInvMass() * timeStep;
  btVector3 torque = body.getTotalTorque() * body.getInvInertiaTensorWorld() * timeStep;
  if (body.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
    torque += gyroscopicImpulse(body, timeStep, recall);
  }
  const btVector3 unchanged(0, 0, 0);
  btVector3 linear = body.getLinearVelocity();
  btVector3 angular = body.getAngularVelocity();
  linear += unchanged;  // turns a -0 into +0, as the solver's write back does
  angular += unchanged;
  body.setLinearVelocity(linear + force);
  body.setAngularVelocity(angular + torque);
  if (info.m_splitImpulse) body.setWorldTransform(btTransform(body.getWorldTransform()));
  body.setCompanionId(-1);
}

// A body the solver may take on its own: an entry's dynamic body with no gyroscopic term but the
// implicit one, and no contact in the group.
bool standsAlone(const btCollisionObject& o, std::uint64_t group) {
  const btRigidBody* body = btRigidBody::upcast(&o);
  const auto* e = static_cast<const Entry*>(o.getUserPointer());
  return body && e && e->contactGroup != group && body->getInvMass() != 0 &&
         !(body->getFlags() &
           (BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD));
}

void markContact(const btCollisionObject* o, std::uint64_t group) {
  if (auto* e = static_cast<Entry*>(o->getUserPointer())) e->contactGroup = group;
}

}  // namespace

btScalar Solver::solveGroup(btCollisionObject** bodies, int numBodies,
                            btPersistentManifold** manifolds, int numManifolds,
                            btTypedConstraint** constraints, int numConstraints,
                            const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                            btDispatcher* dispatcher) {
  // Joints tie bodies together in ways this does not follow: Bullet solves such a group whole.
  if (numConstraints > 0) {
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
        dispatcher);
  }
  ++group_;
  for (int i = 0; i < numManifolds; i++) {
    markContact(manifolds[i]->getBody0(), group_);
    markContact(manifolds[i]->getBody1(), group_);
  }
  // The island manager hands each body over once. A body's solver data is its own and the contacts
  // reach theirs by index, so solving the others without it gives them the same bits.
  rest_.clear();
  for (int i = 0; i < numBodies; i++) {
    btCollisionObject* o = bodies[i];
    if (standsAlone(*o, group_)) {
      stepAlone(*btRigidBody::upcast(o), static_cast<Entry*>(o->getUserPointer())->recall, info);
    } else {
      rest_.push_back(o);
    }
  }
  if (rest_.empty() && numManifolds == 0) return 0;
  return btSequentialImpulseConstraintSolver::solveGroup(
      rest_.data(), static_cast<int>(rest_.size()), manifolds, numManifolds, constraints,
      numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace orb::physics
