#include "player/CameraFollow.h"

namespace orb {

void CameraFollow::Start() {
  transform().setRotation(euler(90.0f, 0.0f, 0.0f));
  LateUpdate();
}

void CameraFollow::LateUpdate() {
  if (const GameObject* t = target.get()) {
    const Vector3 p = t->transform().position();
    transform().setPosition({p.x, p.y + height, p.z});
  }
}

}  // namespace orb
