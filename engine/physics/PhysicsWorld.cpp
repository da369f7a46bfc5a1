#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Bits.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace orb {

using physics::Entry;
using physics::Part;

namespace {

// Bullet's default sleep thresholds (0.8 units/s) would stop bodies drifting slowly through empty
// space; these only put bodies to sleep that have all but stopped.
constexpr float kSleepLinear = 0.01f;
constexpr float kSleepAngular = 0.01f;
constexpr float kBoundsPrediction = 1.0f;

float unit(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

bool positiveZero(const Vector3& v) {
  return std::bit_cast<std::uint32_t>(v.x) == 0 && std::bit_cast<std::uint32_t>(v.y) == 0 &&
         std::bit_cast<std::uint32_t>(v.z) == 0;
}

bool finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

btVector3 freeAxes(unsigned locks, unsigned x, unsigned y, unsigned z) {
  return btVector3(locks & x ? 0.0f : 1.0f, locks & y ? 0.0f : 1.0f, locks & z ? 0.0f : 1.0f);
}

}  // namespace

// ---- world
// ---------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(&o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<physics::PairDispatcher>(config.get());
  pairs = std::make_unique<physics::PairCache>();
  broadphase = std::make_unique<btDbvtBroadphase>(pairs.get());
  solver = std::make_unique<physics::Solver>();
  world = std::make_unique<physics::StepWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                               config.get());
  world->setGravity(physics::toBt(gravity));
  // Only awake objects get their bounds recomputed each step; the world updates the bounds of the
  // sleeping ones itself when it moves them.
  world->setForceUpdateAllAabbs(false);
  // Bounds of moving objects are stretched along their motion by one bounds' size, so an object
  // that moves a little every step (an orbiting planet) is re-tested against the tree every few
  // steps instead of every step.
  broadphase->setVelocityPrediction(kBoundsPrediction);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& e : entries) {
    if (e->used) removeFromWorld(*e);
  }
  entries.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  pairs.reset();
  dispatcher.reset();
  config.reset();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left already (the engine frees the scene first); any that have
  // not must not keep a link to a world that is gone.
  for (auto& e : impl_->entries) {
    if (!e->used) continue;
    if (e->body) e->body->link_.clear();
    for (Part& p : e->parts)
      p.collider->link_.clear();
  }
}

PhysicsWorld* PhysicsWorld::find(const GameObject& object) {
  Engine* engine = Engine::tryCurrent();
  if (!engine || &engine->scene != &object.scene()) return nullptr;
  return engine->system<PhysicsWorld>();
}

const Vector3& PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
  impl_->gravity = gravity;
  impl_->world->setGravity(physics::toBt(gravity));
  for (Entry* e : impl_->bodies)
    impl_->applySettings(*e);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  for (const auto& e : impl_->entries) {
    if (!e->used) continue;
    if (e->isBody) {
      ++s.bodies;
    } else {
      ++(e->group == physics::kGroupStatic ? s.staticColliders : s.movingColliders);
    }
  }
  s.touchingPairs = impl_->touching.size();
  return s;
}

void PhysicsWorld::physicsStep(float stepSeconds) {
  if (!(stepSeconds > 0.0f)) return;
  Impl& w = *impl_;
  w.sync();
  w.world->stepSimulation(stepSeconds, 0);
  w.writeBack();
  w.contacts();
}

// ---- entries
// -------------------------------------------------------------------------------------

std::uint32_t PhysicsWorld::Impl::newEntry() {
  std::uint32_t index;
  if (!freeEntries.empty()) {
    index = freeEntries.back();
    freeEntries.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries.size());
    entries.push_back(std::make_unique<Entry>());
    watches.emplace_back();
  }
  watches[index] = physics::Watch{};
  watches[index].used = true;
  Entry& e = *entries[index];
  e.used = true;
  e.seq = nextSeq++;
  e.index = index;
  return index;
}

void PhysicsWorld::Impl::freeEntry(std::uint32_t index) {
  Entry& e = *entries[index];
  removeFromWorld(e);
  e = Entry{};
  watches[index] = physics::Watch{};
  freeEntries.push_back(index);
}

