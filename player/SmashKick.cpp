#include "player/SmashKick.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {
constexpr float kE = 2.71828183f;
}  // namespace

void SmashKick::Start() {
  seenScore_ = PlayerMove::score;  // points from before this scene are no smash
}

void SmashKick::LateUpdate() {
  if (PlayerMove::score > seenScore_) kick();
  seenScore_ = PlayerMove::score;  // a new level starts again from 0
  settle(Engine::current().time.unscaledDeltaTime);
  if (Camera* camera = gameObject().get<Camera>()) {
    camera->drawOffset = transform().rotation() * Vector3(0.0f, x_, 0.0f);
  }
}

float SmashKick::rate() const {
  return 1.0f / std::max(kickTime, 1e-3f);
}

void SmashKick::kick(float strength) {
  // x(t) = v0 t e^(-w t) peaks at t = 1 / w with v0 / (w e): this v0 peaks at kickDistance.
  const float perKick = kickDistance * rate() * kE;
  const float most = kickMax * rate() * kE;
  v_ = std::clamp(v_ + perKick * strength, -most, most);
}

void SmashKick::settle(float seconds) {
  if (seconds <= 0.0f) return;
  // The exact step of x'' = -w^2 x - 2 w x', so the jolt is the same at any frame rate.
  const float w = rate();
  const float decay = std::exp(-w * seconds);
  const float c = v_ + w * x_;
  const float x = (x_ + c * seconds) * decay;
  v_ = (v_ - w * c * seconds) * decay;
  x_ = std::clamp(x, -kickMax, kickMax);
}

}  // namespace orb
