#pragma once
// dynamic_cast<T*> of components with each component class's answer kept, for walks that ask the
// same question of thousands of components a frame (a dynamic_cast to a base class compares type
// names along the way). Answers sit in a small table by the address of the component's most
// derived class's type_info, with the pointer adjustment from Component to T, which is fixed for
// a most derived class. Each class has two places, picked by a hash of that address (type_info
// objects lie at regular steps, which a plain modulo would fold onto few slots): a class not found
// in either is asked again and takes its first place if free, else its second, so two classes
// that meet on a place (a body's Rigidbody and its collider) do not keep taking it from each
// other. Every answer is the dynamic_cast's own.
//
// GameObject::get keeps one per class asked for; a walk over thousands of components a frame may
// keep one of its own (a member of the system or behaviour that walks). It holds no components.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace orb {

template <class T>
class CastTable {
 public:
  T* operator()(const Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    const std::uint64_t h =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    Slot* slot = &slots_[h >> (64 - kBits)];
    if (slot->type != type) {
      Slot& second = slots_[(h >> (64 - 2 * kBits)) & (kSlots - 1)];
      if (second.type == type) {
        slot = &second;
      } else {
        T* t = dynamic_cast<T*>(const_cast<Component*>(c));
        Slot& into = slot->type ? second : *slot;
        into = {type, t != nullptr,
                t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0};
        return t;
      }
    }
    if (!slot->is) return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(c)) + slot->offset);
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
    std::ptrdiff_t offset = 0;
  };
  static constexpr int kBits = 6;
  static constexpr std::size_t kSlots = std::size_t{1} << kBits;
  std::array<Slot, kSlots> slots_{};
};

}  // namespace orb
