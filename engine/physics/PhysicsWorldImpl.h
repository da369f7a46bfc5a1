#pragma once
// Private to engine/physics: the Bullet side of PhysicsWorld. Nothing outside this folder
// includes it (Bullet's headers stay inside the engine).
//
// One Entry is one Bullet collision object: a plain collider (btCollisionObject) or a rigid body
// (btRigidBody, whose shape holds the colliders of its own object). Entries hold plain pointers
// to their components. That is safe because a component always leaves the world before it is
// freed (its onDeactivate/onDestroy, which the scene calls on every path that frees it) and the
// world drops the component's entry then; a component that is being destroyed but not yet freed
// is found by its alive() flag at the next sync and dropped at once.
#include <btBulletDynamicsCommon.h>  // collision world, dynamics world, shapes, rigid bodies

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace orb {

namespace physics {

// Broadphase groups: which kinds of collider pairs are tested at all.
enum Group : int {
  kGroupStatic = 1,  // plain, never moved since it settled
  kGroupMoving = 2,  // plain, moved by code (or below a rigid body)
  kGroupBody = 4,    // a rigid body's own colliders
  kGroupAll = kGroupStatic | kGroupMoving | kGroupBody,
};

inline std::uint64_t pack(ObjectId id) {
  return (static_cast<std::uint64_t>(id.gen) << 32) | id.index;
}

inline btVector3 toBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 fromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion fromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// A collider's shape at the scale it was built for.
struct Part {
  explicit Part(Collider* c) : collider(c) {}
  Collider* collider;
  std::unique_ptr<btCollisionShape> shape;  // null: zero-sized or disabled, touches nothing
  Vector3 offset{0.0f};                     // centre, scaled, in the object's rotated frame
  bool enabled = true;                      // collider->enabled when the shape was built
};

// What Bullet's per-step passes last worked out for an entry's collision object, so that the next
// step can tell when doing it again would give the very same bits and pass over it (see StepWorld).
struct Recall {
  // a code-moved or kinematic object's bounds (as Bullet widens them) and the pose, shape and
  // threshold they were worked out for; not valid: to be worked out (or refused by Bullet)
  bool boundsValid = false;
  btScalar boundsThreshold = 0;
  btTransform boundsPose = btTransform::getIdentity();
  int boundsRevision = 0;  // the object's update count at boundsPose
  const btCollisionShape* boundsShape = nullptr;
  btVector3 boundsMin{0, 0, 0};
  btVector3 boundsMax{0, 0, 0};
  // kinematic bodies' velocities: the step they were derived for, whether the body had not moved
  // then, and the pose and velocities it was left with
  bool savedStill = false;
  int savedRevision = 0;  // the body's update count after the derivation
  btScalar savedStep = 0;
  btTransform savedPose = btTransform::getIdentity();
  btVector3 savedLinear{0, 0, 0};
  btVector3 savedAngular{0, 0, 0};
  // a dynamic body's gyroscopic impulse, and the step, inertia, spin and turn it was worked out for
  bool gyroKnown = false;
  btScalar gyroStep = 0;
  btVector3 gyroInertia{0, 0, 0};
  btVector3 gyroSpin{0, 0, 0};
  btMatrix3x3 gyroBasis = btMatrix3x3::getIdentity();
  btVector3 gyroImpulse{0, 0, 0};
  // a dynamic body's next turn, and the step, spin and turn it was worked out from
  bool turnKnown = false;
  btScalar turnStep = 0;
  btVector3 turnSpin{0, 0, 0};
  btMatrix3x3 turnFrom = btMatrix3x3::getIdentity();
  btMatrix3x3 turnTo = btMatrix3x3::getIdentity();
  // a dynamic body's inverse inertia in the world, and the turn and local inertia it is of
  bool inertiaKnown = false;
  btVector3 inertiaLocal{0, 0, 0};
  btMatrix3x3 inertiaTurn = btMatrix3x3::getIdentity();
  btMatrix3x3 inertiaWorld = btMatrix3x3::getIdentity();
};

struct Entry {
  bool used = false;
  bool isBody = false;
  GameObject* object = nullptr;  // the object whose transform the entry follows
  Rigidbody* body = nullptr;     // rigid body entries
  std::vector<Part> parts;       // plain: exactly one; body: the colliders of its object
  std::unique_ptr<btCompoundShape> compound;  // body with several parts or an offset one
  std::unique_ptr<btCollisionObject> co;      // a btRigidBody for body entries
  std::uint64_t version = 0;                  // object's worldVersion last pushed/written
  Vector3 scale{1.0f};                        // object's lossy scale the shapes were built at
  std::uint64_t seq = 0;                      // registration order, for contact order
  std::uint64_t ownerKey = 0;                 // pairs of equal keys are never tested
  std::uint64_t ancestry = 0;                 // hash of the ancestor chain at last classify
  std::uint32_t shapeSeen = 0;  // the transform's shapeVersion ancestry and scale are of
  bool shapeKnown = false;      // shapeSeen is set
  int group = 0;
  int mask = 0;
  bool inWorld = false;
  bool moving = false;   // plain: moved since it settled, or formerly a body's collider
  bool settled = false;  // has been through one sync
  bool hasTargetPosition = false;
  bool hasTargetRotation = false;
  bool kinematic = false;  // body: the flag last applied to Bullet
  bool wasActive = false;  // body: awake after the last step
  Vector3 targetPosition{0.0f};
  Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // body: the inverses of its parent's world matrix and rotation as the last write back took them,
  // and the parent and placement (worldVersion) they were taken at
  Matrix4 parentInverse{1.0f};
  Quaternion parentTurnBack{1.0f, 0.0f, 0.0f, 0.0f};  // the inverse of its world rotation
  std::uint64_t parentKey = 0;
  std::uint64_t parentVersion = 0;
  // body: the turn the last write back took, and the local rotation it stored below which parent
  bool turnWritten = false;
  btMatrix3x3 writtenBasis = btMatrix3x3::getIdentity();
  Quaternion writtenTurn{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t writtenParentKey = 0;
  std::uint64_t writtenParentVersion = 0;
  int pairs = 0;                   // broadphase pairs its proxy is in (PairCache keeps it)
  std::uint64_t contactGroup = 0;  // the last solver group with a contact of its (Solver keeps it)
  std::size_t bodyIndex = 0;       // position in Impl::bodies
  std::uint32_t index = 0;         // position in Impl::entries and Impl::watches
  Recall recall;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(co.get()); }
};

// What the sync looks at first for each entry, kept dense so that the common case (nothing
// changed) touches only the components and their object. Stale values only cost a full look.
struct Watch {
  const Component* owner = nullptr;  // the entry's collider or rigid body; null: always look
  const Collider* part = nullptr;    // the collider whose shape it is (a body's only one, if any)
  const Transform* transform = nullptr;
  std::uint64_t version = 0;
  bool enabled = true;  // part's enabled when its shape was built
  bool used = false;
};

// Touching pair of objects, ordered so a < b.
struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
  friend bool operator<(const PairKey& x, const PairKey& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  }
};

// Keeps pairs of the same owner (same object, or a body and the colliders below it) apart.
struct OwnerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The Bullet world, with its per-step passes taught to pass over work that changes nothing: an
// unmoved object's bounds are not computed again, bounds that stay inside their broadphase leaf are
// stored without a call into the broadphase, and an unmoved kinematic body's velocities are not
// derived again, wherever doing so gives exactly what Bullet's own code would; without swept
// (continuous) bodies no body's next pose is worked out in advance for nothing, and a body's next
// turn is not worked out again while its turn, spin and the step stand. Everything else
// (the broadphase's bookkeeping of who was updated when, the order of objects, pairs and contacts)
// stays as Bullet's own passes leave it, so a run steps to the same bits.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), dbvt_(broadphase) {}

  void updateAabbs() override;
  void synchronizeMotionStates() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  // (1 - damping) ^ step for the last damping and step asked for (bit for bit)
  struct Power {
    btScalar damping = 0;
    btScalar step = 0;
    btScalar value = 1;
    bool known = false;
    btScalar of(btScalar damping, btScalar step);
  };
  Power linearDamping_;
  Power angularDamping_;
  void boundsOf(const btCollisionObject& o, btVector3& min, btVector3& max) const;
  bool swept() const;  // some body may move far enough in a step to be swept
  btDbvtBroadphase* dbvt_;
};

