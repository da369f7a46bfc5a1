// Contacts after a physics step: which pairs of objects touch now, which of them are new, and their
// delivery to the behaviours.
#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Scene.h"

namespace orb {

using physics::Entry;
using physics::PairKey;

namespace {

// A pair starts touching at a contact point this close (units) and stops once every point is
// farther than kRelease, so a resting contact that jitters by a hair is not reported again.
constexpr float kTouch = 0.001f;
constexpr float kRelease = 0.02f;

struct Found {
  PairKey key;
  const Entry* a;  // the side with key.a's object
  const Entry* b;
};

// One side of a new contact, held by handles: handlers may destroy anything in between.
struct Side {
  Ref<Collider> collider;
  Ref<GameObject> object;
};

struct NewContact {
  std::uint64_t first = 0;  // registration order of the earlier side
  std::uint64_t second = 0;
  Side early;
  Side late;
};

const Collider* representative(const Entry& e) {
  for (const physics::Part& p : e.parts) {
    if (p.shape) return p.collider;
  }
  return e.parts.empty() ? nullptr : e.parts.front().collider;
}

Side sideOf(const Entry& e) {
  return Side{Ref<Collider>(const_cast<Collider*>(representative(e))), e.object->ref()};
}

// Delivers one side: `self` is told about `other`, if both are still there and active.
void deliver(const Side& self, const Side& other) {
  Collider* selfCollider = self.collider.get();
  Collider* otherCollider = other.collider.get();
  GameObject* selfObject = self.object.get();
  GameObject* otherObject = other.object.get();
  if (!selfCollider || !otherCollider || !selfObject || !otherObject) return;
  if (!selfObject->activeInHierarchy() || !otherObject->activeInHierarchy()) return;
  if (!selfCollider->enabled || !otherCollider->enabled) return;
  Rigidbody* rb = selfCollider->attachedRigidbody();
  GameObject& receiver = rb ? rb->gameObject() : *selfObject;
  if (!receiver.activeInHierarchy()) return;
  receiver.scene().dispatchContact(receiver, *otherObject);
}

// The pairs of objects touching after the step, one per pair, sorted by key. `before` is the
// previous step's list, for the release distance.
std::vector<Found> touchingPairs(btDispatcher& dispatcher, const std::vector<PairKey>& before) {
  std::vector<Found> found;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    float nearest = std::numeric_limits<float>::max();
    for (int j = 0; j < points; ++j)
      nearest = std::min(nearest, m->getContactPoint(j).getDistance());
    if (nearest > kRelease || physics::unheard(*m->getBody0(), *m->getBody1())) continue;
    const auto* ea = static_cast<const Entry*>(m->getBody0()->getUserPointer());
    const auto* eb = static_cast<const Entry*>(m->getBody1()->getUserPointer());
    std::uint64_t ka = physics::pack(ea->object->id());
    std::uint64_t kb = physics::pack(eb->object->id());
    if (ka > kb) {
      std::swap(ka, kb);
      std::swap(ea, eb);
    }
    const PairKey key{ka, kb};
    if (nearest > kTouch && !std::binary_search(before.begin(), before.end(), key)) continue;
    found.push_back(Found{key, ea, eb});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& x, const Found& y) { return x.key < y.key; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& x, const Found& y) { return x.key == y.key; }),
              found.end());
  return found;
}

}  // namespace

