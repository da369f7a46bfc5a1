#pragma once
// Base of everything attached to a GameObject: renderers, colliders, rigid bodies, audio sources,
// UI elements and the game's behaviours.
//
// Copying a template deep-copies its components with their fields (the class's copy constructor,
// through clone()); the engine's own bookkeeping below is never copied. References to assets,
// materials, meshes and other templates are plain shared values and stay shared.
//
// Engine-side hooks, in the order an object lives through them:
//   onActivate    the object became active in the hierarchy (in the scene, never for templates)
//   onDeactivate  it stopped being active in the hierarchy (also before destruction, if active)
//   onDestroy     the component is about to be freed
// Systems (physics, rendering, audio) use them to keep their own lists; game code uses the
// Behaviour hooks instead.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Ids.h"
#include "engine/scene/Ref.h"

namespace orb {

class Behaviour;
class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const char* typeName() const = 0;
  // Whether it is a behaviour whose class has an OnContact of its own (ORB_COMPONENT tells): the
  // physics world looks for contacts that touch no moving body only where one of these hears them.
  virtual bool hearsContacts() const { return true; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  ComponentId id() const { return id_; }
  // False from the moment destroy() is called on it or its object.
  bool alive() const { return !destroying_ && !ownerDying_ && owner_; }

  bool enabled = true;

 protected:
  virtual void onActivate() {}
  virtual void onDeactivate() {}
  virtual void onDestroy() {}

 private:
  friend class Behaviour;
  friend class GameObject;
  friend class Scene;
  friend Behaviour* asBehaviour(Component* c);
  GameObject* owner_ = nullptr;
  ComponentId id_{};
  bool activated_ = false;  // onActivate called and not yet undone
  bool destroying_ = false;
  bool ownerDying_ = false;  // its object is being destroyed (kept here: no look at the object)
  bool behaviour_ = false;   // it is a Behaviour (set by Behaviour's constructors)
};

// The component as a Behaviour, or null.
Behaviour* asBehaviour(Component* c);

namespace detail {

template <class Member>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using type = C;
};

// Looks into a component class (a friend of every class that uses ORB_COMPONENT).
struct ContactProbe {
  // Whether T, or a class between it and Behaviour, declares OnContact.
  template <class T>
  static constexpr bool hears() {
    if constexpr (requires { &T::OnContact; }) {
      return !std::is_same_v<typename MemberOf<decltype(&T::OnContact)>::type, Behaviour>;
    } else {
      return std::is_base_of_v<Behaviour, T>;  // an overloaded one: it may well hear
    }
  }
};

}  // namespace detail

// Declares clone(), typeName() and hearsContacts() for a concrete component class.
#define ORB_COMPONENT(Type)                                  \
 public:                                                     \
  std::unique_ptr<::orb::Component> clone() const override { \
    return std::make_unique<Type>(*this);                    \
  }                                                          \
  const char* typeName() const override {                    \
    return #Type;                                            \
  }                                                          \
  bool hearsContacts() const override {                      \
    return ::orb::detail::ContactProbe::hears<Type>();       \
  }                                                          \
  friend struct ::orb::detail::ContactProbe;                 \
                                                             \
 private:

}  // namespace orb
