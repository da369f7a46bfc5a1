#pragma once
// dynamic_cast<T*> of components with each component class's answer kept, for walks that ask the
// same question of thousands of components a frame (a dynamic_cast to a base class compares type
// names along the way). Answers sit in a small table by the address of the component's most
// derived class's type_info, with the pointer adjustment from Component to T, which is fixed for
// a most derived class. A class that finds its slot taken by another is asked again and takes the
// slot over, so every answer is the dynamic_cast's own.
//
// Keep one per walk (a member of the system or behaviour that walks); it holds no components.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace orb {

template <class T>
class CastMemo {
 public:
  T* operator()(const Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % slots_.size()];
    if (slot.type != type) {
      T* t = dynamic_cast<T*>(const_cast<Component*>(c));
      slot = {type, t != nullptr,
              t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0};
      return t;
    }
    if (!slot.is) return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(c)) + slot.offset);
  }

  // As o.get<T>(): its first component of type T that is not being destroyed.
  T* first(const GameObject& o) {
    // Of an object being destroyed, only the engine tells which components are.
    if (!o.alive()) return o.template get<T>();
    for (const auto& c : o.components()) {
      if (!c->alive()) continue;
      if (T* t = (*this)(c.get())) return t;
    }
    return nullptr;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
    std::ptrdiff_t offset = 0;
  };
  std::array<Slot, 64> slots_{};
};

}  // namespace orb
