#pragma once
// Settings of the meteor's explosion effect: what is copied, how far ahead of the meteor, and the
// colours one of which each explosion takes.
#include <vector>

#include "config/UpdatableData.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct ExplosionConfiguration : UpdatableData {
  Ref<GameObject> explosionParticles;  // template
  float explosionOffset = 0.0f;        // world units along the meteor's forward direction
  std::vector<Color> colors;           // at least one
};

}  // namespace orb
