#pragma once
// Weak handles to scene objects and components. A Ref reads as empty once what it names has been
// destroyed (or is being destroyed at the end of this frame), so "if it still exists" is `if
// (ref)`. Resolve it each time it is used; the pointer it gives is valid for the current call only.
#include <type_traits>

#include "engine/core/Ids.h"

namespace orb {

class GameObject;
class Component;

namespace detail {
GameObject* resolveObject(ObjectId id);
Component* resolveComponent(ComponentId id);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: converting from a live pointer is the normal way to make one
    if (target) id_ = target->id();
  }
  Ref(T& target) : id_(target.id()) {}  // NOLINT
  template <class Id>
  requires(std::is_same_v<Id, ObjectId> || std::is_same_v<Id, ComponentId>) explicit Ref(Id id)
      : id_(id) {}
  template <class U>
  requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
      : id_(other.id()) {}  // NOLINT

  T* get() const {
    if constexpr (kIsObject) {
      return detail::resolveObject(id_);
    } else {
      return static_cast<T*>(detail::resolveComponent(id_));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  auto id() const { return id_; }
  void reset() { id_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  // Only GameObject itself is an object; everything else a Ref names is a component. Tested on the
  // type alone so a Ref can name a class that is only declared.
  static constexpr bool kIsObject = std::is_same_v<std::remove_cv_t<T>, GameObject>;
  using Id = std::conditional_t<kIsObject, ObjectId, ComponentId>;
  Id id_{};
};

}  // namespace orb
