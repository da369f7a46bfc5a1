/*
 * Draws specks of dust as streaks round the camera, longer and brighter as the meteor flies
 * faster. While the component is active, a hook calls refresh before a draw; that scatters the
 * pool if its size is out of date, finds the tile copies in sight, and hands the LineRenderer
 * point pairs with tints. Speed and heading are read from the meteor anew each time, so no motion
 * is stored. home_ and glow_ share one index per mote and are filled together.
 */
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

namespace {

// What a camera looking straight down sees: at a depth d below it, the rectangle of d * halfUp
// each way along the screen's up and d * halfAcross along its right, round the point under it.
struct Sight {
  Sight(const Camera& camera, Vector2 screen) : eye(camera.transform().position()) {
    const Quaternion q = camera.transform().rotation();
    across = q * Vector3(1, 0, 0);
    up = q * Vector3(0, 1, 0);
    halfUp = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    halfAcross = halfUp * screen.x / std::max(screen.y, 1.0f);
  }
  bool sees(const Vector3& p, float margin) const {
    const float d = eye.y - p.y;
    const Vector3 off = p - eye;
    return std::fabs(glm::dot(off, across)) <= d * halfAcross + margin &&
           std::fabs(glm::dot(off, up)) <= d * halfUp + margin;
  }
  // Calls fn(copy) for each copy of the tile's point `home` (the tile repeating every `tile` along
  // x and z) within `margin` of the sight.
  template <class Fn>
  void eachCopy(const Vector3& home, float tile, float margin, Fn&& fn) const {
    // The radius of a circle round the view rectangle at this depth, so the x and z walk covers it
    // however the camera is turned about the vertical; sees() then drops the corners.
    const float reach = (eye.y - home.y) * std::hypot(halfUp, halfAcross) + margin;
    if (!(reach > 0.0f)) return;  // not below the camera
    // First copy at or past the near edge: home.x 5, tile 40, eye.x 100 and reach 30 give
    // ceil(1.625) = 2, so x starts at 85 and then takes 125. The tile must be above zero or the
    // loops would not advance; refresh checks that.
    const float x0 = home.x + tile * std::ceil((eye.x - reach - home.x) / tile);
    const float z0 = home.z + tile * std::ceil((eye.z - reach - home.z) / tile);
    for (float x = x0; x <= eye.x + reach; x += tile) {
      for (float z = z0; z <= eye.z + reach; z += tile) {
        const Vector3 copy(x, home.y, z);
        if (sees(copy, margin)) fn(copy);
      }
    }
  }

  Vector3 eye, across, up;
  float halfUp = 0.0f, halfAcross = 0.0f;  // tangents of half the view's angles
};

}  // namespace

// Leaves hook_ at 0 and the pool empty: with a copied id, onActivate would return early and
// onDeactivate would remove the original's hook.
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
  glow_.resize(home_.size());
  const float depth = look.highest - look.lowest;
  for (size_t i = 0; i < home_.size(); ++i) {
    Vector3& h = home_[i];
    // Braces evaluate left to right, which keeps the draws in x, y, z order and so the layout
    // repeatable.
    h = {rng.range(0.0f, t), rng.range(look.lowest, look.highest), rng.range(0.0f, t)};
    // Deeper motes fade a little, as if the dust thinned the light.
    const float nearness = depth > 0.0f ? (h.y - look.lowest) / depth : 1.0f;
    // Squaring favours faint motes: u = 0.5 gives 0.4375, not 0.625.
    const float u = rng.value();
    glow_[i] = (0.25f + 0.75f * u * u) * (0.6f + 0.4f * nearness);
  }
}

void SpeedDust::refresh(Vector2 screenSize) {
  LineRenderer* lines = gameObject().get<LineRenderer>();
  const Camera* camera = gameObject().get<Camera>();
  if (!lines) return;
  std::vector<Vector3> points;
  std::vector<Color> tints;
  if (camera && look.tileSize > 0.0f) {
    if (home_.size() != static_cast<size_t>(std::max(look.count, 0))) scatter();
    // At speed 17 the defaults give 0.12 + 17 * 0.06 = 1.14. The length is also the sight margin,
    // so a streak whose head lies just outside still shows its tail.
    const float length = look.stillLength + apparentSpeed() * look.streakSeconds;
    const Sight sight(*camera, screenSize);
    const Vector3 tail = flightDirection() * length;
    for (size_t i = 0; i < home_.size(); ++i) {
      sight.eachCopy(home_[i], look.tileSize, length, [&](const Vector3& head) {
        points.push_back(head);
        points.push_back(head + tail);
        tints.insert(tints.end(), 2, Color{1.0f, 1.0f, 1.0f, glow_[i]});
      });
    }
  }
  // Runs even without a camera or tile, so empty lists replace the old streaks.
  lines->setPositions(std::move(points));
  lines->setPointTints(std::move(tints));
  shade(*lines);
}

void SpeedDust::shade(LineRenderer& lines) const {
  // At half of fullSpeed the default brightness is 0.35 + 0.65 * 0.5 = 0.675.
  const float level =
      look.fullSpeed > 0.0f ? std::clamp(apparentSpeed() / look.fullSpeed, 0.0f, 1.0f) : 1.0f;
  const float brightness = look.stillBrightness + (1.0f - look.stillBrightness) * level;
  lines.startColor = {look.color.r, look.color.g, look.color.b, look.color.a * brightness};
  lines.endColor = {look.color.r, look.color.g, look.color.b, 0.0f};
  lines.startWidth = look.width;
  lines.endWidth = look.width * 0.5f;
}

void SpeedDust::onActivate() {
  RenderSystem* rs = RenderSystem::current();
  if (!rs || hook_) return;
  // The hook keeps a Ref, not a bare this, and looks it up at each call.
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
