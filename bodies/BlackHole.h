#pragma once
// Black holes and teleporters. The creation step builds the swirl: one ring of
// `particlesOfSameColor` emitters per entry of `colors`, every emitter at the hole's centre, the
// emitters of a ring turned about the hole's z axis by 0, d, 2d, ... with d = 360 / P in whole
// degrees, the emission radius and particle size stepped from ring to ring. Once AtraerObjeto has
// named an object, every physics step moves it by (hole - object) * gravityConstant * step length:
// a translation, not a force, that removes the fraction g * dt of the remaining offset. It never
// stops pulling.
//
// The behaviour sits on the object with the collider and the tag ("BlackHole" or "Teleporter").
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class BlackHole : public Behaviour {
  ORB_COMPONENT(BlackHole)
 public:
  std::vector<MaterialRef> colors;  // one ring per entry, its particle material
  int particlesOfSameColor = 1;     // P, emitters per ring, at least 1
  Ref<GameObject> particleObject;   // emitter template: a particle system (its own renderer)
  float minRadius = 0.0f;           // emission radius of the first ring
  float radiusIncrement = 0.0f;
  float minSpeed = 0.0f;  // kept for the designers; the emitter template's speed is used
  float speedIncrement = 0.0f;
  float minSize = 0.0f;  // particle start size of the first ring
  float sizeIncrement = 0.0f;
  float gravityConstant = 0.0f;  // pull per second of game time

  void Start() override;
  void FixedUpdate() override;

  // From the next physics step on, pulls the object of `transform` (replacing any earlier one).
  void AtraerObjeto(Transform& transform);

  bool pulling() const { return atrayendoObjeto; }
  float angleStep() const { return angleIncremment; }
  const Vector3& lastDirection() const { return direction; }

 private:
  Vector3 direction{0.0f};
  float angleIncremment = 0.0f;
  bool atrayendoObjeto = false;
  Ref<GameObject> metheor;
};

}  // namespace orb
