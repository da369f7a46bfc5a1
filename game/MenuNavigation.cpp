/*
 * Each Update picks the first active layer, lists its interactable buttons and toggles afresh, and
 * lets input move the focus among them, press the focused one or run the layer's cancel handler.
 * LateUpdate then fits the frame object around whatever focused_ names. The list holds raw
 * pointers, so it lives for one Update only; between frames the focus is kept as a reference to
 * the object.
 */
#include "game/MenuNavigation.h"

#include <cmath>
#include <limits>

#include "engine/frame/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace orb {

namespace {

// Every frame over the whole screen on top (the shop's grid, say).
void collect(GameObject& o, std::vector<Selectable*>& out) {
  // An inactive object ends the walk for its whole subtree. Parents come before their children and
  // siblings keep their order, which decides which control counts as first.
  if (!o.activeInHierarchy()) return;
  if (Button* b = o.get<Button>(); b && b->interactable) out.push_back(b);
  if (Toggle* t = o.get<Toggle>(); t && t->interactable) out.push_back(t);
  for (GameObject* child : o.children())
    collect(*child, out);
}

Vector2 centreOf(const Selectable& s) {
  // A control without a RectTransform counts as centred on the screen's origin.
  const RectTransform* r = s.gameObject().get<RectTransform>();
  return r ? r->screenRect().center() : Vector2(0.0f);
}

}  // namespace

void MenuNavigation::addLayer(Ref<GameObject> root, std::function<void()> onCancel) {
  layers.push_back({std::move(root), std::move(onCancel)});
}

const MenuNavigation::Layer* MenuNavigation::topLayer() const {
  for (const Layer& l : layers) {
    const GameObject* root = l.root.get();
    if (root && root->activeInHierarchy()) return &l;
  }
  return nullptr;
}

void MenuNavigation::Update() {
  const Layer* layer = topLayer();
  if (!layer) {
    focused_.reset();
    return;
  }
  std::vector<Selectable*> controls;
  collect(*layer->root.get(), controls);
  // The focus stays only on a control of the screen on top.
  const GameObject* current = focused_.get();
  // Membership in the fresh list is the test, so a button that was hidden or made non-interactable
  // loses the focus before Submit could press it.
  bool present = false;
  for (Selectable* c : controls)
    present = present || &c->gameObject() == current;
  // A screen that came on top this frame was opened by a press of this frame (Escape pauses and
  // cancels at once): that press does not also close it.
  const bool newOnTop = !(focusedRoot_ == layer->root);
  if (!present || newOnTop) focused_.reset();
  focusedRoot_ = layer->root;

  const Input& input = Engine::current().input;
  const std::pair<InputButton, Vector2> moves[] = {{InputButton::Up, {0, 1}},
                                                   {InputButton::Down, {0, -1}},
                                                   {InputButton::Left, {-1, 0}},
                                                   {InputButton::Right, {1, 0}}};
  // Two directions pressed in one frame are applied in turn, the second starting from where the
  // first landed.
  for (const auto& [b, direction] : moves) {
    if (input.getButtonDown(b)) move(controls, direction);
  }
  // Submit wins over Cancel when both arrive in one frame, even with nothing focused.
  if (input.getButtonDown(InputButton::Submit)) {
    if (GameObject* f = focused_.get()) {
      if (Button* b = f->get<Button>()) {
        b->press();
      } else if (Toggle* t = f->get<Toggle>()) {
        t->press();
      }
    }
  } else if (input.getButtonDown(InputButton::Cancel) && layer->onCancel && !newOnTop) {
    layer->onCancel();
  }
}

// The nearest control whose centre lies that way, sideways distance counting double; with no
// focus yet, the first control of the screen (the top one).
void MenuNavigation::move(const std::vector<Selectable*>& controls, Vector2 direction) {
  if (controls.empty()) return;
  const GameObject* current = focused_.get();
  const Selectable* from = nullptr;
  for (Selectable* c : controls) {
    if (&c->gameObject() == current) from = c;
  }
  // The first press only reveals the focus on the first control, whatever its direction.
  if (!from) {
    focused_ = controls.front()->gameObject().ref();
    return;
  }
  const Vector2 origin = centreOf(*from);
  float best = std::numeric_limits<float>::infinity();
  const Selectable* pick = nullptr;
  for (Selectable* c : controls) {
    if (c == from) continue;
    const Vector2 d = centreOf(*c) - origin;
    const float along = d.x * direction.x + d.y * direction.y;
    // Controls behind or level with the current one are skipped; the margin of 1 keeps a tiny
    // offset within a row from counting as up or down.
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Going right from (100, 100), a control at (300, 100) scores 200 and one at (200, 160) scores
    // 100 + 2 * 60 = 220, so the aligned one wins though it is farther. On equal scores the
    // earlier in the list stays.
    const float score = along + 2.0f * across;
    if (score < best) {
      best = score;
      pick = c;
    }
  }
  // With nothing that way the focus stays put; it does not wrap round.
  if (pick) focused_ = pick->gameObject().ref();
}

void MenuNavigation::LateUpdate() {
  GameObject* frame = focusFrame.get();
  if (!frame) return;
  const GameObject* f = focused_.get();
  const RectTransform* target = f ? f->get<RectTransform>() : nullptr;
  if (!target || !f->activeInHierarchy()) {
    if (frame->activeSelf()) frame->setActive(false);
    return;
  }
  RectTransform* r = frame->get<RectTransform>();
  const Canvas* canvas = frame->parent() ? frame->parent()->get<Canvas>() : nullptr;
  if (!r || !canvas) return;
  const Input& input = Engine::current().input;
  const float scale = canvas->scaleFor(
      {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())});
  constexpr float kPad = 14.0f;
  const UiRect& px = target->screenRect();
  // Anchors and pivot share the canvas's corner, so the position below is a plain offset from it.
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  // Pixels become canvas units, then the padding is added on both sides: at scale 2 a 200 x 100
  // button at (400, 300) gets a 128 x 78 frame at (186, 136).
  r->sizeDelta = px.size() / scale + Vector2(2 * kPad);
  r->setAnchoredPosition(px.min() / scale - Vector2(kPad));
  if (!frame->activeSelf()) frame->setActive(true);
}

}  // namespace orb
