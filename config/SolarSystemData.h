#pragma once
// What one kind of solar system is made of: the candidate templates of its sun and planets, the
// orbit template and its materials, and the ranges its creation step draws from. A value record;
// the template and material references stay shared between copies.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct SolarSystemData {
  std::vector<Ref<GameObject>> suns;        // one is picked per system
  std::vector<Ref<GameObject>> planets;     // picked per planet, repeats allowed
  Ref<GameObject> orbit;                    // carries a LineRenderer; one copy per planet
  std::vector<MaterialRef> orbitMaterials;  // planet i's orbit uses entry i mod 3
  int scoreGived = 0;                       // points per smashed planet
  int minNumOfPlanets = 0;
  int maxNumOfPlanets = 0;  // excluded: the count is drawn in [min, max)
  float maxDst = 0.0f;      // orbit radius, world units before the system's own scale
  float minDst = 0.0f;
  float PlanetsMinScale = 0.0f;
  float PlanetsMaxScale = 0.0f;
  float SunMinScale = 0.0f;
  float SunMaxScale = 0.0f;
  float PlanetsMinTVelocity = 0.0f;  // orbital speed, degrees per second
  float PlanetsMaxTVelocity = 0.0f;
  float PlanetsMinRVelocity = 0.0f;  // spin, degrees per frame
  float PlanetsMaxRVelocity = 0.0f;
};

}  // namespace orb
