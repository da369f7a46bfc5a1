/*
 * Flattens canvas trees into an array of nodes in drawing order and answers pointer queries on it.
 * build walks each tree depth first through visit, which places a node from its parent and records
 * what it read. update compares those records with the live objects and runs place again just for
 * nodes that moved. nodes_, placed_ and reads_ share one index, and a parent's index is lower than
 * its children's; the single forward pass of update relies on that order.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/Bits.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElement.h"

namespace orb {

namespace {

// The search starts at the parent, so the object's own canvas does not count.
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

UiLayout::CanvasRead UiLayout::readOf(const Canvas& canvas) {
  const GameObject& root = canvas.gameObject();
  return {canvas.id(),    canvas.referenceResolution, root.subtreeVersion(),
          canvas.enabled, root.activeInHierarchy(),   insideAnotherCanvas(root)};
}

void UiLayout::readPlacing(const GameObject& object, const RectTransform* rt, ObjectRead& read) {
  const Transform& t = object.transform();
  read.position = {t.localPosition().x, t.localPosition().y};
  read.scale = {t.localScale().x, t.localScale().y};
  if (rt) {
    read.anchorMin = rt->anchorMin;
    read.anchorMax = rt->anchorMax;
    read.pivot = rt->pivot;
    read.sizeDelta = rt->sizeDelta;
  }
}

void UiLayout::place(UiNode& node, Placed& placed, const GameObject& object, RectTransform* rt,
                     const UiRect& parentRect, Vector2 origin, Vector2 k, const UiRect& clip) {
  // The rectangle in the parent's units, then this object's scale about its pivot.
  UiRect local = parentRect;
  // Without a RectTransform a child takes its parent's rectangle whole and scales about its
  // centre.
  Vector2 pivotAt = parentRect.center();
  if (node.parent >= 0) {
    if (rt) {
      local = rt->rectIn(parentRect);
      pivotAt = local.min() + local.size() * rt->pivot;
    }
    const Vector3& ls = object.transform().localScale();
    const Vector2 s{ls.x, ls.y};
    // Shifts the origin so the pivot keeps its pixel while k changes. With origin 0, k 2, pivot
    // 100 and scale 0.5 the origin becomes 100 and k becomes 1; the pivot lands on 200 before and
    // after.
    origin = origin + k * pivotAt * (Vector2(1.0f) - s);
    k = k * s;
  }
  node.rect = mapRect(local, origin, k);
  node.scale = k;
  node.clip = clip;
  // The component gets its pixel rectangle, scale applied, and its size in its own units, before
  // its scale.
  if (rt) {
    rt->screenRect_ = node.rect;
    rt->rectSize_ = local.size();
  }
  placed = {local, origin};
}

// A scroll view narrows the clip of what lies below it, not its own; nested views intersect step
// by step.
UiRect UiLayout::childClip(const UiNode& node) {
  return node.scroll.valid() ? node.clip.intersect(node.rect) : node.clip;
}

bool UiLayout::update(const std::vector<Canvas*>& canvases, Vector2 screen) {
  // After clear() built_ is false, so the records left in canvasReads_ and reads_ are not compared
  // with an emptied node list.
  if (!built_ || !sameBits(screen, screen_) || canvases.size() != canvasReads_.size()) return false;
  for (size_t i = 0; i < canvases.size(); ++i) {
    const CanvasRead now = readOf(*canvases[i]), &then = canvasReads_[i];
    if (now.canvas != then.canvas || !sameBits(now.reference, then.reference) ||
        now.subtree != then.subtree || now.enabled != then.enabled || now.active != then.active ||
        now.inside != then.inside)
      return false;
  }
  // The canvases' subtree versions stand, so every object below them has the same children, tags
  // and own switches, and the nodes are the same objects in the same order; a destroyed one no
  // longer resolves. Parents come before their children: a node moved, or below a moved one, is
  // placed again from its parent as the build places it.
  moved_.assign(nodes_.size(), 0);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    UiNode& node = nodes_[i];
    GameObject* o = Ref<GameObject>(node.object).get();
    ObjectRead& r = reads_[i];
    // The stored component indexes hold only while this version stands, so it is checked before
    // they are used. Returning false here or below may leave earlier nodes already placed again;
    // the build that must follow starts from empty arrays.
    if (!o || o->componentsVersion() != r.components) return false;
    const auto& components = o->components();
    for (std::uint32_t c = r.controls; c < r.controlsEnd; ++c) {
      const auto& e = static_cast<const UiElement&>(*components[controls_[c].at]);
      if (e.enabled != controls_[c].enabled) return false;
    }
    auto* rt = r.rect >= 0
                   ? static_cast<RectTransform*>(components[static_cast<size_t>(r.rect)].get())
                   : nullptr;
    // Starting from the old record keeps its indexes, and the anchor fields stay equal when there
    // is no RectTransform to read.
    ObjectRead now = r;
    readPlacing(*o, rt, now);
    const bool same = sameBits(now.position, r.position) && sameBits(now.scale, r.scale) &&
                      sameBits(now.anchorMin, r.anchorMin) &&
                      sameBits(now.anchorMax, r.anchorMax) && sameBits(now.pivot, r.pivot) &&
                      sameBits(now.sizeDelta, r.sizeDelta);
    // A canvas's own placing is the screen's, whatever its object holds.
    if (node.parent < 0) {
      // moved_ stays 0 here, so a change to the canvas object's own transform places nothing below
      // it again.
      r = now;
      continue;
    }
    const auto parent = static_cast<size_t>(node.parent);
    // The parent's flag is final by now, since its index is lower. A still child of a moved parent
    // goes on, and is flagged in turn for its own children.
    if (same && !moved_[parent]) continue;
    r = now;
    moved_[i] = 1;
    const UiNode& up = nodes_[parent];
    place(node, placed_[i], *o, rt, placed_[parent].local, placed_[parent].origin, up.scale,
          childClip(up));
  }
  return true;
}

void UiLayout::build(const std::vector<Canvas*>& canvases, Vector2 screen) {
  nodes_.clear();
  placed_.clear();
  reads_.clear();
  controls_.clear();
  canvasReads_.clear();
  built_ = true;
  screen_ = screen;
  const UiRect screenRect{0, 0, screen.x, screen.y};
  for (Canvas* canvas : canvases) {
    // Recorded before the skips below, so that update also notices when a skipped canvas is
    // switched on or leaves another canvas's tree.
    canvasReads_.push_back(readOf(*canvas));
    GameObject& root = canvas->gameObject();
    if (!canvas->enabled || !root.activeInHierarchy() || insideAnotherCanvas(root)) continue;
    const float s = canvas->scaleFor(screen);
    // Written as a negation so that a NaN scale is skipped as well.
    if (!(s > 0.0f)) continue;
    // The canvas's own rectangle is the screen in canvas units.
    visit(root, -1, UiRect{0, 0, screen.x / s, screen.y / s}, Vector2(0.0f), Vector2(s),
          screenRect);
  }
}

void UiLayout::visit(GameObject& object, int parent, const UiRect& parentRect, Vector2 origin,
                     Vector2 k, const UiRect& clip) {
  // Takes the slot before the children are visited, which puts a parent ahead of its subtree.
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  placed_.emplace_back();
  UiNode node;
  node.object = object.id();
  node.parent = parent;
  ObjectRead read{};
  read.components = object.componentsVersion();
  read.rect = -1;
  read.controls = static_cast<std::uint32_t>(controls_.size());

  RectTransform* rt = nullptr;
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->alive()) continue;
    if (auto* r = asRect_(c)) {
      if (!rt) {
        rt = r;
        read.rect = static_cast<int>(i);
      }
      continue;
    }
    auto* e = asElement_(c);
    if (!e) continue;
    switch (e->uiKind()) {
      case UiKind::Image:
      case UiKind::Text: {
        ComponentId& slot = e->uiKind() == UiKind::Image ? node.image : node.text;
        // The first image or text is kept even when disabled, because takesPointer reads the
        // switch at the time of the query.
        if (!slot.valid()) slot = e->id();
        break;
      }
      case UiKind::Button:
      case UiKind::Toggle:
        // Disabled controls are recorded too: flipping a switch can change which one is chosen.
        // With a disabled button before an enabled toggle, the toggle becomes the selectable until
        // the button is enabled.
        controls_.push_back({static_cast<std::uint32_t>(i), e->enabled});
        if (!node.selectable.valid() && e->enabled) node.selectable = e->id();
        break;
      case UiKind::ScrollRect:
        controls_.push_back({static_cast<std::uint32_t>(i), e->enabled});
        if (!node.scroll.valid() && e->enabled) node.scroll = e->id();
        break;
    }
  }
  read.controlsEnd = static_cast<std::uint32_t>(controls_.size());
  readPlacing(object, rt, read);
  reads_.push_back(read);

  // Held in a local because children receive its rectangle by reference while their own visits
  // grow the vectors; a reference into placed_ could dangle.
  Placed placed;
  place(node, placed, object, rt, parentRect, origin, k, clip);
  nodes_[static_cast<size_t>(index)] = node;
  placed_[static_cast<size_t>(index)] = placed;
  const UiRect inner = childClip(node);
  for (GameObject* child : object.children()) {
    if (child->activeInHierarchy() && child->alive())
      visit(*child, index, placed.local, placed.origin, node.scale, inner);
  }
  // Known only once the whole subtree is in: a leaf at index 5 gets 6, and a node at 5 with three
  // descendants gets 9.
  nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

// Either graphic is enough. Ids of destroyed components resolve to null and take nothing.
bool UiLayout::takesPointer(const UiNode& n) {
  for (ComponentId id : {n.image, n.text}) {
    if (const auto* g = uiResolve<Graphic>(id); g && g->enabled && g->raycastTarget) return true;
  }
  return false;
}

int UiLayout::hitTest(Vector2 p) const {
  // Later nodes are drawn over earlier ones, so a label that takes the pointer is found before the
  // button it sits on.
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[static_cast<size_t>(i)];
    if (n.rect.contains(p) && n.clip.contains(p) && takesPointer(n)) return i;
  }
  return -1;
}

// The member pointer lets one walk serve each of the node's component ids; a negative index skips
// the loop and gives -1.
int UiLayout::findUp(int index, ComponentId UiNode::*member) const {
  for (int i = index; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
    if ((nodes_[static_cast<size_t>(i)].*member).valid()) return i;
  }
  return -1;
}

// A linear search over the nodes, so its cost grows with the size of the layout.
int UiLayout::indexOf(ObjectId object) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].object == object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace orb