std::uint32_t PhysicsWorld::Impl::createPlain(Collider& c, bool moving) {
  const std::uint32_t index = newEntry();
  Entry& e = entry(index);
  e.object = &c.gameObject();
  e.parts.push_back(Part{&c});
  e.moving = moving;
  e.co = std::make_unique<btCollisionObject>();
  e.co->setUserPointer(&e);
  c.link_.world = owner;
  c.link_.entry = index;
  classify(e);
  rebuildPlain(e);
  return index;
}

void PhysicsWorld::Impl::dropPlain(std::uint32_t index) {
  const GameObject& object = *entry(index).object;
  entry(index).parts[0].collider->link_.clear();
  freeEntry(index);
  forget(object);
}

void PhysicsWorld::Impl::forget(const GameObject& o) {
  for (const auto& comp : o.components()) {
    auto* c = dynamic_cast<const Collider*>(comp.get());
    if (c && c->link_.world == owner) return;
  }
  const std::uint64_t id = physics::pack(o.id());
  std::erase_if(touching, [id](const physics::PairKey& k) { return k.a == id || k.b == id; });
}

void PhysicsWorld::Impl::dropBody(std::uint32_t index) {
  Entry& e = entry(index);
  Rigidbody& rb = *e.body;
  btRigidBody* b = e.rigid();
  rb.restVelocity_ = physics::fromBt(b->getLinearVelocity());
  rb.restAngularVelocity_ = physics::fromBt(b->getAngularVelocity());
  rb.link_.clear();
  bodies[e.bodyIndex] = bodies.back();
  bodies[e.bodyIndex]->bodyIndex = e.bodyIndex;
  bodies.pop_back();

  // The object's colliders stay, as plain colliders that have been moving all along.
  std::vector<Collider*> keep;
  for (Part& p : e.parts) {
    p.collider->link_.clear();
    if (p.collider->alive() && p.collider->gameObject().activeInHierarchy()) {
      keep.push_back(p.collider);
    }
  }
  GameObject* object = e.object;
  freeEntry(index);
  for (Collider* c : keep)
    createPlain(*c, true);
  forget(*object);
  if (object->alive() && object->activeInHierarchy()) reclassifyBelow(*object);
}

// ---- Bullet membership and placement -----------------------------------------------------------

void PhysicsWorld::Impl::addToWorld(Entry& e) {
  if (e.inWorld || !e.co) return;
  e.recall.boundsValid = false;
  if (e.isBody) {
    world->addRigidBody(e.rigid(), e.group, e.mask);
  } else {
    if (!e.co->getCollisionShape()) return;
    world->addCollisionObject(e.co.get(), e.group, e.mask);
  }
  e.inWorld = true;
}

void PhysicsWorld::Impl::removeFromWorld(Entry& e) {
  if (!e.inWorld) return;
  e.recall.boundsValid = false;
  if (e.isBody) {
    world->removeRigidBody(e.rigid());
  } else {
    world->removeCollisionObject(e.co.get());
  }
  e.inWorld = false;
}

void PhysicsWorld::Impl::buildPart(Part& p, const Vector3& scale) {
  const ColliderGeometry g = p.collider->geometry();
  p.enabled = p.collider->enabled;
  p.shape = p.enabled ? physics::makeShape(g, scale) : nullptr;
  p.offset = physics::scaledCenter(g, scale);
}

btTransform PhysicsWorld::Impl::objectTransform(const Entry& e) const {
  const Transform& t = e.object->transform();
  const Quaternion q = t.rotation();
  Vector3 p = t.position();
  if (!e.isBody) {
    // A centred collider's rotated offset, q * (+0, +0, +0), is exactly +0 for any finite rotation;
    // adding it is kept, as it turns a -0 into +0.
    const Vector3& offset = e.parts[0].offset;
    if (positiveZero(offset) && finite(q)) {
      p += Vector3(0.0f);
    } else {
      p += q * offset;
    }
  }
  return btTransform(physics::toBt(q), physics::toBt(p));
}

void PhysicsWorld::Impl::rebuildPlain(Entry& e) {
  removeFromWorld(e);
  const Transform& t = e.object->transform();
  e.scale = t.lossyScale();
  buildPart(e.parts[0], e.scale);
  e.co->setCollisionShape(e.parts[0].shape.get());
  e.co->setWorldTransform(objectTransform(e));
  e.version = t.worldVersion();
  addToWorld(e);
}

