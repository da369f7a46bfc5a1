/*
 * Builds a swirl of particle emitters around the hole and drags one chosen object towards it.
 * Start copies the template ring by ring. AtraerObjeto later stores the target and raises the flag
 * that FixedUpdate tests on each step.
 */
#include "bodies/BlackHole.h"

#include "engine/frame/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace orb {

void BlackHole::Start() {
  // P divides 360; below 1 there is no ring to build (and nothing to divide by).
  if (particlesOfSameColor < 1) return;
  // Integer division drops the remainder: 7 emitters give 51 degrees, so the last sits at 306 and
  // the closing gap is 54.
  angleIncremment = static_cast<float>(360 / particlesOfSameColor);
  const GameObject* emitter = particleObject.get();
  if (!emitter) return;
  Scene& scene = gameObject().scene();
  const Quaternion emitterRotation = emitter->transform().localRotation();
  float radius = minRadius;
  float size = minSize;
  for (const MaterialRef& color : colors) {
    float angle = 0.0f;
    for (int i = 0; i < particlesOfSameColor; ++i) {
      GameObject& copy = scene.instantiate(*emitter, Vector3(0.0f), emitterRotation, gameObject(),
                                           Attach::KeepLocal);
      if (Renderer* renderer = copy.get<Renderer>()) renderer->setMaterial(color);
      if (ParticleSystem* ps = copy.get<ParticleSystem>()) {
        ps->main.startSize = size;
        // The copies share one position and rotation, so only the shape's turn separates the
        // emitters of a ring.
        ps->shape.rotation = Vector3(0.0f, 0.0f, angle);
        ps->shape.radius = radius;
      }
      angle = angle + angleIncremment;
    }
    radius = radius + radiusIncrement;
    size = size + sizeIncrement;
  }
}

void BlackHole::FixedUpdate() {
  if (!atrayendoObjeto) return;
  // The pulled object lives until the scene reloads; once gone there is nothing to pull.
  GameObject* pulled = metheor.get();
  if (!pulled) return;
  direction = transform().position() - pulled->transform().position();
  const float step = Engine::current().time.fixedDeltaTime;
  // With a constant of 3 and a step of 0.02, an offset of 10 shrinks by 0.6 to 9.4.
  pulled->transform().translate(direction * gravityConstant * step, Space::World);
}

void BlackHole::AtraerObjeto(Transform& transform) {
  atrayendoObjeto = true;
  metheor = transform.gameObject().ref();
}

}  // namespace orb
