#pragma once
// The configuration asset of an asteroid field: candidate models (each tagged "Asteroid" with a
// collider) and materials, the count and scale ranges and the ring the asteroids lie on.
#include <vector>

#include "config/UpdatableData.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct AsteroidsConfiguration : UpdatableData {
  std::vector<Ref<GameObject>> asteroidsModels;
  std::vector<MaterialRef> materials;  // one is chosen for the whole field
  int scoreGived = 0;                  // points per smashed asteroid
  float incremmentOfScale = 0.0f;      // kept for the designers; no behaviour reads it
  int minNumOfAsteroids = 0;
  int maxNumOfAsteroids = 0;  // excluded
  float AsteroidsMinScale = 0.0f;
  float AsteroidsMaxScale = 0.0f;
  float maxDst = 0.0f;  // distance from the field's centre, in the field's local units
  float minDst = 0.0f;
};

}  // namespace orb
