/*
 * Looks the content up anew on each call, so reordering the children changes it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace orb {

RectTransform* ScrollRect::content() const {
  const GameObject& self = gameObject();
  return self.childCount() > 0 ? self.child(0).get<RectTransform>() : nullptr;
}

}  // namespace orb