void PhysicsWorld::Impl::rebuildBody(Entry& e) {
  watches[e.index].owner = nullptr;  // its parts change: the next sync looks them over
  removeFromWorld(e);
  e.scale = e.object->transform().lossyScale();
  int shapes = 0;
  Part* single = nullptr;
  for (Part& p : e.parts) {
    buildPart(p, e.scale);
    if (p.shape) {
      ++shapes;
      single = &p;
    }
  }
  btCollisionShape* shape = &emptyShape;
  e.compound.reset();
  if (shapes == 1 && single->offset == Vector3(0.0f)) {
    shape = single->shape.get();
  } else if (shapes > 0) {
    e.compound = std::make_unique<btCompoundShape>(false, shapes);
    for (Part& p : e.parts) {
      if (!p.shape) continue;
      btTransform local;
      local.setIdentity();
      local.setOrigin(physics::toBt(p.offset));
      e.compound->addChildShape(local, p.shape.get());
    }
    shape = e.compound.get();
  }
  e.rigid()->setCollisionShape(shape);
  e.group = shapes > 0 ? physics::kGroupBody : 0;
  e.mask = shapes > 0 ? physics::kGroupAll : 0;
  applySettings(e);  // the inertia follows the shape
  addToWorld(e);
}

void PhysicsWorld::Impl::applySettings(Entry& e) {
  const bool was = e.inWorld;
  removeFromWorld(e);
  e.recall.savedStill = false;  // its velocities are derived anew
  btRigidBody* b = e.rigid();
  const Rigidbody::Settings& s = e.body->settings();
  int flags = b->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (s.kinematic) {
    b->setMassProps(0.0f, btVector3(0, 0, 0));
    b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = s.mass > 0.0f ? s.mass : 1.0f;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = b->getCollisionShape();
    if (shape == &emptyShape) {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of radius 0.5
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
    b->setMassProps(mass, inertia);
    b->setCollisionFlags(flags);
    if (e.kinematic) {
      // Released from code control: it starts at rest, not with the speed of its last move.
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  e.kinematic = s.kinematic;
  b->updateInertiaTensor();
  b->setDamping(unit(s.linearDamping), unit(s.angularDamping));
  b->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->setLinearFactor(freeAxes(s.locks, kLockPositionX, kLockPositionY, kLockPositionZ));
  b->setAngularFactor(freeAxes(s.locks, kLockRotationX, kLockRotationY, kLockRotationZ));
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->setGravity(s.useGravity && !s.kinematic ? physics::toBt(gravity) : btVector3(0, 0, 0));
  if (was) addToWorld(e);
}

std::uint64_t PhysicsWorld::Impl::ancestryOf(const GameObject& o) const {
  std::uint64_t h = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent())
    h = (h ^ physics::pack(p->id())) * 0x100000001b3ull;
  return h;
}

bool PhysicsWorld::Impl::classify(Entry& e) {
  Collider& c = *e.parts[0].collider;
  const Rigidbody* rb = c.attachedRigidbody();
  const GameObject& owns = rb ? rb->gameObject() : *e.object;
  const std::uint64_t key = physics::pack(owns.id());
  if (rb) e.moving = true;
  const int group = e.moving ? physics::kGroupMoving : physics::kGroupStatic;
  const int mask = e.moving ? physics::kGroupAll : (physics::kGroupMoving | physics::kGroupBody);
  e.ancestry = ancestryOf(*e.object);
  const bool changed = key != e.ownerKey || group != e.group || mask != e.mask;
  e.ownerKey = key;
  e.group = group;
  e.mask = mask;
  if (e.moving) {
    // Kinematic to Bullet: tested while awake, and it wakes the dynamic bodies it meets.
    e.co->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    e.co->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Asleep: never tested against other sleepers, its bounds not recomputed every step.
    e.co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e.co->forceActivationState(ISLAND_SLEEPING);
  }
  return changed;
}

void PhysicsWorld::Impl::reclassifyBelow(GameObject& o) {
  for (GameObject* child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    for (const auto& comp : child->components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (!c || c->link_.world != owner) continue;
      Entry& e = entry(c->link_.entry);
      if (e.isBody || !classify(e) || !e.inWorld) continue;
      removeFromWorld(e);  // the broadphase takes the new groups only on insertion
      addToWorld(e);
    }
    reclassifyBelow(*child);
  }
}

// ---- registration (from the components' hooks) -------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.link_) return;
  Impl& w = *impl_;
  Rigidbody* rb = c.gameObject().get<Rigidbody>();
  if (rb && rb->link_.world == this) {
    Entry& e = w.entry(rb->link_.entry);
    e.parts.push_back(Part{&c});
    c.link_.world = this;
    c.link_.entry = rb->link_.entry;
    w.rebuildBody(e);
    return;
  }
  w.createPlain(c, false);
}

void PhysicsWorld::removeCollider(Collider& c) {
  Impl& w = *impl_;
  const std::uint32_t index = c.link_.entry;
  Entry& e = w.entry(index);
  if (!e.isBody) {
    w.dropPlain(index);
    return;
  }
  std::erase_if(e.parts, [&c](const Part& p) { return p.collider == &c; });
  c.link_.clear();
  w.rebuildBody(e);
  w.forget(*e.object);
}

void PhysicsWorld::colliderChanged(Collider& c) {
  Impl& w = *impl_;
  Entry& e = w.entry(c.link_.entry);
  if (e.isBody) {
    w.rebuildBody(e);
  } else {
    w.rebuildPlain(e);
  }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.link_) return;
  Impl& w = *impl_;
  GameObject& o = rb.gameObject();
  for (Rigidbody* other : o.getAll<Rigidbody>()) {
    if (other != &rb && other->link_.world == this) {
      Log::line("second rigid body on " + o.name() + " ignored");
      return;
    }
  }
  const std::uint32_t index = w.newEntry();
  Entry& e = w.entry(index);
  e.isBody = true;
  e.object = &o;
  e.body = &rb;
  e.ownerKey = physics::pack(o.id());
  e.kinematic = rb.settings().kinematic;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &w.emptyShape);
  e.co = std::make_unique<btRigidBody>(info);
  e.co->setUserPointer(&e);
  rb.link_.world = this;
  rb.link_.entry = index;
  e.bodyIndex = w.bodies.size();
  w.bodies.push_back(&e);

  // Colliders already on the object stop being plain and become the body's shape.
  for (const auto& comp : o.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->link_.world != this) continue;
    const std::uint32_t old = c->link_.entry;
    w.freeEntry(old);
    e.parts.push_back(Part{c});
    c->link_.entry = index;
  }
  const btTransform pose = w.objectTransform(e);
  btRigidBody* b = e.rigid();
  b->setWorldTransform(pose);
  b->setInterpolationWorldTransform(pose);
  w.rebuildBody(e);
  b->setLinearVelocity(physics::toBt(rb.restVelocity_));
  b->setAngularVelocity(physics::toBt(rb.restAngularVelocity_));
  e.version = o.transform().worldVersion();
  w.reclassifyBelow(o);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  impl_->dropBody(rb.link_.entry);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
  impl_->applySettings(impl_->entry(rb.link_.entry));
}

