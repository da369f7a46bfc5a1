/*
 * Keeps objects and components in reusable slots tagged with a generation, and takes them from
 * creation to release. An object gets its slot from newObject, its place in a tree from linkParent
 * and its hooks from refreshActive. Waking a behaviour enters it in the per-hook run lists and in
 * pendingStart_; flushStarts then runs Start, and the update passes skip it until that has
 * happened. destroy() hides its target from Refs and queues its id, and endOfFrame frees what is
 * queued before a pending scene load. Hooks may create or destroy while these loops run, hence the
 * ids, indexes and swapped-out lists.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace orb {

namespace {
Scene* gCurrent = nullptr;

// Built on first use, so a registration made during static initialisation finds the map ready
// whatever the order of the source files. Being a std::map, it also gives builderNames() its
// sorted order.
std::map<std::string, Scene::Builder>& builders() {
  static std::map<std::string, Scene::Builder> b;
  return b;
}

// Lower order runs first and the wake sequence breaks ties: (order -5, seq 9) comes before (0, 2),
// which comes before (0, 3).
bool entryBefore(const auto& a, const auto& b) {
  return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}
}  // namespace

// An id holds a slot index and a generation but no scene, so it is looked up in whichever scene is
// current at the time of the call.
GameObject* detail::resolveObject(ObjectId id) {
  return gCurrent ? gCurrent->resolve(id) : nullptr;
}

Component* detail::resolveComponent(ComponentId id) {
  return gCurrent ? gCurrent->resolve(id) : nullptr;
}

// Scenes nest: a new one takes over as current and remembers the one it displaced.
Scene::Scene() : previous_(gCurrent) {
  gCurrent = this;
}

// The objects are freed while this scene is still current, so Refs used by their hooks resolve
// here. The previous scene is put back afterwards, and only if this one is still the current one.
Scene::~Scene() {
  shutdown();
  if (gCurrent == this) gCurrent = previous_;
}

// Scene objects go first, then templates. A second call, such as the destructor's after an
// explicit shutdown, finds the root lists already emptied.
void Scene::shutdown() {
  clearScene();
  std::vector<GameObject*> templates;
  templates.swap(templateRoots_);
  for (GameObject* t : templates)
    freeTree(*t, true);
  templates_.clear();
}

Scene* Scene::current() {
  return gCurrent;
}

// ---- ids ---------------------------------------------------------------------------------------

GameObject* Scene::resolve(ObjectId id) const {
  // The generation tells a reused slot from the one the id was made for: once the object with id
  // {4, gen 2} is freed, slot 4 has gen 3 and the old id gives null. An object marked for
  // destruction still matches its generation, but its live pointer is already null.
  if (id.index >= objects_.size()) return nullptr;
  const ObjectSlot& s = objects_[id.index];
  return s.gen == id.gen ? s.live : nullptr;
}

Component* Scene::resolve(ComponentId id) const {
  if (id.index >= components_.size()) return nullptr;
  const ComponentSlot& s = components_[id.index];
  return s.gen == id.gen ? s.live : nullptr;
}

// Gives the object a slot and an id but no place in a tree; the callers link it next. The returned
// reference stays good when objects_ grows, because a slot owns its object through a pointer.
GameObject& Scene::newObject(std::string name, bool isTemplate) {
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  slot.object.reset(new GameObject(*this, std::move(name), isTemplate));
  slot.live = slot.object.get();
  slot.object->id_ = ObjectId{index, slot.gen};
  ++(isTemplate ? templateObjects_ : sceneObjects_);
  return *slot.object;
}

void Scene::registerComponent(Component& c) {
  std::uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.emplace_back();
  }
  components_[index].component = &c;
  // A component that is not alive() at this point still gets a slot and an id, but Refs to it read
  // empty from the start.
  components_[index].live = c.alive() ? &c : nullptr;
  c.id_ = ComponentId{index, components_[index].gen};
}

void Scene::unregisterComponent(Component& c) {
  ComponentSlot& s = components_[c.id_.index];
  s.component = nullptr;
  s.live = nullptr;
  // Raising the generation makes the ids handed out so far stale before the slot is reused. On
  // overflow it goes from the largest value to 0 and is moved on to 1, because 0 is kept for empty
  // ids.
  if (++s.gen == 0) s.gen = 1;
  freeComponents_.push_back(c.id_.index);
}

// ---- hierarchy ---------------------------------------------------------------------------------

void Scene::linkParent(GameObject& child, GameObject* parent) {
  ORB_CHECK(!parent || parent->template_ == child.template_,
            "templates and scene objects cannot be mixed in one tree");
  // The child must not be in another list at this point: nothing here takes it out of an old one,
  // which is unlinkParent's work.
  child.parent_ = parent;
  structureChanged();
  if (parent) {
    parent->subtreeChanged();
    parent->children_.push_back(&child);
  } else {
    (child.template_ ? templateRoots_ : roots_).push_back(&child);
  }
  // World placement depends on the parent, so the transform is told even though its local values
  // are the same.
  child.transform_.changed();
}

void Scene::unlinkParent(GameObject& child) {
  // The list is chosen from parent_, so this has to come before parent_ is cleared below. Erasing
  // in place keeps the siblings in order.
  auto& list =
      child.parent_ ? child.parent_->children_ : (child.template_ ? templateRoots_ : roots_);
  auto it = std::find(list.begin(), list.end(), &child);
  if (it != list.end()) list.erase(it);
  if (child.parent_) child.parent_->subtreeChanged();
  child.parent_ = nullptr;
  structureChanged();
}

GameObject& Scene::create(std::string name) {
  GameObject& o = newObject(std::move(name), false);
  linkParent(o, nullptr);
  refreshActive(o);
  return o;
}

GameObject& Scene::create(std::string name, GameObject& parent) {
  // The new object takes the parent's template flag, so calling this with a template parent makes
  // a template part, which refreshActive then leaves inactive.
  GameObject& o = newObject(std::move(name), parent.template_);
  linkParent(o, &parent);
  refreshActive(o);
  return o;
}

GameObject& Scene::createTemplate(std::string name) {
  GameObject& o = newObject(std::move(name), true);
  linkParent(o, nullptr);
  return o;
}

GameObject& Scene::createTemplate(std::string name, GameObject& parent) {
  ORB_CHECK(parent.template_, "template parts go under a template");
  GameObject& o = newObject(std::move(name), true);
  linkParent(o, &parent);
  return o;
}

void Scene::registerTemplate(const std::string& key, GameObject& root) {
  // Registering a key again replaces the earlier entry. The map holds a Ref and owns nothing, so
  // findTemplate gives null once the template has been destroyed.
  templates_[key] = root.ref();
}

GameObject* Scene::findTemplate(const std::string& key) const {
  auto it = templates_.find(key);
  return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* Scene::find(std::string_view name) const {
  for (GameObject* r : roots_) {
    // A root marked for destruction stays in roots_ until the end of the frame, so it is skipped
    // here with its subtree.
    if (!r->alive()) continue;
    if (r->name_ == name) return r;
    if (GameObject* f = r->findChild(name)) return f;
  }
  return nullptr;
}

// ---- activation --------------------------------------------------------------------------------

void Scene::collectTransitions(GameObject& o, bool parentActive, std::vector<ObjectId>& on,
                               std::vector<ObjectId>& off) {
  const bool now = parentActive && o.activeSelf_ && !o.template_ && !o.destroying_;
  if (now == o.activeInHierarchy_) return;  // nothing below can change either
  o.activeInHierarchy_ = now;
  (now ? on : off).push_back(o.id_);
  for (GameObject* c : o.children_)
    collectTransitions(*c, now, on, off);
}

// Brings the active flags of a subtree in line with its surroundings and runs the hooks for what
// changed. Call it after linking, when the parent is known; an object under an inactive parent
// then stays off and no hook runs.
void Scene::refreshActive(GameObject& root) {
  const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : !root.template_;
  std::vector<ObjectId> on, off;
  collectTransitions(root, parentActive, on, off);
  // Flags are all set before any hook runs, so a hook sees the final state of the whole subtree.
  for (ObjectId id : off) {
    // Read from the slot and not through resolve(), which gives null for an object being
    // destroyed; such an object still needs its onDeactivate calls. The generation check drops
    // objects freed by an earlier hook.
    GameObject* o = objects_[id.index].gen == id.gen ? objects_[id.index].object.get() : nullptr;
    if (!o || o->activeInHierarchy_) continue;
    o->stopAllRoutines();
    // Walked by index with the size read again each time, since a hook may add components and move
    // the list.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.activated_) continue;
      // Cleared before the call, so a hook that leads back here does not deactivate the component
      // twice. The flag pairs each onActivate with one onDeactivate.
      c.activated_ = false;
      c.onDeactivate();
    }
  }
  for (ObjectId id : on) {
    GameObject* o = resolve(id);
    if (!o || !o->activeInHierarchy_) continue;  // an earlier hook turned it off again
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.activated_ || c.destroying_) continue;
      c.activated_ = true;
      c.onActivate();
    }
    // Awake comes after the onActivate calls of the whole object, so a behaviour waking up finds
    // the engine side of its sibling components switched on.
    wake(*o);
  }
}

void Scene::wake(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    auto* b = asBehaviour(o.components_[i].get());
    if (!b || b->awoken_ || b->destroying_) continue;
    // Set before Awake runs, so switching the object off and on from inside Awake does not wake
    // this behaviour again.
    b->awoken_ = true;
    b->wakeSeq_ = ++wakeSeq_;
    // The order is copied at wake time and the sequence number is unique, so an entry's place in
    // the run order is fixed from here on.
    const Entry e{b->id(), b->executionOrder(), b->wakeSeq_, false};
    runs_[kFixed].entries.push_back(e);
    runs_[kUpdate].entries.push_back(e);
    // A behaviour goes into one of the two late lists, not both, or its LateUpdate would run twice
    // in a drawn frame.
    runs_[b->lateUpdateOnlyLooks() ? kLooks : kLate].entries.push_back(e);
    pendingStart_.push_back(e);
    pendingDirty_ = true;
    b->Awake();
    // If Awake switched the object off, the behaviours after this one keep awoken_ false and wake
    // at the next activation.
    if (!o.activeInHierarchy_ || o.destroying_) break;
  }
}

// ---- copies ------------------------------------------------------------------------------------

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent) {
  GameObject& o = newObject(original.name_, parent ? parent->template_ : false);
  o.tag_ = original.tag_;
  o.activeSelf_ = original.activeSelf_;
  o.transform_.localPosition_ = original.transform_.localPosition_;
  o.transform_.localRotation_ = original.transform_.localRotation_;
  o.transform_.localScale_ = original.transform_.localScale_;
  // Linked but not yet active: no activation hook runs here. The instantiate functions call
  // refreshActive once the whole copy stands, so hooks see its children and components complete.
  linkParent(o, parent);
  o.components_.reserve(original.components_.size());
  for (const auto& c : original.components_) {
    if (!c->destroying_) o.attach(c->clone());
  }
  o.children_.reserve(original.children_.size());
  for (const GameObject* child : original.children_) {
    if (child->alive()) copyTree(*child, &o);
  }
  return o;
}

GameObject& Scene::instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation) {
  GameObject& o = copyTree(original, nullptr);
  // The copy is a root, so its local values are its world values.
  o.transform_.localPosition_ = position;
  o.transform_.localRotation_ = glm::normalize(rotation);
  refreshActive(o);
  return o;
}

GameObject& Scene::instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, GameObject& parent, Attach attach) {
  ORB_CHECK(!parent.template_, "copies go into the scene");
  GameObject& o = copyTree(original, &parent);
  if (attach == Attach::KeepLocal) {
    o.transform_.setLocalPosition(position);
    o.transform_.setLocalRotation(rotation);
  } else {
    // Placed in the world at `position` with the template's scale, then kept there under parent.
    const Vector3 ps = parent.transform_.lossyScale();
    // Dividing by the parent's world scale cancels it: with a parent scale of 2 and a template
    // scale of 3 the local scale becomes 1.5, which shows as 3 in the world. On an axis where the
    // parent's scale is 0 the template's value is kept, avoiding a division by zero.
    const Vector3 s = original.transform_.localScale_;
    o.transform_.setLocalScale(
        {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    o.transform_.setPosition(position);
    o.transform_.setRotation(rotation);
  }
  refreshActive(o);
  return o;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject& parent) {
  ORB_CHECK(!parent.template_, "copies go into the scene");
  GameObject& o = copyTree(original, &parent);
  refreshActive(o);
  return o;
}

// ---- destruction -------------------------------------------------------------------------------

// A behaviour's member routines end with it: they would run on a freed object.
void Scene::stopMemberRoutines(Component& c) {
  auto* b = asBehaviour(&c);
  if (!b) return;
  for (RoutineHandle h : b->memberRoutines_)
    scheduler_.stop(h);
  b->memberRoutines_.clear();
}

// Cuts the whole subtree off at once but frees nothing: memory, slots and generations stay as they
// are, so endOfFrame can still find the object by its queued id.
void Scene::markDestroying(GameObject& o) {
  o.destroying_ = true;
  o.scene_->objects_[o.id_.index].live = nullptr;
  ++o.componentsVersion_;
  objectsDestroyed();
  for (auto& c : o.components_) {
    c->ownerDying_ = true;
    dying(*c);
  }
  o.stopAllRoutines();
  for (auto& c : o.components_)
    stopMemberRoutines(*c);
  for (GameObject* c : o.children_)
    markDestroying(*c);
}

void Scene::destroy(GameObject& o) {
  // A second destroy in the same frame does nothing, so an object is queued once.
  if (o.destroying_) return;
  markDestroying(o);
  pendingDestroy_.push_back(o.id_);
}

void Scene::dying(Component& c) {
  c.owner_->scene_->components_[c.id_.index].live = nullptr;
}

void Scene::destroy(Component& c) {
  // This also covers a component whose owner is being destroyed: it is freed with the owner and
  // needs no entry of its own.
  if (!c.alive()) return;
  c.destroying_ = true;
  dying(c);
  ++c.owner_->componentsVersion_;
  stopMemberRoutines(c);
  pendingComponentDestroy_.push_back(c.id_);
}

void Scene::destroyImmediate(GameObject& o) {
  // The object may already be queued by destroy(). Freeing it raises its slot's generation, so
  // endOfFrame passes over the stale id.
  if (!o.destroying_) markDestroying(o);
  unlinkParent(o);
  freeTree(o, true);
}

void Scene::destroyImmediate(Component& c) {
  GameObject& owner = *c.owner_;
  c.destroying_ = true;
  dying(c);
  ++owner.componentsVersion_;
  stopMemberRoutines(c);
  freeComponent(owner, c, true);
}

void Scene::freeComponent(GameObject& owner, Component& c, bool callHooks) {
  if (callHooks && c.activated_) {
    c.activated_ = false;
    c.onDeactivate();
  }
  c.onDestroy();
  unregisterComponent(c);
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&c](const auto& p) { return p.get() == &c; });
  if (it == owner.components_.end()) return;
  // Asked before the erase, which frees the component.
  if (c.hearsContacts()) --owner.contactHearers_;
  owner.components_.erase(it);
  ++owner.componentsVersion_;
}

// Frees bottom up: children before their parent, last ones first, and components in reverse order
// of the list. It does not touch the parent's list or the root lists, so the caller must have
// taken the object out of them.
void Scene::freeTree(GameObject& o, bool callHooks) {
  for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it)
    freeTree(**it, callHooks);
  o.children_.clear();
  objectsDestroyed();
  for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it) {
    Component& c = **it;
    if (callHooks && c.activated_) {
      c.activated_ = false;
      c.onDeactivate();
    }
    c.onDestroy();
    unregisterComponent(c);
  }
  o.components_.clear();
  for (RoutineHandle h : o.routines_)
    scheduler_.stop(h);
  // Fetched after the hooks have run, since an object created in one may grow objects_ and move
  // its slots.
  ObjectSlot& slot = objects_[o.id_.index];
  --(o.template_ ? templateObjects_ : sceneObjects_);
  if (++slot.gen == 0) slot.gen = 1;
  freeObjects_.push_back(o.id_.index);
  slot.live = nullptr;
  slot.object.reset();
}

void Scene::clearScene() {
  scheduler_.stopAll();
  structureChanged();
  std::vector<GameObject*> roots;
  // Swapped out first, so the walk does not depend on a list that hooks could change.
  roots.swap(roots_);
  for (GameObject* r : roots)
    freeTree(*r, true);
  for (RunList& run : runs_)
    run = RunList{};
  pendingStart_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
}

void Scene::endOfFrame() {
  // Hooks run while freeing may destroy more, so this repeats until both queues stay empty. Each
  // round works on swapped-out lists, and new requests collect in the members for the next round.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    std::vector<ComponentId> comps;
    comps.swap(pendingComponentDestroy_);
    for (ComponentId id : comps) {
      // The component may have been freed at once since it was queued, and its slot reused; the
      // generation shows it.
      if (id.index >= components_.size() || components_[id.index].gen != id.gen) continue;
      Component* c = components_[id.index].component;
      // With the owner also going, the component is left to freeTree, so its onDestroy runs once.
      if (c && !c->owner_->destroying_) freeComponent(*c->owner_, *c, true);
    }
    std::vector<ObjectId> objs;
    objs.swap(pendingDestroy_);
    // Unlink in one pass per parent (a chunk dropping hundreds of bodies is linear, not quadratic),
    // then free children first.
    std::vector<GameObject*> doomed, parents;
    for (ObjectId id : objs) {
      if (id.index >= objects_.size() || objects_[id.index].gen != id.gen) continue;
      GameObject* o = objects_[id.index].object.get();
      // If a child and then its parent are destroyed in one frame, both ids are queued; the child
      // is skipped here and freed by freeTree on the parent.
      if (!o || (o->parent_ && o->parent_->destroying_)) continue;  // goes with its parent
      doomed.push_back(o);
      if (o->parent_) parents.push_back(o->parent_);
    }
    // Sorting brings equal pointers together so unique can remove the repeats: 300 bodies dropped
    // from one parent cost a single sweep of its children.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    auto dying = [](const GameObject* c) { return c->destroying_; };
    for (GameObject* p : parents)
      std::erase_if(p->children_, dying);
    std::erase_if(roots_, dying);
    std::erase_if(templateRoots_, dying);
    for (GameObject* o : doomed) {
      o->parent_ = nullptr;
      freeTree(*o, true);
    }
  }
  if (pendingLoad_) {
    // Taken out and reset before the load, so a loadScene call made by the builder is kept for the
    // end of the next frame instead of being wiped.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    loadSceneNow(name);
  }
}

// ---- scene loading -----------------------------------------------------------------------------

void Scene::registerBuilder(const std::string& name, Builder builder) {
  builders()[name] = std::move(builder);
}

bool Scene::hasBuilder(const std::string& name) {
  return builders().count(name) != 0;
}

std::vector<std::string> Scene::builderNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders())
    names.push_back(name);
  return names;
}

void Scene::loadScene(const std::string& name) {
  // Just one request is held; a later call in the same frame replaces it.
  pendingLoad_ = name;
}

void Scene::loadSceneNow(const std::string& name) {
  auto it = builders().find(name);
  // Checked before anything is cleared, so an unknown name leaves the current scene running.
  if (it == builders().end()) {
    Log::line("no scene named " + name);
    return;
  }
  clearScene();
  sceneName_ = name;
  ++loadCount_;
  Builder builder = it->second;  // a builder may register builders; keep our own copy
  builder(*this);
}

// ---- frame phases ------------------------------------------------------------------------------

void Scene::sortIfNeeded(RunList& run) {
  std::vector<Entry>& list = run.entries;
  // Entries are added at the back, so equal lengths mean nothing new. With sorted at 5 and a
  // length of 7, the last two are sorted and then merged into the first five.
  if (run.sorted == list.size()) return;
  // Keys are unique (the wake sequence), so merging the newcomers in gives the one sorted order.
  auto before = [](const Entry& a, const Entry& b) { return entryBefore(a, b); };
  const auto middle = list.begin() + static_cast<std::ptrdiff_t>(run.sorted);
  std::sort(middle, list.end(), before);
  std::inplace_merge(list.begin(), middle, list.end(), before);
  run.sorted = list.size();
}

template <class Fn>
void Scene::forEachRunnable(RunList& run, RunList* also, std::uint8_t idleBit, Fn&& fn) {
  RunList* lists[2] = {&run, also};
  size_t n[2] = {0, 0}, dropped[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    if (!lists[k]) continue;
    sortIfNeeded(*lists[k]);
    n[k] = lists[k]->entries.size();  // behaviours woken during the pass start next time
  }
  auto visit = [&](int k, size_t i) {
    // The list is indexed afresh on each visit, because a hook that wakes a behaviour may
    // reallocate it. Entries are flagged here and erased after the pass, so the indexes stay
    // steady.
    std::vector<Entry>& list = lists[k]->entries;
    const ComponentId id = list[i].id;
    auto* b = static_cast<Behaviour*>(resolve(id));
    if (!b) {  // destroyed: it never comes back
      list[i].drop = true;
      ++dropped[k];
      return;
    }
    // Not runnable now but possibly later, so the entry stays in the list.
    if (!b->started_ || !b->enabled || !b->owner_->activeInHierarchy_) return;
    fn(*b);
    // Looked up again: the hook may have destroyed it at once, or woken behaviours (the list and
    // the slots may have grown).
    if (id.index >= components_.size()) return;
    // Uses component and not live, as a behaviour that destroyed itself in the hook still exists
    // until the end of the frame. A set idle bit takes it out of this list for good.
    const ComponentSlot& slot = components_[id.index];
    if (slot.gen == id.gen && slot.component &&
        (static_cast<Behaviour*>(slot.component)->idle_ & idleBit)) {
      list[i].drop = true;
      ++dropped[k];
    }
  };
  size_t i = 0, j = 0;
  if (!also) {
    for (; i < n[0]; ++i)
      visit(0, i);
  } else {
    while (i < n[0] || j < n[1]) {
      // A two-way merge: the earlier of the two front entries runs, and when one list is used up
      // the other supplies the rest.
      const bool first = j == n[1] || (i < n[0] && entryBefore(run.entries[i], also->entries[j]));
      if (first) {
        visit(0, i++);
      } else {
        visit(1, j++);
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (dropped[k] == 0) continue;
    std::erase_if(lists[k]->entries, [](const Entry& e) { return e.drop; });
    // Entries woken during the pass lie beyond n and remain unsorted. With 10 at the start, 3
    // dropped and 2 woken, the list has 9 entries and sorted is 7.
    lists[k]->sorted = n[k] - dropped[k];
  }
}

// Lets freed behaviours go from a list no pass visits, keeping the order of the rest.
void Scene::dropFreed(RunList& run) {
  size_t keptSorted = 0, index = 0;
  std::erase_if(run.entries, [&](const Entry& e) {
    const bool freed = components_[e.id.index].gen != e.id.gen;
    // Counts the survivors of the ordered front. With sorted at 4 in a list of 6, freeing entries
    // 1 and 5 leaves 4 entries, the first 3 of them in order.
    if (!freed && index < run.sorted) ++keptSorted;
    ++index;
    return freed;
  });
  run.sorted = keptSorted;
}

void Scene::flushStarts() {
  // Nothing woken since the last call, and those still waiting all wait on: nothing to do.
  if (!pendingDirty_ &&
      std::all_of(pendingStart_.begin(), pendingStart_.end(), [&](const Entry& e) {
        // A destroyed or already started behaviour makes this false as well, so the full pass
        // below runs and clears it out.
        auto* b = static_cast<Behaviour*>(resolve(e.id));
        return b && !b->started_ && (!b->enabled || !b->owner_->activeInHierarchy_);
      })) {
    return;
  }
  // The lists are kept between calls (their storage with them): most calls find only the
  // behaviours still waiting from last time, already in run order, and a few newcomers.
  std::vector<Entry> waiting, batch;  // waiting: woken but inactive or disabled, they start later
  waiting.swap(startWaiting_);
  batch.swap(startBatch_);
  // Start may wake further behaviours, which land in pendingStart_ and not in the batch being
  // walked; the next round starts them in this same call.
  while (!pendingStart_.empty()) {
    takeInRunOrder(pendingStart_, batch);
    for (const Entry& e : batch) {
      auto* b = static_cast<Behaviour*>(resolve(e.id));
      if (!b || b->started_) continue;
      if (!b->enabled || !b->owner_->activeInHierarchy_) {
        waiting.push_back(e);
        continue;
      }
      // Set before the call, so a flush reached from inside Start does not start it again.
      b->started_ = true;
      b->Start();
    }
  }
  // Those still waiting go back for the next call. The swaps then hand the emptied storage to the
  // two members.
  pendingStart_.swap(waiting);
  batch.clear();
  startWaiting_.swap(waiting);
  startBatch_.swap(batch);
  // Wakes made during this call were taken by the loop. A waiting behaviour enabled meanwhile is
  // noticed by the check at the top of the next call.
  pendingDirty_ = false;
}

void Scene::takeInRunOrder(std::vector<Entry>& from, std::vector<Entry>& to) {
  // Keys are unique (the wake sequence), so sorting what follows the ordered front and merging the
  // two gives the one sorted order.
  auto before = [](const Entry& a, const Entry& b) { return entryBefore(a, b); };
  // For orders 1, 4, 6, 3, 5 the ordered front is 1, 4, 6; the tail is sorted to 3, 5 and the
  // merge gives 1, 3, 4, 5, 6.
  const auto middle = std::is_sorted_until(from.begin(), from.end(), before);
  to.clear();
  if (middle == from.end()) {
    // Already in order: the storage changes hands without copying, and since `to` was cleared
    // first, `from` ends up empty.
    to.swap(from);
    return;
  }
  std::sort(middle, from.end(), before);
  std::merge(from.begin(), middle, middle, from.end(), std::back_inserter(to), before);
  from.clear();
}

void Scene::fixedUpdate() {
  forEachRunnable(runs_[kFixed], nullptr, Behaviour::kIdleFixed,
                  [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::update() {
  forEachRunnable(runs_[kUpdate], nullptr, Behaviour::kIdleUpdate,
                  [](Behaviour& b) { b.Update(); });
}

void Scene::lateUpdate() {
  RunList& looks = runs_[kLooks];
  if (drawing_) {
    forEachRunnable(runs_[kLate], &looks, Behaviour::kIdleLate,
                    [](Behaviour& b) { b.LateUpdate(); });
    // The pass has just dropped the destroyed entries, so this length is the new base for the
    // limit used while nothing draws.
    looksKept_ = looks.entries.size();
    return;
  }
  forEachRunnable(runs_[kLate], nullptr, Behaviour::kIdleLate,
                  [](Behaviour& b) { b.LateUpdate(); });
  // Not visited while nothing draws; the freed ones are let go now and then, not every frame.
  if (looks.entries.size() > 2 * looksKept_ + 256) {
    // The limit grows with the list, so sweeps become rarer as it gets longer: after a sweep that
    // kept 100, the next comes when the list passes 456 entries.
    dropFreed(looks);
    looksKept_ = looks.entries.size();
  }
}

void Scene::dispatchContact(GameObject& receiver, GameObject& other) {
  // A handler may destroyImmediate either object: both are looked up again before each call.
  const ObjectId self = receiver.id();
  const ObjectId them = other.id();
  for (size_t i = 0;; ++i) {
    GameObject* r = resolve(self);
    GameObject* o = resolve(them);
    if (!r || !o || !r->activeInHierarchy_ || i >= r->components_.size()) return;
    auto* b = asBehaviour(r->components_[i].get());
    // Tests awoken_ and not started_, so a contact can reach a behaviour before its Start has run.
    if (b && b->awoken_ && b->enabled && b->alive()) b->OnContact(*o);
  }
}

}  // namespace orb
