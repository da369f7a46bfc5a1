/*
 * Turns one frame's touches and mouse into pressed and hovered flags, drag and wheel amounts on
 * scroll views, and control presses. process() drives it: last frame's flags are cleared, each
 * touch goes through begin() or move() and then release() or cancel(), unreported fingers are
 * dropped, the flags are set again, and the queued presses run. Controls and views are held as ids
 * and resolved at each use, so one that no longer resolves is skipped.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"

namespace orb {

namespace {

// Null counts as unusable, so callers can pass the result of uiResolve straight in.
bool usable(const Selectable* s) {
  return s && s->interactable && s->enabled && s->gameObject().activeInHierarchy();
}

}  // namespace

PointerRouter::Pointer PointerRouter::begin(const Touch& touch, const UiLayout& layout) {
  Pointer p;
  p.fingerId = touch.fingerId;
  p.start = p.last = touch.position;
  p.seen = true;
  const int hit = layout.hitTest(touch.position);
  if (hit < 0) return p;
  const auto& nodes = layout.nodes();
  if (int s = layout.findUp(hit, &UiNode::selectable); s >= 0) {
    const ComponentId id = nodes[static_cast<size_t>(s)].selectable;
    // An unusable control leaves pressed empty, and the finger can still drag the scroll view
    // around it.
    if (usable(uiResolve<Selectable>(id))) p.pressed = id;
  }
  if (int v = layout.findUp(hit, &UiNode::scroll); v >= 0) {
    p.scroll = nodes[static_cast<size_t>(v)].scroll;
    if (auto* view = uiResolve<ScrollRect>(p.scroll)) view->stopMovement();
  }
  return p;
}

// The threshold is measured from where the finger went down, but only the latest step is added to
// the view. With a threshold of 10, a finger going from y 100 to 106 to 114 scrolls nothing at
// first, then 8.
void PointerRouter::move(Pointer& p, Vector2 position, float threshold) {
  auto* view = uiResolve<ScrollRect>(p.scroll);
  if (view && !p.dragging && glm::length(position - p.start) > threshold) {
    p.dragging = true;
    p.pressed = {};
    view->dragging_ = true;
    view->velocity_ = 0.0f;
  }
  if (view && p.dragging) view->pendingDrag_ += position.y - p.last.y;
  p.last = position;
}

// Walks from the topmost node up through its parents, so a label inside a button counts as the
// button. Both callers check first that the id is valid.
bool PointerRouter::over(const UiLayout& layout, Vector2 position, ComponentId control) const {
  const auto& nodes = layout.nodes();
  for (int i = layout.hitTest(position); i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
    if (nodes[static_cast<size_t>(i)].selectable == control) return true;
  }
  return false;
}

void PointerRouter::release(Pointer& p, const UiLayout& layout) {
  if (p.pressed.valid() && usable(uiResolve<Selectable>(p.pressed)) &&
      over(layout, p.last, p.pressed))
    clicks_.push_back(p.pressed);
  cancel(p);
}

// Leaves the view's velocity_ and pendingDrag_ alone, so the last movement of a finished drag is
// not lost.
void PointerRouter::cancel(Pointer& p) {
  if (auto* view = uiResolve<ScrollRect>(p.scroll); view && p.dragging) view->dragging_ = false;
  p.pressed = {};
  p.dragging = false;
}

// An id can be listed twice, once as pressed and once as hovered; clearing it twice does no harm.
void PointerRouter::clearLooks() {
  for (ComponentId id : looked_) {
    if (auto* s = uiResolve<Selectable>(id)) s->pressed_ = s->hovered_ = false;
  }
  looked_.clear();
}

void PointerRouter::cancelAll() {
  for (Pointer& p : pointers_)
    cancel(p);
  pointers_.clear();
  clearLooks();
}

bool PointerRouter::process(const Input& input, const UiLayout& layout, float threshold) {
  clearLooks();
  clicks_.clear();
  for (Pointer& p : pointers_)
    p.seen = false;

  for (const Touch& t : input.touches()) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.fingerId == t.fingerId; });
    const bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (it == pointers_.end()) {
      // A new finger that is already cancelled is skipped before begin(), which would stop a
      // coasting view.
      if (t.phase == TouchPhase::Canceled) continue;
      pointers_.push_back(begin(t, layout));
      // Taken after push_back, which may move the vector's storage.
      it = pointers_.end() - 1;
    } else {
      it->seen = true;
      // A control hidden or disabled while held loses the press for good.
      if (it->pressed.valid() && !usable(uiResolve<Selectable>(it->pressed))) it->pressed = {};
      // Runs before release(), so the place where the finger lifts decides both the drag threshold
      // and the control under it.
      move(*it, t.position, threshold);
    }
    if (!ends) continue;
    if (t.phase == TouchPhase::Ended) {
      release(*it, layout);
    } else {
      cancel(*it);
    }
    pointers_.erase(it);
  }
  // Fingers the backend stopped reporting without an end.
  for (Pointer& p : pointers_) {
    if (!p.seen) cancel(p);
  }
  std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });

  // Looks: pressed while the finger is over its control, hovered under the mouse.
  for (const Pointer& p : pointers_) {
    if (!p.pressed.valid() || !over(layout, p.last, p.pressed)) continue;
    if (auto* s = uiResolve<Selectable>(p.pressed)) {
      s->pressed_ = true;
      looked_.push_back(p.pressed);
    }
  }
  if (input.hasMouse()) {
    const int hit = layout.hitTest(input.mousePosition());
    if (int s = layout.findUp(hit, &UiNode::selectable); s >= 0) {
      const ComponentId id = layout.nodes()[static_cast<size_t>(s)].selectable;
      if (auto* sel = uiResolve<Selectable>(id)) {
        // Set even on a control that is not interactable, since state() checks interactable first.
        sel->hovered_ = true;
        looked_.push_back(id);
      }
    }
    if (int v = layout.findUp(hit, &UiNode::scroll); v >= 0 && input.mouseScrollDelta() != 0.0f) {
      if (auto* view = uiResolve<ScrollRect>(layout.nodes()[static_cast<size_t>(v)].scroll))
        view->pendingWheel_ += input.mouseScrollDelta();
    }
  }

  // Presses last: their listeners may change or destroy anything above.
  const std::vector<ComponentId> clicks = clicks_;
  // Walks a copy of the queue and resolves each id just before its press, as an earlier listener
  // may have destroyed the control.
  for (ComponentId id : clicks) {
    if (auto* b = uiResolve<Button>(id)) {
      b->press();
    } else if (auto* t = uiResolve<Toggle>(id)) {
      t->press();
    }
  }
  return !clicks.empty();
}

}  // namespace orb
