#include "player/SizeCue.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {
void setRenderers(GameObject& o, bool on) {
  for (Renderer* r : o.getAll<Renderer>())
    r->enabled = on;
  for (GameObject* child : o.children())
    setRenderers(*child, on);
}
}  // namespace

void SizeCue::Start() {
  LateUpdate();
}

void SizeCue::LateUpdate() {
  const PlayerMove* meteor = PlayerMove::flying();
  const std::uint32_t shape = transform().shapeVersion();
  if (!threshold_.known || threshold_.shapeVersion != shape) {
    const GameObject* body = gameObject().parent();
    threshold_.value = body ? PlayerMove::smashThreshold(*body) : std::nullopt;
    threshold_.shapeVersion = shape;
    threshold_.known = true;
  }
  const std::optional<float>& threshold = threshold_.value;
  // Without a meteor in play (the menu's backdrop) nothing threatens anything.
  show(shownAlways || (meteor && threshold && meteor->size() <= *threshold));
  // Flat for the eye; undrawn, nothing looks at which way the ring lies.
  if (showing_ && RenderSystem::drawsNow())
    transform().setRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void SizeCue::show(bool on) {
  if (on == showing_) return;
  showing_ = on;
  setRenderers(gameObject(), on);
}

}  // namespace orb