void PhysicsWorld::addForce(Rigidbody& rb, const Vector3& force, ForceMode mode) {
  btRigidBody* b = impl_->entry(rb.link_.entry).rigid();
  if (b->isKinematicObject()) return;
  b->activate(true);
  if (mode == ForceMode::Impulse) {
    b->applyCentralImpulse(physics::toBt(force));
  } else {
    b->applyCentralForce(physics::toBt(force));
  }
}

void PhysicsWorld::moveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
  Entry& e = impl_->entry(rb.link_.entry);
  impl_->watches[e.index].owner = nullptr;
  if (position) {
    e.hasTargetPosition = true;
    e.targetPosition = *position;
  }
  if (rotation) {
    e.hasTargetRotation = true;
    e.targetRotation = glm::normalize(*rotation);
  }
}

Vector3 PhysicsWorld::velocity(const Rigidbody& rb, bool angular) const {
  const btRigidBody* b = impl_->entry(rb.link_.entry).rigid();
  return physics::fromBt(angular ? b->getAngularVelocity() : b->getLinearVelocity());
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vector3& v, bool angular) {
  btRigidBody* b = impl_->entry(rb.link_.entry).rigid();
  if (b->isKinematicObject()) return;
  if (angular) {
    b->setAngularVelocity(physics::toBt(v) * b->getAngularFactor());
  } else {
    b->setLinearVelocity(physics::toBt(v) * b->getLinearFactor());
  }
  b->activate(true);
}

