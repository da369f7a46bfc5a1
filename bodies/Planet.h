#pragma once
// One live planet of a solar system.
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct Planet {
  Ref<GameObject> planet;        // the planet's root: complete model (child 0), fragments (child 1)
  float trasVelocity = 0.0f;     // orbital speed, degrees per second of scaled time, signed
  float rotVelocity = 0.0f;      // spin, degrees per frame, signed
  TurnMemo orbitTurn, spinTurn;  // this frame's turns, mostly the last frame's
};

}  // namespace orb
