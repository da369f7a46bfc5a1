/*
 * Builds one body from its configuration at Start. With models to choose from, the random draws
 * run in the order model, tilt, turn, scale, then material and push where they apply. The break-up
 * routine swells a given part and hands it to BreakUp for the shrinking and destruction.
 */
#include "bodies/SingleAstroObject.h"

#include "bodies/BreakUp.h"

#include "bodies/BodyDraws.h"
#include "engine/core/Rng.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace orb {

namespace {
const Vector3 kShrink{0.4f};
const Vector3 kGrowth{0.1f};
constexpr int kGrowthSteps = 3;
constexpr float kGrowthInterval = 0.05f;
}  // namespace

void SingleAstroObject::Start() {
  if (!singleAstroObjectConfiguration) return;
  const SingleAstroObjectConfiguration& c = *singleAstroObjectConfiguration;
  if (c.models.empty()) {
    transform().setLocalScale(BodyDraws::scaleRule(c.minScale, c.maxScale));
    if (Rigidbody* body = gameObject().get<Rigidbody>()) push(*body);
    return;
  }
  const int i = Random::range(0, static_cast<int>(c.models.size()));
  // The upper bound is excluded, so the tilt runs from -30 to 20 degrees and the turn from 0 to
  // 350.
  const int tilt = Random::range(-3, 3);
  const int turn = Random::range(0, 36);
  const Quaternion rotation =
      euler(10.0f * static_cast<float>(tilt), 10.0f * static_cast<float>(turn), c.zRotation);
  GameObject* model = c.models[static_cast<size_t>(i)].get();
  if (!model) return;  // a template that went away: a design error, nothing to build
  GameObject& copy = gameObject().scene().instantiate(*model, Vector3(0.0f), rotation, gameObject(),
                                                      Attach::KeepLocal);
  objectInstanced = copy.ref();
  copy.transform().setLocalScale(BodyDraws::scaleRule(c.minScale, c.maxScale));
  if (!c.materials.empty()) {
    // Drawn before the renderer is looked for, so a model without one uses up the same draw.
    const int j = Random::range(0, static_cast<int>(c.materials.size()));
    // A group has no renderer of its own; its parts keep their materials.
    if (Renderer* renderer = copy.get<Renderer>()) {
      renderer->setMaterial(c.materials[static_cast<size_t>(j)]);
    }
  }
  if (c.hasImpulse) {
    if (Rigidbody* body = copy.get<Rigidbody>()) push(*body);
  }
}

void SingleAstroObject::push(Rigidbody& body) const {
  // Named draws keep x before z. The direction is not normalised, so the strength varies from 0 to
  // about 1.41 times impulsePower.
  const float u = Random::range(-1.0f, 1.0f);
  const float w = Random::range(-1.0f, 1.0f);
  body.addForce(Vector3(u, 0.0f, w) * singleAstroObjectConfiguration->impulsePower,
                ForceMode::Impulse);
}

Routine SingleAstroObject::DestruirObjeto(Ref<GameObject> objeto, float timeBetwenChange) {
  co_await nextFrame();
  for (int i = 0; i < kGrowthSteps; ++i) {
    if (GameObject* o = objeto.get()) {
      o->transform().setLocalScale(o->transform().localScale() + kGrowth);
    }
    co_await seconds(kGrowthInterval);
  }
  // A part that began at scale 1.0 has grown to 1.3 by now; it then goes 0.9, 0.5, 0.1 and is
  // destroyed on the fourth step.
  co_await BreakUp::ShrinkAway(objeto, kShrink, timeBetwenChange, BreakUp::End::AtOnce);
}

}  // namespace orb
