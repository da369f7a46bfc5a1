#pragma once
// The configuration asset of a single body (satellite groups, astronauts, stars): the candidate
// models and materials, the scale range, the model's z angle, the score of a smashed part and the
// push it may get at creation.
#include <vector>

#include "config/UpdatableData.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct SingleAstroObjectConfiguration : UpdatableData {
  bool generateCollider = false;        // kept for the designers; no behaviour reads it
  std::vector<Ref<GameObject>> models;  // empty: the body's own object is the body
  std::vector<MaterialRef> materials;   // may be empty: the model keeps its own
  bool randomScale = true;              // kept for the designers; the scale is always drawn
  float minScale = 0.0f;
  float maxScale = 0.0f;
  float zRotation = 0.0f;  // degrees
  int scoreGived = 0;      // points per smashed part
  bool hasImpulse = false;
  float impulsePower = 0.0f;  // largest push per axis, as an impulse
};

}  // namespace orb
