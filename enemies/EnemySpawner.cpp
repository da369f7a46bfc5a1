#include "enemies/EnemySpawner.h"

#include <cmath>

#include "bodies/BodyDraws.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace orb {

namespace {
const Vector3 kUp{0.0f, 1.0f, 0.0f};
const Vector3 kShrink{EnemySpawner::kShrinkStep};
// A single enemy's starting turn: tilt steps about x in [-3, 3), turn steps about y in [0, 36).
constexpr int kTiltSteps = 3;
constexpr int kTurnSteps = 36;
constexpr int kArcSteps = 7;  // spawn angle steps in [-7, 7)

size_t draw(size_t count) {
  return static_cast<size_t>(Random::range(0, static_cast<int>(count)));
}
}  // namespace

void EnemySpawner::FixedUpdate() {
  if (!objConf) return;
  Rigidbody* body = rb.get();
  GameObject* root = objectInstanced.get();
  if (!body || !root) return;
  const float dt = Engine::current().time.fixedDeltaTime;
  const Quaternion spin = angleAxis(static_cast<float>(objConf->rotationVelocity) * dt, kUp);
  if (!objConf->multipleObjects) {
    moveAndSpin(*body, root->transform().position(), spin);
    return;
  }
  // Members keep their places in the formation; the root stays where it was created.
  for (GameObject* member : root->children()) {
    if (Rigidbody* r = member->get<Rigidbody>())
      moveAndSpin(*r, member->transform().position(), spin);
  }
}

void EnemySpawner::moveAndSpin(Rigidbody& body, const Vector3& from, const Quaternion& spin) const {
  const float dt = Engine::current().time.fixedDeltaTime;
  body.movePosition(from + moveDirection * dt);
  body.moveRotation(body.rotation() * spin);  // about the body's own axes
}

Vector3 EnemySpawner::RandomCircle(Vector3 c, float radius) {
  const int k = Random::range(-kArcSteps, kArcSteps);
  const float theta = (spawnHeading() + 10.0f * static_cast<float>(k)) * kDeg2Rad;
  return Vector3(c.x + radius * std::sin(theta), c.y, c.z + radius * std::cos(theta));
}

void EnemySpawner::InstanceSingleObject() {
  objectInstanced.reset();
  const EnemyConfiguration& c = *objConf;
  if (c.models.empty()) return;
  const GameObject* model = c.models[draw(c.models.size())].get();
  const int tilt = Random::range(-kTiltSteps, kTiltSteps);
  const int turn = Random::range(0, kTurnSteps);
  center = aimFor();
  const Vector3 p = RandomCircle(center, Random::range(minRange, maxRange));
  if (!model) return;
  // Started turned, so each rock spins about its own slant and no two look alike.
  const Quaternion rotation =
      euler(10.0f * static_cast<float>(tilt), 10.0f * static_cast<float>(turn), c.zRotation);
  GameObject& copy =
      gameObject().scene().instantiate(*model, p, rotation, gameObject(), Attach::KeepLocal);
  objectInstanced = copy.ref();
  if (c.randomScale) copy.transform().setLocalScale(BodyDraws::scaleRule(c.minScale, c.maxScale));
}

void EnemySpawner::InstanceMultipleObjects() {
  objectInstanced.reset();
  const EnemyConfiguration& c = *objConf;
  center = aimFor();
  const Vector3 p = RandomCircle(center, Random::range(minRange, maxRange));
  const GameObject* parent = c.multipleObjectsParent.get();
  if (!parent) return;
  Scene& scene = gameObject().scene();
  GameObject& root = scene.instantiate(*parent, p, kIdentity, gameObject(), Attach::KeepLocal);
  objectInstanced = root.ref();
  const int n = Random::range(c.minNumOfObjects, c.maxNumOfObjects);
  if (n <= 0) return;  // an empty group: its break-up just removes the root
  if (c.objectsModels.empty()) {
    // Members without models: the loader refuses such a kind, so this is a kind built in code.
    scene.destroy(root);
    objectInstanced.reset();
    return;
  }
  for (int k = 0; k < n; ++k) {
    const GameObject* model = c.objectsModels[draw(c.objectsModels.size())].get();
    const BodyDraws::RingPlacement ring = BodyDraws::ringPlacement(c.minDst, c.maxDst);
    if (!model) continue;
    GameObject& member =
        scene.instantiate(*model, ring.position, ring.rotation, root, Attach::KeepLocal);
    if (c.randomScale) {
      member.transform().setLocalScale(BodyDraws::scaleRule(c.minScale, c.maxScale));
    }
  }
}

bool EnemySpawner::createEnemy() {
  rb.reset();
  if (objConfList.empty()) return false;
  objConf = objConfList[draw(objConfList.size())];
  if (!objConf) return false;
  if (objConf->multipleObjects) {
    InstanceMultipleObjects();
  } else {
    InstanceSingleObject();
  }
  GameObject* root = objectInstanced.get();
  if (!root) return false;
  rb = root->get<Rigidbody>();
  return true;
}

void EnemySpawner::headFor(float speed) {
  moveDirection = Vector3(0.0f);
  const GameObject* root = objectInstanced.get();
  if (!root) return;
  const Vector3 to = center - root->transform().position();
  const float distance = glm::length(to);
  if (distance < kSamePoint) return;
  moveDirection = to / distance * speed;
}

void EnemySpawner::breakUpCurrent() {
  if (!objConf) return;
  startRoutine(objConf->multipleObjects
                   ? DestroyMultipleObjects(objectInstanced, objConf->timeBetwenChange)
                   : DestroySingleObject(objectInstanced, objConf->timeBetwenChange));
}

Routine EnemySpawner::DestroySingleObject(Ref<GameObject> objeto, float timeBetwenChange) {
  // One frame more as it was: a contact in that frame still kills.
  co_await nextFrame();
  if (GameObject* o = objeto.get()) o->setTag("Untagged");
  while (GameObject* o = objeto.get()) {
    Transform& t = o->transform();
    if (!(t.localScale().x > 0.0f)) co_return;
    t.setLocalScale(t.localScale() - kShrink);
    if (t.localScale().x <= 0.0f) {
      t.setLocalScale(Vector3(0.0f));
      o->scene().destroy(*o);
      co_return;
    }
    co_await seconds(timeBetwenChange);
  }
}

Routine EnemySpawner::DestroyMultipleObjects(Ref<GameObject> objeto, float timeBetwenChange) {
  co_await nextFrame();
  if (GameObject* g = objeto.get()) {
    for (GameObject* member : g->children())
      member->setTag("Untagged");
  }
  while (GameObject* g = objeto.get()) {
    if (g->childCount() == 0) {
      g->scene().destroy(*g);  // nothing to shrink: the root goes at once
      co_return;
    }
    if (!(g->child(0).transform().localScale().x > 0.0f)) co_return;
    // The smallest member decides: the group goes at the step its first member reaches zero.
    for (GameObject* member : g->children()) {
      Transform& t = member->transform();
      t.setLocalScale(t.localScale() - kShrink);
      if (t.localScale().x <= 0.0f) {
        t.setLocalScale(Vector3(0.0f));
        g->scene().destroy(*g);
        co_return;
      }
    }
    co_await seconds(timeBetwenChange);
  }
}

}  // namespace orb
