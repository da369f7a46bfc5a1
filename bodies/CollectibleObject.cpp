#include "bodies/CollectibleObject.h"

#include "bodies/BreakUp.h"
#include "bodies/TurnLanes.h"

#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"

namespace orb {

namespace {
const Vector3 kShrink{0.2f};
constexpr float kShrinkInterval = 0.05f;
constexpr float kWholeBreakUpSeconds = 0.5f;
}  // namespace

void CollectibleObject::Start() {
  // A collectible with fewer children keeps the missing references unset.
  if (gameObject().childCount() < 1) return;
  objectInstanced = gameObject().child(0).ref();
  if (gameObject().childCount() < 2) return;
  particles = gameObject().child(1).ref();
}

void CollectibleObject::Update() {
  if (Engine::current().time.timeScale == 0.0f) return;
  GameObject* m = objectInstanced.get();
  if (!m) return;
  // Transform::rotate in world space: the local rotation that puts the turned world rotation
  // under the parent, with the products four lanes at a time.
  Transform& t = m->transform();
  const Quaternion& turn = turn_.euler(Vector3(rotVelocityX, rotVelocityY, 0.0f));
  const Quaternion world = lanesProduct(turn, t.rotation());
  if (const Transform* parent = t.parent()) {
    t.setLocalRotation(lanesProduct(glm::inverse(parent->rotation()), world));
  } else {
    t.setLocalRotation(world);
  }
}

Routine CollectibleObject::DestruirObjeto(Ref<GameObject> objeto) {
  co_await BreakUp::ShrinkAway(objeto, kShrink, kShrinkInterval, BreakUp::End::AfterTheWait);
}

Routine CollectibleObject::DestruirObjetos() {
  startRoutine(DestruirObjeto(objectInstanced));
  startRoutine(DestruirObjeto(particles));
  co_await seconds(kWholeBreakUpSeconds);
  gameObject().scene().destroy(gameObject());
}

}  // namespace orb
