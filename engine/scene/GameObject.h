#pragma once
// A node of the scene: name, tag, own active flag, parent, ordered children, a Transform and
// components. Owned by the Scene; hold it across frames only through Ref<GameObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/routine/Routine.h"
#include "engine/scene/CastTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace orb {

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  ObjectId id() const { return id_; }
  Ref<GameObject> ref() const { return Ref<GameObject>(id_); }
  Scene& scene() const { return *scene_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) {
    tag_ = std::move(tag);
    transform_.shapeChanged();
    structureChanged();
  }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Own flag and every ancestor's, and the object is in the scene (templates never are).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool isTemplate() const { return template_; }
  // False from the moment destroy() is called on it or an ancestor.
  bool alive() const { return !destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject& child(size_t index) const { return *children_.at(index); }
  const std::vector<GameObject*>& children() const { return children_; }
  // See Transform::setParent. A null parent makes the object a root of its scene (or of the
  // template set, for templates).
  void setParent(GameObject* parent, bool keepWorld = true);
  // Depth-first search of the descendants by name; null when none matches.
  GameObject* findChild(std::string_view name) const;

  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // The first component of type T (or derived from it) that is not being destroyed.
  template <class T>
  T* get() const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = castTo<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = castTo<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth-first; inactive ones too.
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (GameObject* c : children_) {
      if (T* t = c->getInChildren<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added to this object or removed, or one of them or the object
  // starts being destroyed: while it stands, components() holds the same components, each as alive
  // as it was.
  std::uint32_t componentsVersion() const { return componentsVersion_; }
  // Changes whenever an object in this subtree (this one included) is linked or unlinked under
  // another, switched on or off, or retagged: while it stands, a walk of the subtree meets the same
  // objects with the same tags and own active flags, less what has been destroyed since (see
  // Scene::treeVersion, the same for the whole tree).
  std::uint32_t subtreeVersion() const { return subtreeVersion_; }
  // Whether one of its components hears contacts (Component::hearsContacts).
  bool hearsContacts() const { return contactHearers_ > 0; }

  // Starts a routine that runs on this object (see Routine.h). Refused, with a log line, when the
  // object is not active in the hierarchy.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 private:
  // dynamic_cast<T*>, answered from a table per class asked for (per thread, as threads other
  // than the game's may look at objects of their own).
  template <class T>
  static T* castTo(const Component* c) {
    static thread_local CastTable<T> table;
    return table(c);
  }
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string name, bool isTemplate);
  void attach(std::unique_ptr<Component> c);
  void structureChanged();  // tells the scene its shape changed (for setTag, inline above)
  void subtreeChanged() {
    for (GameObject* p = this; p; p = p->parent_)
      ++p->subtreeVersion_;
  }

  Scene* scene_;
  ObjectId id_{};
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroying_ = false;
  std::uint32_t subtreeVersion_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t contactHearers_ = 0;  // components_ that hear contacts
  std::uint32_t componentsVersion_ = 0;
  std::vector<RoutineHandle> routines_;  // started on this object; pruned as they end
  Transform transform_;
};

}  // namespace orb
