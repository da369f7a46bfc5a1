// The meteor's effects and endings. Waits are in seconds of scaled time. moveSpeed is shared:
// every running impulse, boost and freeze adds and subtracts its own steps on the current value,
// and the ends set it back to originalSpeed; no routine stops another.
//
// Endings happen once: after Die, DieWithoutFracture or Teleport a later ending does nothing,
// and a freeze that ends afterwards does not bring the meteor, its particles or its fire back to
// life.
// Without that a frozen meteor swallowed by a black hole came alive again, and a second ending
// started a second loss routine whose flip of the loss menu hid it, leaving a stopped game with
// no screen.
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/GameEvents.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {

constexpr int kRampSteps = 10;             // speed steps up, and as many down
constexpr float kExplosionHeight = 1.0f;   // explosions sit above the game plane
constexpr float kExplosionSeconds = 0.5f;  // collidingSatellite holds this long
constexpr float kFreezeSeconds = 1.7f;
constexpr float kRemainsShrinkStep = 0.16f;  // per step of the two shrinking routines
constexpr float kRemainsShrinkSeconds = 0.1f;

void setActive(const std::array<Ref<GameObject>, 3>& objects, bool active) {
  for (const Ref<GameObject>& o : objects) {
    if (GameObject* g = o.get()) g->setActive(active);
  }
}

}  // namespace

Routine PlayerMove::DarImpulso(float addedVelocity) {
  receivingImpulse = true;
  const float t = impulseTime / 20.0f;
  const float v = addedVelocity / 10.0f;
  for (int i = 0; i < kRampSteps; ++i) {
    moveSpeed += v;
    co_await seconds(t);
  }
  for (int i = 0; i < kRampSteps; ++i) {
    moveSpeed -= v;
    co_await seconds(t);
  }
  if (!withSpeedBoost) moveSpeed = originalSpeed;
  receivingImpulse = false;
}

Routine PlayerMove::DarVelocidad() {
  withSpeedBoost = true;
  const float t = transicionTime / 20.0f;
  const float v = velocityBoost / 10.0f;
  for (int i = 0; i < kRampSteps; ++i) {
    moveSpeed += v;
    co_await seconds(t);
  }
  co_await seconds(boostTime);
  for (int i = 0; i < kRampSteps; ++i) {
    moveSpeed -= v;
    co_await seconds(t);
  }
  moveSpeed = originalSpeed;
  withSpeedBoost = false;
}

Routine PlayerMove::MostrarExplosion() {
  collidingSatellite = true;
  if (expConf && expConf->explosionParticles && !expConf->colors.empty()) {
    const GameObject& effect = *expConf->explosionParticles;
    GameObject& copy = gameObject().scene().instantiate(
        effect, Vector3(0.0f), effect.transform().localRotation(), gameObject(), Attach::KeepLocal);
    Transform& t = copy.transform();
    t.translate(transform().forward() * expConf->explosionOffset, Space::World);
    Vector3 at = t.position();
    at.y = kExplosionHeight;
    t.setPosition(at);
    const int k = Random::range(0, static_cast<int>(expConf->colors.size()));
    if (auto* r = copy.get<Renderer>()) r->setColor(expConf->colors[static_cast<size_t>(k)]);
  }
  co_await seconds(kExplosionSeconds);
  collidingSatellite = false;
}

Routine PlayerMove::Congelarse() {
  moveSpeed = 0.0f;
  isFreezed = true;
  alive = false;
  setActive(meteorParticles, false);
  Renderer* look = meteoriteModel ? meteoriteModel->get<Renderer>() : nullptr;
  const Ref<Renderer> material(look);
  const Color before = look ? look->getColor("_BaseColor") : Color{};
  if (look) look->setColor("_BaseColor", congeledColor);
  GameEvents::raise("freeze");
  co_await seconds(kFreezeSeconds);
  moveSpeed = originalSpeed;
  if (!ended_) {
    alive = true;
    setActive(meteorParticles, true);
  }
  isFreezed = false;
  GameEvents::raise("unfreeze");
  playSound("unfreeze");
  // An ended meteor burns no more: its fire was stopped at the ending and stays stopped.
  if (!ended_) playSound("fire");
  if (Renderer* r = material.get()) r->setColor("_BaseColor", before);
}

void PlayerMove::Die() {
  if (ended_) return;
  ended_ = true;
  Scene& scene = gameObject().scene();
  if (Rigidbody* body = rb.get()) scene.destroy(*body);
  stopSound("fire");
  playSound("hit");
  alive = false;
  explode();
  startLoss();
  if (GameObject* elements = metheorElements.get()) elements->setActive(false);
  const GameObject* model = meteoriteModel.get();
  const GameObject* fracture = meteoriteModelFract.get();
  if (model && fracture) {
    GameObject& pieces =
        scene.instantiate(*fracture, model->transform().position(), model->transform().rotation());
    startRoutine(DestroyMetheor(pieces.ref()));
  }
}

void PlayerMove::DieWithoutFracture() {
  if (ended_) return;
  ended_ = true;
  swallowed_ = true;
  if (Rigidbody* body = rb.get()) gameObject().scene().destroy(*body);
  stopSound("fire");
  alive = false;
  explode();
  startLoss();
  startRoutine(DestroyCompleteMetheor(meteoriteModel));
}

void PlayerMove::Teleport() {
  if (ended_) return;
  ended_ = true;
  alive = false;
  explode();
  if (GeneralGameControl* control = gameControl.get()) startRoutine(control->PassLevel());
  startRoutine(DestroyCompleteMetheor(meteoriteModel));
}

void PlayerMove::startLoss() {
  if (GeneralGameControl* control = gameControl.get()) startRoutine(control->OnLost());
}

Routine PlayerMove::DestroyMetheor(Ref<GameObject> metheor) {
  const Vector3 d(kRemainsShrinkStep);
  while (GameObject* pieces = metheor.get()) {
    if (pieces->childCount() == 0 || !(pieces->child(0).transform().localScale().x > 0.0f)) {
      co_return;
    }
    for (GameObject* piece : pieces->children()) {
      Transform& t = piece->transform();
      t.setLocalScale(t.localScale() - d);
      // The first piece to vanish takes the whole copy with it.
      if (t.localScale().x <= 0.0f) {
        t.setLocalScale(Vector3(0.0f));
        pieces->scene().destroy(*pieces);
        co_return;
      }
    }
    co_await seconds(kRemainsShrinkSeconds);
  }
}

Routine PlayerMove::DestroyCompleteMetheor(Ref<GameObject> metheor) {
  const Vector3 d(kRemainsShrinkStep);
  setActive(meteorParticles, false);
  while (GameObject* model = metheor.get()) {
    Transform& t = model->transform();
    if (!(t.localScale().x > 0.0f)) break;
    Vector3 s = t.localScale() - d;
    if (s.x <= 0.0f) s = Vector3(0.0f);
    t.setLocalScale(s);
    co_await seconds(kRemainsShrinkSeconds);
  }
  // The model stays where it is, at zero scale.
}

}  // namespace orb
