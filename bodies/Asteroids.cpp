/*
 * Fills a field with copies of randomly picked models and supplies the routine that shrinks one
 * away. Start draws the count, then the shared material, then a model, placement and scale for
 * each slot. The resulting list holds Refs, so an entry has to be resolved before use.
 */
#include "bodies/Asteroids.h"

#include "bodies/BreakUp.h"

#include "bodies/BodyDraws.h"
#include "engine/core/Rng.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace orb {

namespace {
const Vector3 kShrink{0.1f};
constexpr float kShrinkInterval = 0.1f;
}  // namespace

void Asteroids::Start() {
  if (!asteroidsConfiguration) return;
  const AsteroidsConfiguration& c = *asteroidsConfiguration;
  const int count = Random::range(c.minNumOfAsteroids, c.maxNumOfAsteroids);
  if (count < 0) return;
  // The list gets its full length before the checks below, so an early return or a missing
  // template leaves empty Refs in it.
  asteroids.assign(static_cast<size_t>(count), Ref<GameObject>{});
  const int k = Random::range(0, static_cast<int>(c.materials.size()));
  if (c.materials.empty() || count == 0 || c.asteroidsModels.empty()) return;
  const MaterialRef& material = c.materials[static_cast<size_t>(k)];

  Scene& scene = gameObject().scene();
  for (size_t index = 0; index < asteroids.size(); ++index) {
    const int i = Random::range(0, static_cast<int>(c.asteroidsModels.size()));
    const BodyDraws::RingPlacement ring = BodyDraws::ringPlacement(c.minDst, c.maxDst);
    GameObject* model = c.asteroidsModels[static_cast<size_t>(i)].get();
    if (!model) continue;  // a template that went away: that entry stays empty
    GameObject& copy =
        scene.instantiate(*model, ring.position, ring.rotation, gameObject(), Attach::KeepLocal);
    asteroids[index] = copy.ref();
    copy.transform().setLocalScale(BodyDraws::scaleRule(c.AsteroidsMinScale, c.AsteroidsMaxScale));
    if (Renderer* renderer = copy.get<Renderer>()) renderer->setMaterial(material);
  }
}

Routine Asteroids::DestruirAsteroide(Ref<GameObject> asteroid) {
  // From an x scale of 0.25 the steps give 0.15, 0.05 and -0.05, and the third ends the shrinking.
  co_await BreakUp::ShrinkAway(asteroid, kShrink, kShrinkInterval, BreakUp::End::AfterTheWait);
}

}  // namespace orb
