#pragma once
// A component's registration with a PhysicsWorld. Set by the world while the component is in it
// and cleared when it leaves (the component's onDeactivate/onDestroy, or the world's own end), so
// a set link always names a live world and a live entry. Copies of a component (templates copied
// into the scene) start unregistered: Bullet objects are never shared between copies.
#include <cstdint>

namespace orb {

class PhysicsWorld;

namespace detail {

struct PhysicsLink {
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) = delete;

  explicit operator bool() const { return world != nullptr; }
  void clear() {
    world = nullptr;
    entry = 0;
  }

  PhysicsWorld* world = nullptr;
  std::uint32_t entry = 0;  // index of the world's entry holding the component
};

}  // namespace detail
}  // namespace orb
