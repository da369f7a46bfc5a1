#include "bodies/SolarSystem.h"

#include <algorithm>

#include "bodies/BodyDraws.h"
#include "bodies/SceneObjectEx.h"
#include "bodies/TurnLanes.h"
#include "engine/core/Bits.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"

namespace orb {

namespace {
constexpr float kOrbitLineWidth = 0.2f;
constexpr float kFragmentShrinkStep = 0.1f;
constexpr float kFragmentShrinkInterval = 0.15f;
const Vector3 kUp{0.0f, 1.0f, 0.0f};

// A template index in [0, count); the draw is made even for an empty list so a broken asset
// cannot shift the draws of the bodies after it. Null when there is nothing to pick.
GameObject* pick(const std::vector<Ref<GameObject>>& candidates) {
  const int i = Random::range(0, static_cast<int>(candidates.size()));
  if (i < 0 || static_cast<size_t>(i) >= candidates.size()) return nullptr;
  return candidates[static_cast<size_t>(i)].get();
}
}  // namespace

void SolarSystem::Start() {
  if (!solarSystemConfiguration) return;
  const SolarSystemData& data = solarSystemConfiguration->solarSystemData;
  buildSun(data);
  const int count = Random::range(data.minNumOfPlanets, data.maxNumOfPlanets);
  planets.assign(static_cast<size_t>(std::max(count, 0)), Planet{});
  for (size_t i = 0; i < planets.size(); ++i)
    buildPlanet(data, i);
  // Planets whose template was missing (a broken asset) are left out rather than kept empty.
  std::erase_if(planets, [](const Planet& p) { return !p.planet; });
}

void SolarSystem::buildSun(const SolarSystemData& data) {
  GameObject* original = pick(data.suns);
  const float yaw = 10.0f * static_cast<float>(Random::range(0, 36));
  if (!original) return;
  GameObject& copy = gameObject().scene().instantiate(*original, Vector3(0.0f), euler(0, yaw, 0),
                                                      gameObject(), Attach::KeepLocal);
  copy.transform().setLocalScale(BodyDraws::scaleRule(data.SunMinScale, data.SunMaxScale));
  sun = copy.ref();
}

void SolarSystem::buildPlanet(const SolarSystemData& data, size_t index) {
  Scene& scene = gameObject().scene();
  GameObject* original = pick(data.planets);
  const BodyDraws::RingPlacement ring = BodyDraws::ringPlacement(data.minDst, data.maxDst);
  Planet& record = planets[index];
  if (original) {
    GameObject& copy =
        scene.instantiate(*original, ring.position, ring.rotation, gameObject(), Attach::KeepLocal);
    record.planet = copy.ref();
  }
  const Vector3 scale = BodyDraws::scaleRule(data.PlanetsMinScale, data.PlanetsMaxScale);
  if (GameObject* p = record.planet.get()) p->transform().setLocalScale(scale);

  record.trasVelocity = Random::range(data.PlanetsMinTVelocity, data.PlanetsMaxTVelocity);
  if (Random::value() > 0.5f) record.trasVelocity = -record.trasVelocity;
  record.rotVelocity = Random::range(data.PlanetsMinRVelocity, data.PlanetsMaxRVelocity);
  if (Random::value() > 0.5f) record.rotVelocity = -record.rotVelocity;

  if (GameObject* orbitTemplate = data.orbit.get()) {
    GameObject& orbit = scene.instantiate(*orbitTemplate, gameObject());
    const size_t m = index % 3;
    MaterialRef material = m < data.orbitMaterials.size() ? data.orbitMaterials[m] : nullptr;
    SceneObjectEx::DrawCircle(orbit, ring.distance, kOrbitLineWidth, material);
  }
}

void SolarSystem::Update() {
  const Time& time = Engine::current().time;
  if (time.timeScale == 0.0f) return;
  GameObject* sunObject = sun.get();
  if (sunObject) {  // Transform::rotate about its own axes
    Transform& t = sunObject->transform();
    t.setLocalRotation(
        lanesProduct(t.localRotation(), sunTurn_.euler(Vector3(0.0f, sunVelocityRotation, 0.0f))));
  }
  const float dt = time.deltaTime;
  const Vector3 scale = transform().lossyScale();
  if (scale.x == scale.y && scale.y == scale.z && sunObject &&
      sunObject->parent() == &gameObject()) {
    turnPlanetsInLocalFrame(sunObject->transform().localPosition(), dt);
    return;
  }
  // A root scaled unevenly shears its children; turn them in world space then.
  const Vector3 centre = sunObject ? sunObject->transform().position() : transform().position();
  for (const Planet& p : planets) {
    GameObject* planet = p.planet.get();
    if (!planet) continue;
    Transform& t = planet->transform();
    t.rotateAround(centre, kUp, p.trasVelocity * dt);
    t.rotate(kUp, p.rotVelocity, Space::World);
  }
}

// The same turns as rotateAround and a world-space rotate, done in the root's frame: under an
// evenly scaled root, a turn about the world vertical through the sun is a turn about the
// vertical seen from the root, through the sun's local position. Two writes per planet instead
// of five, and no world matrix to rebuild for them.
void SolarSystem::turnPlanetsInLocalFrame(const Vector3& sunLocal, float dt) {
  // The world vertical seen from the root, kept while the root's rotation stands bit for bit.
  const Quaternion root = transform().rotation();
  if (!axisKnown_ || !sameBits(root, axisRoot_)) {
    axisRoot_ = root;
    axis_ = glm::normalize(glm::inverse(root) * kUp);
    axisKnown_ = true;
  }
  const Vector3& axis = axis_;
  for (Planet& p : planets) {
    GameObject* planet = p.planet.get();
    if (!planet) continue;
    Transform& t = planet->transform();
    p.turns.update(p.trasVelocity * dt, p.rotVelocity, axis);
    t.setLocalPosition(sunLocal + lanesRotate(p.turns.orbit(), t.localPosition() - sunLocal));
    t.setLocalRotation(lanesProduct(p.turns.spinAfterOrbit(), t.localRotation()));
  }
}

void PlanetTurns::recompute(const unsigned (&key)[5], float orbitDegrees, float spinDegrees,
                            const Vector3& axis) {
  valid_ = true;
  std::copy(key, key + 5, key_);
  orbit_ = angleAxis(orbitDegrees, axis);
  spinAfterOrbit_ = angleAxis(spinDegrees, axis) * orbit_;
}

Routine SolarSystem::DestruirPlaneta(Ref<GameObject> GroupOfPlanets) {
  if (!GroupOfPlanets || GroupOfPlanets->childCount() < 2) co_return;
  const Ref<GameObject> fragments = GroupOfPlanets->child(1).ref();
  const Vector3 step(kFragmentShrinkStep);
  while (true) {
    GameObject* group = GroupOfPlanets.get();
    GameObject* pieces = fragments.get();
    if (!group || !pieces) co_return;  // its chunk went away meanwhile
    const bool shrinking =
        pieces->childCount() > 0 && pieces->child(0).transform().localScale().x > 0.0f;
    if (!shrinking) {
      BorrarPlaneta(*group);
      gameObject().scene().destroy(*group);
      co_return;
    }
    for (GameObject* piece : pieces->children())
      piece->transform().setLocalScale(piece->transform().localScale() - step);
    co_await seconds(kFragmentShrinkInterval);
  }
}

void SolarSystem::BorrarPlaneta(const GameObject& planet) {
  const Ref<GameObject> gone = planet.ref();
  std::erase_if(planets, [&](const Planet& p) { return p.planet == gone; });
}

}  // namespace orb
