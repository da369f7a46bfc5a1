/*
 * Carries out the changes to an object that its scene takes part in: switching it on or off,
 * moving it in the tree, attaching components and starting routines. Both setActive and setParent
 * finish by having the scene refresh active states. Routines run in the scene's scheduler, while
 * the object, and the behaviour a routine belongs to, keep handles to them.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace orb {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

bool Behaviour::isActiveAndEnabled() const {
  // alive() comes before gameObject() because it also rejects a component without an owner, whose
  // null pointer gameObject() would dereference.
  return enabled && alive() && gameObject().activeInHierarchy();
}

ComponentId detail::memberOf(const Behaviour* b) {
  return b->id();
}

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), template_(isTemplate), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::structureChanged() {
  scene_->structureChanged();
  subtreeChanged();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->structureChanged();
  subtreeChanged();
  scene_->refreshActive(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::line("setParent refused: " + name_ + " cannot go under its own descendant");
      return;
    }
  }
  // The world pose is read before relinking, while it still reflects the old parent.
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();
  scene_->unlinkParent(*this);
  scene_->linkParent(*this, parent);
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    const Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is 0
    // takes the world value, avoiding a division by zero.
    transform_.setLocalScale(
        Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  transform_.changed();
  transform_.shapeChanged();
  scene_->refreshActive(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
    // A child's whole subtree is searched before its next sibling, so a deeper match under the
    // first child wins over a direct second child.
    if (GameObject* found = c->findChild(name)) return found;
  }
  return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& comp = *c;
  comp.owner_ = this;
  comp.ownerDying_ = destroying_;
  scene_->registerComponent(comp);
  components_.push_back(std::move(c));
  ++componentsVersion_;
  if (comp.hearsContacts()) ++contactHearers_;
  if (activeInHierarchy_) {
    comp.activated_ = true;
    comp.onActivate();
    // A behaviour added to a live object wakes at once, like one that arrives by activation.
    if (asBehaviour(&comp)) scene_->wake(*this);
  }
}

RoutineHandle GameObject::startRoutine(Routine routine) {
  if (!activeInHierarchy_ || destroying_) {
    Log::line("routine not started: " + name_ + " is not active");
    return {};
  }
  RoutineScheduler& scheduler = scene_->routines();
  const ComponentId member = routine.member();
  const RoutineHandle handle = scheduler.adopt(std::move(routine));
  if (!handle.valid()) return {};
  auto prune = [&scheduler](std::vector<RoutineHandle>& list) {
    // Ended handles are swept out only once a list holds 16, so most starts skip the scan.
    if (list.size() >= 16) {
      std::erase_if(list, [&scheduler](RoutineHandle h) { return !scheduler.running(h); });
    }
  };
  prune(routines_);
  routines_.push_back(handle);
  if (auto* owner = asBehaviour(scene_->resolve(member))) {
    prune(owner->memberRoutines_);
    owner->memberRoutines_.push_back(handle);
  }
  // Both lists hold the handle by now, so a first step that calls stopAllRoutines on this object
  // reaches its own routine.
  scheduler.runFirstStep(handle);
  return scheduler.running(handle) ? handle : RoutineHandle{};
}

void GameObject::stopRoutine(RoutineHandle handle) {
  scene_->routines().stop(handle);
}

void GameObject::stopAllRoutines() {
  for (RoutineHandle h : routines_)
    scene_->routines().stop(h);
  routines_.clear();
}

}  // namespace orb
