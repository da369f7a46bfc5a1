/*
 * Finds a screen point that presses a named control and lists the controls that can be pressed at
 * the moment. findPressPoint picks a node by name, takes the centre of its visible part and asks
 * the layout's hit test whether a tap there arrives at the control. If nothing of it is visible,
 * it scrolls the enclosing view once and tries again on a fresh layout.
 */
#include "engine/ui/UiPress.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace orb {

namespace {

// Accepts null, so the result of uiResolve can be passed straight in.
bool usable(const Selectable* s) {
  return s && s->interactable && s->enabled && s->gameObject().activeInHierarchy();
}

// The node of the topmost shown control named `name`; -1 when none. `seen` tells whether one of
// that name was laid out at all (shown, but greyed out or without a control).
int findControl(const UiLayout& layout, std::string_view name, bool& seen, bool& greyed) {
  const auto& nodes = layout.nodes();
  // Backwards, so the topmost match comes first; a greyed or control-less match does not end the
  // search, as a usable one may lie beneath.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes[static_cast<size_t>(i)];
    const GameObject* o = Ref<GameObject>(n.object).get();
    if (!o || o->name() != name || !o->activeInHierarchy()) continue;
    seen = true;
    const auto* s = uiResolve<Selectable>(n.selectable);
    if (!s) continue;
    if (usable(s)) return i;
    greyed = true;
  }
  return -1;
}

// Climbs from the node hit, since a tap often lands on a child: a hit on a button's label counts
// for the button.
bool reaches(const UiLayout& layout, Vector2 p, ComponentId control) {
  const auto& nodes = layout.nodes();
  for (int i = layout.hitTest(p); i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
    if (nodes[static_cast<size_t>(i)].selectable == control) return true;
  }
  return false;
}

// Moves the nearest scroll view's content so the node's centre is inside the view. Returns whether
// it moved anything.
bool scrollIntoView(const UiLayout& layout, int index) {
  const auto& nodes = layout.nodes();
  const int v = layout.findUp(index, &UiNode::scroll);
  if (v < 0) return false;
  const UiNode& view = nodes[static_cast<size_t>(v)];
  auto* sr = uiResolve<ScrollRect>(view.scroll);
  RectTransform* content = sr ? sr->content() : nullptr;
  const float k = view.scale.y;
  if (!content || !(k > 0.0f)) return false;
  const float target = nodes[static_cast<size_t>(index)].rect.center().y;
  // Pixels divided by the view's scale give content units. With the view's centre at 960, the
  // node's at 360 and k 2, the content moves up by 300.
  const float dy = (view.rect.center().y - target) / k;
  sr->stopMovement();
  const Vector2 p = content->anchoredPosition();
  content->setAnchoredPosition({p.x, p.y + dy});
  return true;
}

}  // namespace

PressPoint findPressPoint(UiSystem& ui, std::string_view name) {
  PressPoint out;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const UiLayout& layout = ui.layout();
    bool seen = false, greyed = false;
    const int i = findControl(layout, name, seen, greyed);
    if (i < 0) {
      // greyed is set only after seen, so it is tested first to give the more exact reason.
      out.problem = greyed ? "not interactable" : (seen ? "not a button or toggle" : "not shown");
      return out;
    }
    const UiNode& n = layout.nodes()[static_cast<size_t>(i)];
    const UiRect visible = n.rect.intersect(n.clip);
    if (visible.width() > 0 && visible.height() > 0) {
      const Vector2 p = visible.center();
      if (!reaches(layout, p, n.selectable)) {
        // No hit, or a hit object that no longer resolves, is reported as "something".
        const int top = layout.hitTest(p);
        const GameObject* over =
            top >= 0 ? Ref<GameObject>(layout.nodes()[static_cast<size_t>(top)].object).get()
                     : nullptr;
        out.problem = "covered by " + (over ? over->name() : std::string("something"));
        return out;
      }
      out.pixel = p;
      return out;
    }
    // One scroll is allowed. A control still hidden on the second pass, or with no view to scroll,
    // ends as out of sight.
    if (attempt > 0 || !scrollIntoView(layout, i)) break;
    // Makes the next ui.layout() place the moved content; the node is then looked up anew.
    ui.markDirty();
  }
  out.problem = "out of sight";
  return out;
}

std::vector<std::string> pressableNames(UiSystem& ui) {
  std::vector<std::string> names;
  const UiLayout& layout = ui.layout();
  // Nothing is scrolled here, so controls clipped away entirely are left out. Controls sharing a
  // name each add it, while findPressPoint settles on the topmost usable one.
  for (const UiNode& n : layout.nodes()) {
    const auto* s = uiResolve<Selectable>(n.selectable);
    if (!usable(s) || s->gameObject().id() != n.object) continue;
    const UiRect visible = n.rect.intersect(n.clip);
    if (visible.width() <= 0 || visible.height() <= 0) continue;
    if (!reaches(layout, visible.center(), n.selectable)) continue;
    names.push_back(s->gameObject().name());
  }
  return names;
}

}  // namespace orb
