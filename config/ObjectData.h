#pragma once
// One placement rule: which template is copied into the space field, in which score window, how
// far apart the copies are kept and how they shrink as the score grows. A value record: copying a
// rule copies every field, while the template reference stays shared.
#include <string>

#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct ObjectData {
  // How points are chosen. Population skips a rule with any other value.
  enum class GenerationMode : int { PDS = 0 };
  // What population does with the rule's points: Planet places nothing; the others copy the
  // template alike.
  enum class TypeOfStelarObject : int {
    Planet = 0,
    SolarSystem = 1,
    Asteroids = 2,
    SingleAstroObject = 3,
  };

  std::string nombre;  // "Star" marks the rule of the star field
  int minScoreToAppear = 0;
  int maxScoreToAppear = 0;  // also the base of the scale formula
  bool appearInfinitely = false;
  GenerationMode generationMode = GenerationMode::PDS;
  TypeOfStelarObject typeOfStelarObject = TypeOfStelarObject::Planet;
  Ref<GameObject> objectParent;  // the template copied at every point (not a parent)
  float radius = 0.0f;           // world units between two copies of this rule in one chunk
  float minRadius = 0.0f;
  int rejectionSamples = 0;  // candidates tried around a spawn point before giving it up
  float radiusIncremment = 0.0f;
  float radiusDecremment = 0.0f;
  bool scalable = false;
  float initialScale = 0.0f;  // uniform scale at score minScoreToAppear
  float offsetScoreForScale = 0.0f;
  float minScale = 0.0f;

  // Both ends inclusive; appearInfinitely lifts the upper end.
  bool inScoreWindow(int score) const {
    return minScoreToAppear <= score && (score <= maxScoreToAppear || appearInfinitely);
  }
};

}  // namespace orb
