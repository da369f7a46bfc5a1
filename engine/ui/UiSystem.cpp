#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace orb {

UiSystem::UiSystem() : UiSystem(systemFonts()) {}

UiSystem::UiSystem(FontSet fonts)
    : engine_(&Engine::current()),
      fonts_(std::move(fonts)),
      draw_(fonts_, atlas_),
      token_(std::make_shared<UiSystem*>(this)) {
  engine_->input.setPointerOverUiQuery([this](Vector2 p) { return isPointerOverUi(p); });
  hookOverlay();
}

UiSystem::~UiSystem() {
  engine_->input.setPointerOverUiQuery({});
}

UiSystem* UiSystem::current() {
  Engine* e = Engine::tryCurrent();
  return e ? e->system<UiSystem>() : nullptr;
}

const FontSet& UiSystem::systemFonts() {
  static const FontSet fonts = FontSet::system();
  return fonts;
}

void UiSystem::hookOverlay() {
  if (hooked_) return;
  RenderSystem* rs = engine_->system<RenderSystem>();
  if (!rs) return;
  // Systems go in the order they were added, so either may outlive the other; the hook does
  // nothing once this system is gone.
  std::weak_ptr<UiSystem*> weak = token_;
  rs->addOverlay(settings.overlayOrder, [weak](OverlayDrawList& list, Vector2 screen) {
    if (auto self = weak.lock()) (*self)->buildDrawList(list, screen);
  });
  hooked_ = true;
}

void UiSystem::add(Canvas& canvas) {
  Ref<Canvas> ref(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
    canvases_.push_back(ref);
  dirty_ = true;
}

void UiSystem::remove(Canvas& canvas) {
  const ComponentId id = canvas.id();
  std::erase_if(canvases_, [id](const Ref<Canvas>& r) { return r.id() == id; });
  dirty_ = true;
}

Vector2 UiSystem::inputScreen() const {
  return {static_cast<float>(engine_->input.screenWidth()),
          static_cast<float>(engine_->input.screenHeight())};
}

void UiSystem::rebuild(Vector2 screen) {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  scratch_.clear();
  for (const Ref<Canvas>& r : canvases_)
    scratch_.push_back(r.get());
  std::stable_sort(scratch_.begin(), scratch_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  // Most frames change nothing the layout reads but a few placings (a popup rising).
  if (dirty_ || !layout_.update(scratch_, screen)) layout_.build(scratch_, screen);
  layoutFrame_ = engine_->time.frameCount;
  dirty_ = false;
}

void UiSystem::ensureLayout(Vector2 screen) {
  if (dirty_ || layoutFrame_ != engine_->time.frameCount || layout_.screenSize() != screen)
    rebuild(screen);
}

const UiLayout& UiSystem::layout() {
  ensureLayout(inputScreen());
  return layout_;
}

bool UiSystem::isPointerOverUi(Vector2 p) {
  return raycast(p) != nullptr;
}

GameObject* UiSystem::raycast(Vector2 p) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int hit = layout().hitTest(p);
    if (hit < 0) return nullptr;
    // Destroyed or hidden since the layout was made, within this frame: lay out again.
    GameObject* o = Ref<GameObject>(layout_.nodes()[static_cast<size_t>(hit)].object).get();
    if (o && o->activeInHierarchy()) return o;
    dirty_ = true;
  }
  return nullptr;
}

bool UiSystem::syncToggles() {
  bool changed = false;
  for (const UiNode& n : layout_.nodes()) {
    auto* t = uiResolve<Toggle>(n.selectable);
    if (!t || t->graphicName.empty()) continue;
    GameObject* mark = t->gameObject().findChild(t->graphicName);
    if (mark && mark->activeSelf() != t->isOn()) {
      t->syncGraphic();
      changed = true;
    }
  }
  return changed;
}

void UiSystem::lateUpdate() {
  hookOverlay();
  const Vector2 screen = inputScreen();
  rebuild(screen);
  if (syncToggles()) rebuild(screen);
  const float threshold = settings.dragThreshold * Canvas::scaleFor(screen, {1080.0f, 1920.0f});
  const bool pressed = router_.process(engine_->input, layout_, threshold);
  const bool scrolled = stepScrollViews(engine_->time.unscaledDeltaTime);
  // Press listeners may have changed anything and scrolling moved contents: drawing lays out
  // again. Otherwise the layout stands until an activation change marks it.
  if (pressed || scrolled) dirty_ = true;
}

bool UiSystem::stepScrollViews(float dt) {
  bool moved = false;
  const auto& nodes = layout_.nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& view = nodes[i];
    auto* sr = uiResolve<ScrollRect>(view.scroll);
    if (!sr) continue;
    const float drag = sr->pendingDrag_, wheel = sr->pendingWheel_;
    sr->pendingDrag_ = sr->pendingWheel_ = 0.0f;
    RectTransform* content = sr->content();
    // The content is the view's first child; laid out, it is the node right after the view.
    if (!content || i + 1 >= nodes.size() || nodes[i + 1].object != content->gameObject().id() ||
        nodes[i + 1].parent != static_cast<int>(i))
      continue;
    const float k = view.scale.y;  // pixels per unit of the content's anchored position
    if (!(std::abs(k) > 0.0f)) continue;
    const UiRect& c = nodes[i + 1].rect;

    float dy = drag / k - wheel * sr->scrollSensitivity;
    if (sr->dragging_) {
      if (dt > 0) sr->velocity_ += (drag / k / dt - sr->velocity_) * std::min(1.0f, dt * 10.0f);
    } else if (sr->inertia && sr->velocity_ != 0.0f && wheel == 0.0f) {
      dy += sr->velocity_ * dt;
      sr->velocity_ *= std::pow(std::clamp(sr->decelerationRate, 0.0f, 1.0f), dt);
      if (std::abs(sr->velocity_) < 1.0f) sr->velocity_ = 0.0f;
    } else {
      sr->velocity_ = 0.0f;
    }
    // Allowed moves: the top not below the view's top; the bottom not above the view's bottom
    // (given up for content shorter than the view, which sits at the top).
    const float lo = (view.rect.yMax - c.yMax) / k;
    const float hi = std::max(lo, (view.rect.yMin - c.yMin) / k);
    const float clamped = std::clamp(dy, lo, hi);
    if (clamped != dy) sr->velocity_ = 0.0f;
    if (std::abs(clamped) > 1e-4f) {
      const Vector2 p = content->anchoredPosition();
      content->setAnchoredPosition({p.x, p.y + clamped});
      moved = true;
    }
  }
  return moved;
}

void UiSystem::buildDrawList(OverlayDrawList& list, Vector2 screen) {
  ensureLayout(screen);
  draw_.build(layout_, list);
}

}  // namespace orb