namespace physics {

namespace {

// Who the entry's contacts go to: the object of its rigid body, or of the body above it.
const GameObject* receiver(const Entry& e) {
  if (e.isBody || e.ownerKey == pack(e.object->id())) return e.object;
  const ObjectId id{static_cast<std::uint32_t>(e.ownerKey),
                    static_cast<std::uint32_t>(e.ownerKey >> 32)};
  return e.object->scene().resolve(id);
}

bool heard(const Entry& e) {
  const GameObject* r = receiver(e);
  return !r || r->hearsContacts();
}

}  // namespace

bool unheard(const btCollisionObject& a, const btCollisionObject& b) {
  // A dynamic body answers every contact, and a compound makes manifolds as its parts meet.
  if (!a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject()) return false;
  if (!a.getCollisionShape()->isConvex() || !b.getCollisionShape()->isConvex()) return false;
  const auto* ea = static_cast<const Entry*>(a.getUserPointer());
  const auto* eb = static_cast<const Entry*>(b.getUserPointer());
  return ea && eb && !heard(*ea) && !heard(*eb);
}

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (pair.m_algorithm &&
      unheard(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
              *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {

Entry* entryOf(const btBroadphaseProxy* proxy) {
  return static_cast<Entry*>(
      static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

}  // namespace

void PairCache::count(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, int by) {
  Entry* a = entryOf(proxy0);
  Entry* b = entryOf(proxy1);
  if (!a || !b) {
    counted_ = false;
    return;
  }
  a->pairs += by;
  b->pairs += by;
}

bool PairCache::alone(btBroadphaseProxy* proxy) const {
  const Entry* e = entryOf(proxy);
  return counted_ && e && e->pairs == 0;
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() != before) count(proxy0, proxy1, 1);
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() != before) count(proxy0, proxy1, -1);
  return info;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!alone(proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
  if (!alone(proxy)) {
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                               const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
  // btHashedOverlappingPairCache walks its array front to back, and Bullet's callback never asks
  // for a pair to go; a sorted walk, another cache or another callback take Bullet's way.
  if (info.m_deterministicOverlappingPairs || getNearCallback() != &nearCallback ||
      !dynamic_cast<btHashedOverlappingPairCache*>(pairs)) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    return;
  }
  btBroadphasePairArray& array = pairs->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i)
    nearCallback(array[i], *this, info);
}

void PairDispatcher::showMovingOnly(bool on) {
  movingOnly_ = on;
  moving_.resize(0);
  if (!on) return;
  for (int i = 0; i < m_manifoldsPtr.size(); ++i) {
    btPersistentManifold* m = m_manifoldsPtr[i];
    if (!m->getBody0()->isStaticOrKinematicObject() || !m->getBody1()->isStaticOrKinematicObject())
      moving_.push_back(m);
  }
}

int PairDispatcher::getNumManifolds() const {
  return movingOnly_ ? moving_.size() : btCollisionDispatcher::getNumManifolds();
}

btPersistentManifold* PairDispatcher::getManifoldByIndexInternal(int index) {
  return movingOnly_ ? moving_[index] : btCollisionDispatcher::getManifoldByIndexInternal(index);
}

btPersistentManifold** PairDispatcher::getInternalManifoldPointer() {
  if (!movingOnly_) return btCollisionDispatcher::getInternalManifoldPointer();
  return moving_.size() ? &moving_[0] : nullptr;
}

}  // namespace physics

void PhysicsWorld::Impl::contacts() {
  const std::vector<Found> found = touchingPairs(*dispatcher, touching);
  std::vector<NewContact> fresh;
  std::vector<PairKey> now;
  now.reserve(found.size());
  for (const Found& f : found) {
    now.push_back(f.key);
    if (std::binary_search(touching.begin(), touching.end(), f.key)) continue;
    const bool aFirst = f.a->seq < f.b->seq;
    const Entry& early = aFirst ? *f.a : *f.b;
    const Entry& late = aFirst ? *f.b : *f.a;
    fresh.push_back(NewContact{early.seq, late.seq, sideOf(early), sideOf(late)});
  }
  touching.swap(now);
  std::sort(fresh.begin(), fresh.end(), [](const NewContact& x, const NewContact& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  // From here on game code runs: it may add, move, deactivate and destroy colliders and bodies,
  // so nothing below holds on to Bullet's manifolds or to entries.
  for (const NewContact& c : fresh) {
    deliver(c.early, c.late);
    deliver(c.late, c.early);
  }
}

}  // namespace orb
