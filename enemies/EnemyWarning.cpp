#include "enemies/EnemyWarning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemies/Enemy.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderSystem.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {

constexpr const char* kKillTag = "MeteorEnemy";
// Proportions of the marker, in marker sizes.
constexpr float kInset = 0.45f;  // the tip's distance from the screen's edge
constexpr float kArrowLength = 0.6f;
constexpr float kArrowHalfWidth = 0.3f;
constexpr float kShaftLength = 0.3f;
constexpr float kShaftHalfWidth = 0.1f;
constexpr float kBadgeGap = 0.9f;     // from the arrow head's base to the badge's centre
constexpr float kBadgeRadius = 0.5f;  // centre to corner of the warning triangle
constexpr float kOutline = 0.09f;
constexpr float kRim = 0.14f;  // of the triangle, centre to corner
constexpr float kPulseHz = 2.5f;

void triangle(OverlayDrawList& list, Vector2 a, Vector2 b, Vector2 c, const Color& color) {
  const Vector2 corners[4] = {a, b, c, c};
  const Vector2 uvs[4] = {};
  list.addQuad(corners, uvs, color);
}

// A bar from `from` to `to`, `half` wide on each side.
void bar(OverlayDrawList& list, Vector2 from, Vector2 to, float half, const Color& color) {
  const Vector2 d = glm::normalize(to - from);
  const Vector2 n(-d.y * half, d.x * half);
  const Vector2 corners[4] = {from - n, from + n, to + n, to - n};
  const Vector2 uvs[4] = {};
  list.addQuad(corners, uvs, color);
}

void box(OverlayDrawList& list, Vector2 centre, Vector2 half, const Color& color) {
  list.addRect({centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}, color);
}

// An upright triangle of circumradius r around `c`.
void upright(OverlayDrawList& list, Vector2 c, float r, const Color& color) {
  const float h = r * 0.8660254f;  // sin 60
  triangle(list, {c.x - h, c.y - r * 0.5f}, {c.x + h, c.y - r * 0.5f}, {c.x, c.y + r}, color);
}

}  // namespace

EnemyWarning::EnemyWarning(const EnemyWarning& other)
    : Behaviour(other),
      spawner(other.spawner),
      playerScript(other.playerScript),
      gameCamera(other.gameCamera),
      markerSize(other.markerSize),
      topClearance(other.topClearance),
      color(other.color),
      insideColor(other.insideColor),
      markColor(other.markColor) {}

void EnemyWarning::Awake() {
  RenderSystem* rs = RenderSystem::current();
  if (!rs || overlay_) return;
  const Ref<EnemyWarning> self(this);
  overlay_ = rs->addOverlay(kOverlayOrder, [self](OverlayDrawList& list, Vector2 screen) {
    if (const EnemyWarning* w = self.get()) w->draw(list, screen);
  });
}

void EnemyWarning::onDestroy() {
  if (!overlay_) return;
  if (RenderSystem* rs = RenderSystem::current()) rs->removeOverlay(overlay_);
  overlay_ = 0;
}

std::optional<EnemyWarning::Placement> EnemyWarning::place(const CameraView& view,
                                                           const Vector3& enemy,
                                                           const Vector3& velocity,
                                                           const Vector3& player, float inset,
                                                           float topInset) {
  if (!(glm::dot(velocity, player - enemy) > 0.0f)) return std::nullopt;
  const Vector3 p = view.worldToScreenPoint(enemy);
  const Vector2 size = view.screenSize;
  const bool onScreen = p.z > 0.0f && p.x >= 0.0f && p.x <= size.x && p.y >= 0.0f && p.y <= size.y;
  if (onScreen) return std::nullopt;
  const Vector2 middle = size * 0.5f;
  Vector2 d = Vector2(p.x, p.y) - middle;
  if (p.z < 0.0f) d = -d;  // behind the camera the projection mirrors
  const float length = glm::length(d);
  if (length < 1e-4f) return std::nullopt;
  d /= length;
  // Along d from the middle to the border of the inset rectangle, whose top edge also stays
  // clear of the band kept for the HUD.
  const Vector2 half = glm::max(middle - Vector2(inset), Vector2(0.0f));
  const float up = std::max(half.y - topInset, 0.0f);
  float t = std::numeric_limits<float>::max();
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, (d.y > 0.0f ? up : half.y) / std::fabs(d.y));
  return Placement{middle + d * t, d};
}