// ---- step: sync --------------------------------------------------------------------------------

void PhysicsWorld::Impl::sync() {
  // Entries created on the way (a removed body's colliders) are placed already; visiting them
  // again is harmless.
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const physics::Watch& w = watches[i];
    if (!w.used) continue;
    if (w.owner && w.owner->alive() &&
        (!w.part || ((w.part == w.owner || w.part->alive()) && w.part->enabled == w.enabled)) &&
        w.transform->worldVersion() == w.version) {
      continue;  // a collider or body that nothing touched since the last step
    }
    Entry& e = *entries[i];
    if (e.isBody) {
      syncBody(e, i);
    } else {
      syncPlain(e, i);
    }
  }
}

void PhysicsWorld::Impl::syncPlain(Entry& e, std::uint32_t index) {
  Collider& c = *e.parts[0].collider;
  if (!c.alive()) {
    dropPlain(index);
    return;
  }
  const Transform& t = e.object->transform();
  bool rebuild = c.enabled != e.parts[0].enabled;
  const bool moved = t.worldVersion() != e.version;
  if (moved) {
    // While the chain above keeps its shape (no new parent, no new scale) the ancestry and the
    // lossy scale the entry has are the chain's.
    const bool sameShape = e.shapeKnown && t.shapeVersion() == e.shapeSeen;
    bool reclass = false;
    if (e.settled && !e.moving) {
      e.moving = true;
      reclass = true;
    } else if (!sameShape && ancestryOf(*e.object) != e.ancestry) {
      reclass = true;  // reparented: it may belong to another body now
    }
    if (reclass) {
      removeFromWorld(e);
      classify(e);
      rebuild = true;
    }
    if (!sameShape && t.lossyScale() != e.scale) rebuild = true;
    if (!rebuild) {
      e.co->setWorldTransform(objectTransform(e));
      // Awake objects get new bounds in the step; a sleeping one needs them now.
      if (e.inWorld && !e.co->isActive()) world->updateSingleAabb(e.co.get());
      e.version = t.worldVersion();
    }
  }
  if (rebuild) rebuildPlain(e);
  if (moved) {
    e.shapeSeen = t.shapeVersion();
    e.shapeKnown = e.scale == e.scale;  // a NaN scale never compares equal: looked at every time
  }
  e.settled = true;
  watches[index] = physics::Watch{&c, &c, &t, e.version, e.parts[0].enabled, true};
}

void PhysicsWorld::Impl::syncBody(Entry& e, std::uint32_t index) {
  if (!e.body->alive()) {
    dropBody(index);
    return;
  }
  bool rebuild = pruneParts(e);
  const Transform& t = e.object->transform();
  if (t.worldVersion() != e.version) {
    if (t.lossyScale() != e.scale) rebuild = true;
    place(e, objectTransform(e));
    e.version = t.worldVersion();
  }
  if (rebuild) {
    rebuildBody(e);
    forget(*e.object);
  }
  if (e.hasTargetPosition || e.hasTargetRotation) {
    btTransform pose = e.rigid()->getWorldTransform();
    if (e.hasTargetPosition) pose.setOrigin(physics::toBt(e.targetPosition));
    if (e.hasTargetRotation) pose.setRotation(physics::toBt(e.targetRotation));
    place(e, pose);
    // A kinematic body's target is written back to its object after the step.
    if (!e.kinematic) e.hasTargetPosition = e.hasTargetRotation = false;
  }
  e.settled = true;
  // Bodies of one collider or none, with no move pending, are passed over while nothing changes.
  physics::Watch w{nullptr, nullptr, &t, e.version, true, true};
  if (!e.hasTargetPosition && !e.hasTargetRotation && e.parts.size() <= 1) {
    w.owner = e.body;
    if (!e.parts.empty()) {
      w.part = e.parts[0].collider;
      w.enabled = e.parts[0].enabled;
    }
  }
  watches[index] = w;
}

