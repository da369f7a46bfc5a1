#pragma once
// A CastTable of one's own with a walk over an object's components: keep one per walk (a member
// of the system or behaviour that walks); it holds no components.
#include "engine/scene/CastTable.h"
#include "engine/scene/GameObject.h"

namespace orb {

template <class T>
class CastMemo : public CastTable<T> {
 public:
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
};

}  // namespace orb
