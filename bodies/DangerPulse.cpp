/*
 * Turns accumulated frame time into a cosine swell of the scale recorded at Start, then cancels
 * the parent's rotation by writing an identity world rotation.
 */
#include "bodies/DangerPulse.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/RenderSystem.h"

namespace orb {

void DangerPulse::Start() {
  baseScale_ = transform().localScale();
  LateUpdate();
}

float DangerPulse::factorAt(float seconds) const {
  // At rate 2.2 the first peak comes after 1 / 4.4, about 0.23 s, giving 1.18 with the default
  // amplitude.
  const float beat = 0.5f - 0.5f * std::cos(6.2831855f * rate * seconds);
  return 1.0f + amplitude * beat;
}

void DangerPulse::LateUpdate() {
  seconds_ += Engine::current().time.deltaTime;
  if (!RenderSystem::drawsNow()) return;  // a beat nobody sees
  // Scaling from the recorded base keeps the beats from compounding.
  transform().setLocalScale(baseScale_ * factorAt(seconds_));
  Transform& t = transform();
  if (const Transform* parent = t.parent(); parent && lift != 0.0f)
    t.setPositionAndRotation(parent->position() + Vector3(0, lift * parent->lossyScale().y, 0),
                             Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  else
    t.setRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace orb