// Bullet's sequential impulse solver. A dynamic body that no contact of the group touches has
// nothing to solve: Bullet sets it up, runs the iterations past it and writes back its velocities
// plus the step's forces and gyroscopic impulse. Such bodies (most bodies, most steps) get exactly
// those operations here, without a solver body; the rest of the group goes to Bullet's own solver.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override;

 private:
  std::uint64_t group_ = 0;               // groups solved so far
  std::vector<btCollisionObject*> rest_;  // scratch: the bodies left to Bullet
};

// Pairs whose contacts nothing takes: neither side is a dynamic body (which Bullet would push) and
// no behaviour hears either side's contacts (GameObject::hearsContacts). Such a pair stays in the
// broadphase and Bullet makes its contact manifold on the first visit as always, so the pairs and
// manifolds, and the order the solver meets the others' contacts in, are what they would be; after
// that its contacts are no longer looked for, and it never counts as touching.
bool unheard(const btCollisionObject& a, const btCollisionObject& b);
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

// Bullet's pair cache, counting the pairs each entry's proxy is in, so that a proxy that leaves
// with none (most do) is not looked for among all the pairs twice; one that has some has them
// cleaned and removed by the very walks Bullet makes, in the same order.
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                       btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                              btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override;

 private:
  // Adds `by` to both sides' counts; false once a side is no entry's (then every proxy is walked)
  void count(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, int by);
  bool alone(btBroadphaseProxy* proxy) const;
  bool counted_ = true;
};

