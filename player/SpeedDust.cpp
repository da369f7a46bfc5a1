#include "player/SpeedDust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "player/PlayerMove.h"

namespace orb {

SpeedDust::SpeedDust(const SpeedDust& other)
    : Behaviour(other), meteor(other.meteor), look(other.look) {}

SpeedDust& SpeedDust::addTo(GameObject& camera, GameObject& meteor, const DustLook& look) {
  auto& lines = camera.add<LineRenderer>();
  lines.segments = true;
  lines.setMaterial(Material::additive({1, 1, 1, 1}, "Speed dust"));
  auto& dust = camera.add<SpeedDust>();
  dust.meteor = meteor.ref();
  dust.look = look;
  return dust;
}

float SpeedDust::apparentSpeed() const {
  const GameObject* m = meteor.get();
  const PlayerMove* move = m ? m->get<PlayerMove>() : nullptr;
  if (!move || !move->isActiveAndEnabled() || !move->alive) return 0.0f;
  return std::max(move->moveSpeed, 0.0f) * Engine::current().time.timeScale;
}

Vector3 SpeedDust::flightDirection() const {
  const GameObject* m = meteor.get();
  Vector3 f = m ? m->transform().forward() : transform().rotation() * Vector3(0, 1, 0);
  f.y = 0.0f;
  const float len = glm::length(f);
  return len > 1e-6f ? f / len : Vector3(0, 0, 1);
}

void SpeedDust::scatter() {
  Rng rng(0xD057u);  // the same dust every run, without touching the game's generator
  const float t = look.tileSize;
  home_.resize(static_cast<size_t>(std::max(look.count, 0)));
  for (Vector3& h : home_)
    h = {rng.range(0.0f, t), rng.range(look.lowest, look.highest), rng.range(0.0f, t)};
}

void SpeedDust::refresh(Vector2 screenSize) {
  LineRenderer* lines = gameObject().get<LineRenderer>();
  const Camera* camera = gameObject().get<Camera>();
  if (!lines) return;
  std::vector<Vector3> points;
  if (!camera || !(look.tileSize > 0.0f)) return lines->setPositions(std::move(points));
  if (home_.size() != static_cast<size_t>(std::max(look.count, 0))) scatter();

  const float speed = apparentSpeed();
  const float level = look.fullSpeed > 0.0f ? std::clamp(speed / look.fullSpeed, 0.0f, 1.0f) : 1.0f;
  const float length = look.stillLength + speed * look.streakSeconds;
  const Vector3 tail = flightDirection() * length;
  // The camera looks straight down: a mote `d` below it is in sight within d * spread of the
  // point under it, whichever way the view is turned.
  const float aspect = screenSize.x / std::max(screenSize.y, 1.0f);
  const float spread =
      std::tan(glm::radians(camera->fieldOfView) * 0.5f) * std::sqrt(1.0f + aspect * aspect);
  const Vector3 eye = transform().position();
  const float t = look.tileSize;
  points.reserve(home_.size() * 4);
  for (const Vector3& h : home_) {
    const float reach = (eye.y - h.y) * spread + length;
    if (!(reach > 0.0f)) continue;  // not below the camera
    const float x0 = h.x + t * std::ceil((eye.x - reach - h.x) / t);
    const float z0 = h.z + t * std::ceil((eye.z - reach - h.z) / t);
    for (float x = x0; x <= eye.x + reach; x += t) {
      for (float z = z0; z <= eye.z + reach; z += t) {
        const Vector3 head(x, h.y, z);
        points.push_back(head);
        points.push_back(head + tail);
      }
    }
  }
  lines->setPositions(std::move(points));
  const float brightness = look.stillBrightness + (1.0f - look.stillBrightness) * level;
  lines->startColor = {look.color.r, look.color.g, look.color.b, look.color.a * brightness};
  lines->endColor = {look.color.r, look.color.g, look.color.b, 0.0f};
  lines->startWidth = look.width;
  lines->endWidth = look.width * 0.5f;
}

void SpeedDust::onActivate() {
  RenderSystem* rs = RenderSystem::current();
  if (!rs || hook_) return;
  const Ref<SpeedDust> self(this);
  hook_ = rs->addBeforeDraw([self](Vector2 screenSize) {
    if (SpeedDust* dust = self.get()) dust->refresh(screenSize);
  });
}

void SpeedDust::onDeactivate() {
  if (!hook_) return;
  if (RenderSystem* rs = RenderSystem::current()) rs->removeBeforeDraw(hook_);
  hook_ = 0;
}

}  // namespace orb
