#include "player/CameraFollow.h"

#include "engine/frame/Engine.h"

namespace orb {

void CameraFollow::Start() {
  transform().setRotation(euler(90.0f, 0.0f, 0.0f));
  LateUpdate();
}

void CameraFollow::LateUpdate() {
  if (const GameObject* t = target.get()) {
    // Where the target is drawn: an Interpolated meteor glides between its steps, and so does the
    // view with it.
    const Vector3 p = Engine::current().interpolation.drawnPosition(t->transform());
    transform().setPosition({p.x, p.y + height, p.z});
  }
}

}  // namespace orb