// Hands every pair of the broadphase's cache to nearCallback in the cache's order, as Bullet's own
// pass does, without its two calls through pointers for each pair.
class PairDispatcher : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&nearCallback);
  }
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  // While shown only the moving manifolds, the dispatcher lists its manifolds in their order
  // without those between two objects that are each static or kinematic
  // (StepWorld::solveConstraints).
  void showMovingOnly(bool on);
  int getNumManifolds() const override;
  btPersistentManifold* getManifoldByIndexInternal(int index) override;
  btPersistentManifold** getInternalManifoldPointer() override;

 private:
  bool movingOnly_ = false;
  btAlignedObjectArray<btPersistentManifold*> moving_;
};

// Shapes: built from a collider's geometry at an object's world scale; null when degenerate.
std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g, const Vector3& scale);
Vector3 scaledCenter(const ColliderGeometry& g, const Vector3& scale);

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld* owner;

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<physics::PairCache> pairs;  // the broadphase's, which outlives it
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<physics::Solver> solver;
  std::unique_ptr<physics::StepWorld> world;
  physics::OwnerFilter filter;
  btEmptyShape emptyShape;
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<physics::Entry>> entries;
  std::vector<physics::Watch> watches;  // one per entry
  std::vector<std::uint32_t> freeEntries;
  std::vector<physics::Entry*> bodies;
  std::uint64_t nextSeq = 1;
  std::vector<physics::PairKey> touching;  // sorted, after the last step
  std::vector<physics::Entry*> written;    // scratch of writeBack

  // entries
  std::uint32_t newEntry();
  void freeEntry(std::uint32_t index);
  physics::Entry& entry(std::uint32_t index) { return *entries[index]; }
  std::uint32_t createPlain(Collider& c, bool moving);
  void dropPlain(std::uint32_t index);
  void dropBody(std::uint32_t index);

  // Bullet membership and placement
  void addToWorld(physics::Entry& e);
  void removeFromWorld(physics::Entry& e);
  void buildPart(physics::Part& p, const Vector3& scale);
  void rebuildPlain(physics::Entry& e);
  void rebuildBody(physics::Entry& e);
  void applySettings(physics::Entry& e);
  btTransform objectTransform(const physics::Entry& e) const;
  bool classify(physics::Entry& e);
  std::uint64_t ancestryOf(const GameObject& o) const;
  void reclassifyBelow(GameObject& o);
  // Once no collider of `o` is left in the world, its pairs are forgotten: coming back touching
  // is a new contact. (A rigid body's colliders that stay on as plain ones keep their pairs.)
  void forget(const GameObject& o);

  // step phases
  void sync();
  void syncPlain(physics::Entry& e, std::uint32_t index);
  void syncBody(physics::Entry& e, std::uint32_t index);
  bool pruneParts(physics::Entry& e);  // drops destroyed colliders; true if the shape must change
  void place(physics::Entry& e, const btTransform& pose);
  void writeBack();
  void contacts();
};

}  // namespace orb