bool PhysicsWorld::Impl::pruneParts(Entry& e) {
  bool changed = false;
  for (size_t k = 0; k < e.parts.size();) {
    Collider& c = *e.parts[k].collider;
    if (!c.alive()) {
      c.link_.clear();
      e.parts.erase(e.parts.begin() + static_cast<std::ptrdiff_t>(k));
      changed = true;
      continue;
    }
    if (c.enabled != e.parts[k].enabled) changed = true;
    ++k;
  }
  return changed;
}

void PhysicsWorld::Impl::place(Entry& e, const btTransform& pose) {
  btRigidBody* b = e.rigid();
  if (b->isKinematicObject()) {
    b->setWorldTransform(pose);  // the step derives the move's velocity from the last pose
  } else {
    b->setCenterOfMassTransform(pose);  // a teleport: the velocity stays
    b->activate(true);
  }
}

// ---- step: write back --------------------------------------------------------------------------

void PhysicsWorld::Impl::writeBack() {
  written.clear();
  auto write = [this](Entry& e) {
    const btTransform& pose = e.rigid()->getWorldTransform();
    Transform& t = e.object->transform();
    const Vector3 position = physics::fromBt(pose.getOrigin());
    // Transform::setPositionAndRotation's own steps (for a parent, with the inverses of its matrix
    // and rotation kept while it stands where it stood: nearly always, bodies hang below still
    // containers).
    std::uint64_t parentKey = 0, parentVersion = 0;
    if (const GameObject* parent = e.object->parent()) {
      const Transform& pt = parent->transform();
      const std::uint64_t key = physics::pack(parent->id());
      if (key != e.parentKey || pt.worldVersion() != e.parentVersion) {
        e.parentInverse = pt.worldToLocalMatrix();  // a read: the parent's next change shows
        e.parentTurnBack = glm::inverse(pt.rotation());
        e.parentKey = key;
        e.parentVersion = pt.worldVersion();
      }
      parentKey = e.parentKey;
      parentVersion = e.parentVersion;
      t.setLocalPosition(Vector3(e.parentInverse * Vector4(position, 1.0f)));
    } else {
      t.setLocalPosition(position);
    }
    // The turn as last written stands while the body's turn and the parent's do and nothing else
    // turned the object: then setting it again would store the very same bits (and the position
    // has marked the change already).
    const bool sameTurn = e.turnWritten && sameBits(pose.getBasis(), e.writtenBasis) &&
                          parentKey == e.writtenParentKey &&
                          parentVersion == e.writtenParentVersion &&
                          sameBits(t.localRotation(), e.writtenTurn);
    if (!sameTurn) {
      const Quaternion rotation = physics::fromBt(pose.getRotation());
      t.setLocalRotation(parentKey ? e.parentTurnBack * rotation : rotation);
      e.turnWritten = true;
      e.writtenBasis = pose.getBasis();
      e.writtenParentKey = parentKey;
      e.writtenParentVersion = parentVersion;
      e.writtenTurn = t.localRotation();
    }
    (void)t.position();  // a clean transform: the next change to it shows in worldVersion
    e.version = t.worldVersion();
    watches[e.index].version = e.version;
  };
  for (Entry* e : bodies) {
    btRigidBody* b = e->rigid();
    bool moved;
    if (b->isKinematicObject()) {
      moved = e->hasTargetPosition || e->hasTargetRotation;
      e->hasTargetPosition = e->hasTargetRotation = false;
    } else {
      const bool active = b->isActive();
      moved = active || e->wasActive;  // a body that fell asleep this step moved on the way
      e->wasActive = active;
    }
    if (!moved) continue;
    write(*e);
    written.push_back(e);
  }
  // A body below another moves with it when the upper one is written after it; rewrite those
  // until every written body sits where Bullet has it.
  for (int pass = 0; pass < 8; ++pass) {
    bool again = false;
    for (Entry* e : written) {
      if (e->object->transform().worldVersion() == e->version) continue;
      write(*e);
      again = true;
    }
    if (!again) break;
  }
}

}  // namespace orb
