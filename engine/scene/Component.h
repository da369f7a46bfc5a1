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

#include "engine/core/Ids.h"
#include "engine/scene/Ref.h"

namespace orb {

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

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  ComponentId id() const { return id_; }
  // False from the moment destroy() is called on it or its object. Defined in GameObject.h.
  inline bool alive() const;

  bool enabled = true;

 protected:
  virtual void onActivate() {}
  virtual void onDeactivate() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  ComponentId id_{};
  bool activated_ = false;  // onActivate called and not yet undone
  bool destroying_ = false;
};

// Declares clone() and typeName() for a concrete component class.
#define ORB_COMPONENT(Type)                                  \
 public:                                                     \
  std::unique_ptr<::orb::Component> clone() const override { \
    return std::make_unique<Type>(*this);                    \
  }                                                          \
  const char* typeName() const override {                    \
    return #Type;                                            \
  }                                                          \
                                                             \
 private:

}  // namespace orb
