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
  const GameObject* body = gameObject().parent();
  const PlayerMove* meteor = PlayerMove::flying();
  const auto threshold = body ? PlayerMove::smashThreshold(*body) : std::nullopt;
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
