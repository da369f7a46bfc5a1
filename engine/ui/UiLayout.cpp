#include "engine/ui/UiLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElement.h"

namespace orb {

namespace {

bool insideAnotherCanvas(const GameObject& object) {
  for (GameObject* p = object.parent(); p; p = p->parent()) {
    if (p->get<Canvas>()) return true;
  }
  return false;
}

UiRect mapRect(const UiRect& r, Vector2 origin, Vector2 k) {
  UiRect s{origin.x + k.x * r.xMin, origin.y + k.y * r.yMin, origin.x + k.x * r.xMax,
           origin.y + k.y * r.yMax};
  if (s.xMin > s.xMax) std::swap(s.xMin, s.xMax);  // a mirroring scale
  if (s.yMin > s.yMax) std::swap(s.yMin, s.yMax);
  return s;
}

}  // namespace

void UiLayout::build(const std::vector<Canvas*>& canvases, Vector2 screen) {
  nodes_.clear();
  screen_ = screen;
  const UiRect screenRect{0, 0, screen.x, screen.y};
  for (Canvas* canvas : canvases) {
    GameObject& root = canvas->gameObject();
    if (!canvas->enabled || !root.activeInHierarchy() || insideAnotherCanvas(root)) continue;
    const float s = canvas->scaleFor(screen);
    if (!(s > 0.0f)) continue;
    // The canvas's own rectangle is the screen in canvas units.
    visit(root, -1, UiRect{0, 0, screen.x / s, screen.y / s}, Vector2(0.0f), Vector2(s),
          screenRect);
  }
}

void UiLayout::visit(GameObject& object, int parent, const UiRect& parentRect, Vector2 origin,
                     Vector2 k, const UiRect& clip) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  UiNode node;
  node.object = object.id();
  node.parent = parent;

  RectTransform* rt = nullptr;
  for (const auto& c : object.components()) {
    if (!c->alive()) continue;
    if (auto* r = asRect_(c.get())) {
      if (!rt) rt = r;
      continue;
    }
    auto* e = asElement_(c.get());
    if (!e) continue;
    switch (e->uiKind()) {
      case UiKind::Image:
      case UiKind::Text: {
        ComponentId& slot = e->uiKind() == UiKind::Image ? node.image : node.text;
        if (!slot.valid()) slot = e->id();
        break;
      }
      case UiKind::Button:
      case UiKind::Toggle:
        if (!node.selectable.valid() && e->enabled) node.selectable = e->id();
        break;
      case UiKind::ScrollRect:
        if (!node.scroll.valid() && e->enabled) node.scroll = e->id();
        break;
    }
  }

  // The rectangle in the parent's units, then this object's scale about its pivot.
  UiRect local = parentRect;
  Vector2 pivotAt = parentRect.center();
  if (parent >= 0) {
    if (rt) {
      local = rt->rectIn(parentRect);
      pivotAt = local.min() + local.size() * rt->pivot;
    }
    const Vector3& ls = object.transform().localScale();
    const Vector2 s{ls.x, ls.y};
    origin = origin + k * pivotAt * (Vector2(1.0f) - s);
    k = k * s;
  }
  node.rect = mapRect(local, origin, k);
  node.scale = k;
  node.clip = clip;
  if (rt) {
    rt->screenRect_ = node.rect;
    rt->rectSize_ = local.size();
  }
  const UiRect childClip = node.scroll.valid() ? clip.intersect(node.rect) : clip;
  nodes_[static_cast<size_t>(index)] = node;

  for (GameObject* child : object.children()) {
    if (child->activeInHierarchy() && child->alive())
      visit(*child, index, local, origin, k, childClip);
  }
  nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

bool UiLayout::takesPointer(const UiNode& n) {
  for (ComponentId id : {n.image, n.text}) {
    if (const auto* g = uiResolve<Graphic>(id); g && g->enabled && g->raycastTarget) return true;
  }
  return false;
}

int UiLayout::hitTest(Vector2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[static_cast<size_t>(i)];
    if (n.rect.contains(p) && n.clip.contains(p) && takesPointer(n)) return i;
  }
  return -1;
}

int UiLayout::findUp(int index, ComponentId UiNode::*member) const {
  for (int i = index; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
    if ((nodes_[static_cast<size_t>(i)].*member).valid()) return i;
  }
  return -1;
}

int UiLayout::indexOf(ObjectId object) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].object == object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace orb
