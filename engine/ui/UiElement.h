#pragma once
// Base of the UI's components (images, texts, buttons, toggles, scroll views). They live on
// objects under a Canvas, next to a RectTransform; showing and hiding them is activating and
// deactivating their objects. The layout finds them on each object it visits by kind, so it needs
// no lists of its own.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace orb {

enum class UiKind : std::uint8_t { Image, Text, Button, Toggle, ScrollRect };

class UiElement : public Component {
 public:
  UiElement() = default;
  UiElement(const UiElement&) = default;

  virtual UiKind uiKind() const = 0;

 protected:
  // A change of what is shown: the layout is rebuilt before the next use.
  void onActivate() override;
  void onDeactivate() override;
};

// Something drawn: a colour (multiplied into what it shows) and whether it takes pointer input
// (catches touches and clicks; what the pointer-over-UI query answers for).
class Graphic : public UiElement {
 public:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

// The component an id names, if it is still there and of type T.
template <class T>
T* uiResolve(ComponentId id) {
  return id.valid() ? dynamic_cast<T*>(detail::resolveComponent(id)) : nullptr;
}

}  // namespace orb
