#pragma once
// The configuration asset of one enemy kind: a single model (one of `models`) or a loose group
// (a copy of `multipleObjectsParent` with members drawn from `objectsModels` on a ring), with
// its scale range, lifetime, break-up pace, speed and spin. Every single model and every member
// carries a kinematic rigid body, a collider and the tag "MeteorEnemy"; a group's root carries a
// rigid body too, since the spawner reads it to know that an enemy is there to move.
#include <vector>

#include "config/UpdatableData.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

struct EnemyConfiguration : UpdatableData {
  bool multipleObjects = false;
  Ref<GameObject> multipleObjectsParent;       // group kinds: the group's root
  std::vector<Ref<GameObject>> objectsModels;  // group kinds: candidate members
  int minNumOfObjects = 0;                     // group kinds: lower end of the member count
  int maxNumOfObjects = 0;                     // excluded
  float maxDst = 0.0f;                         // group kinds: members' distance from the centre
  float minDst = 0.0f;
  std::vector<Ref<GameObject>> models;  // single kinds: candidate models
  bool randomScale = false;             // scale rule on the single model or each member
  float minScale = 0.0f;
  float maxScale = 0.0f;
  float zRotation = 0.0f;         // degrees: z angle of a single enemy's starting turn
  float timeOfLife = 0.0f;        // seconds from creation to the start of the break-up
  float timeBetwenChange = 0.0f;  // seconds between two shrink steps
  float movePower = 0.0f;         // world units per second of game time
  int rotationVelocity = 0;       // degrees per second about the enemy's own y axis
};

}  // namespace orb