std::optional<Vector3> EnemyWarning::threatPosition() const {
  const Enemy* e = spawner.get();
  const GameObject* root = e ? e->currentEnemy().get() : nullptr;
  if (!root) return std::nullopt;
  if (!e->currentKind() || !e->currentKind()->multipleObjects) {
    if (!root->compareTag(kKillTag)) return std::nullopt;
    return root->transform().position();
  }
  Vector3 sum(0.0f);
  int count = 0;
  for (const GameObject* member : root->children()) {
    if (!member->compareTag(kKillTag)) continue;
    sum += member->transform().position();
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

std::optional<EnemyWarning::Placement> EnemyWarning::current(const Vector2& screenSize) const {
  if (!isActiveAndEnabled()) return std::nullopt;
  const PlayerMove* player = playerScript.get();
  if (!player || !player->alive) return std::nullopt;
  const Enemy* e = spawner.get();
  if (!e || !e->isActiveAndEnabled()) return std::nullopt;
  const std::optional<Vector3> at = threatPosition();
  if (!at) return std::nullopt;
  const Camera* camera = gameCamera ? gameCamera.get() : Camera::main();
  if (!camera) return std::nullopt;
  const float s = markerSize * std::min(screenSize.x, screenSize.y);
  return place(camera->view(screenSize), *at, e->currentVelocity(), player->transform().position(),
               s * kInset, topClearance * screenSize.y);
}

void EnemyWarning::draw(OverlayDrawList& list, Vector2 screenSize) const {
  const std::optional<Placement> p = current(screenSize);
  if (!p) return;
  // It beats in size only, as the danger mark does: fading it would take it under its contrast.
  const double now = Engine::current().time.unscaledTime;
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(now * kPulseHz * 6.2831853));
  const float s = markerSize * std::min(screenSize.x, screenSize.y) * (1.0f + 0.1f * pulse);
  const Vector2 d = p->direction;
  const Vector2 side(-d.y, d.x);
  // A pale edge, so the arrow stands out on bright bodies as well as on the dark field.
  const Color edge{0.5f + 0.5f * color.r, 0.5f + 0.5f * color.g, 0.5f + 0.5f * color.b, color.a};

  // The arrow head, outlined, its tip on the enemy's line.
  const Vector2 tip = p->tip;
  const Vector2 base = tip - d * (s * kArrowLength);
  const float o = s * kOutline;
  const Vector2 tail = base - d * (s * kShaftLength);
  bar(list, tail - d * o, base, s * kShaftHalfWidth + o, edge);
  triangle(list, tip + d * (o * 2.0f), base - d * o + side * (s * kArrowHalfWidth + o * 1.6f),
           base - d * o - side * (s * kArrowHalfWidth + o * 1.6f), edge);
  bar(list, tail, base, s * kShaftHalfWidth, color);
  triangle(list, tip, base + side * (s * kArrowHalfWidth), base - side * (s * kArrowHalfWidth),
           color);

  // The warning triangle behind it, upright whatever the direction: a hot rim round a dark
  // inside with the white "!" on it, like the mark on the killers themselves.
  const Vector2 badge = base - d * (s * kBadgeGap);
  upright(list, badge, s * (kBadgeRadius + kOutline * 2.0f), edge);
  upright(list, badge, s * kBadgeRadius, color);
  upright(list, badge, s * (kBadgeRadius - kRim), insideColor);
  box(list, badge + Vector2(0.0f, s * 0.09f), Vector2(s * 0.045f, s * 0.11f), markColor);
  box(list, badge - Vector2(0.0f, s * 0.1f), Vector2(s * 0.045f, s * 0.045f), markColor);
}

}  // namespace orb
