#include "player/CameraFollow.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"

namespace orb {

namespace {
constexpr float kPi = 3.14159265358979f;

// `a` in (-pi, pi].
float wrapAngle(float a) {
  a = std::remainder(a, 2.0f * kPi);
  return a <= -kPi ? a + 2.0f * kPi : a;
}
}  // namespace

void CameraFollow::Start() {
  yaw_ = targetYaw();  // a new scene starts already facing the flight
  place(0.0f);
}

void CameraFollow::LateUpdate() {
  place(Engine::current().time.deltaTime);
}

float CameraFollow::targetYaw() const {
  const GameObject* t = target.get();
  if (!turnWithHeading || !t) return 0.0f;
  const Vector3 f = t->transform().forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return yaw_;  // looking straight up or down: keep the view
  return std::atan2(f.x, f.z);
}

void CameraFollow::place(float dt) {
  // Exponential approach along the shorter way round; frame-rate independent.
  const float share = turnTime > 0.0f ? 1.0f - std::exp(-dt / turnTime) : 1.0f;
  yaw_ = wrapAngle(yaw_ + wrapAngle(targetYaw() - yaw_) * (dt > 0.0f ? share : 0.0f));
  transform().setRotation(angleAxis(glm::degrees(yaw_), Vector3(0, 1, 0)) *
                          euler(90.0f, 0.0f, 0.0f));
  const GameObject* t = target.get();
  if (!t) return;
  // Where the target is drawn: an Interpolated meteor glides between its steps, and so does the
  // view with it.
  const Vector3 p = Engine::current().interpolation.drawnPosition(t->transform());
  const Camera* camera = gameObject().get<Camera>();
  const float fov = camera ? camera->fieldOfView : 60.0f;
  // The screen's half height on the ground is height * tan(fov / 2); the target sits
  // `lookAhead` of the full height below the centre.
  const float ahead = 2.0f * lookAhead * height * std::tan(glm::radians(fov) * 0.5f);
  const Vector3 up(std::sin(yaw_), 0.0f, std::cos(yaw_));
  transform().setPosition(Vector3(p.x, p.y + height, p.z) + up * ahead);
}

}  // namespace orb
