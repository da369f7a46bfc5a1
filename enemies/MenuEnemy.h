#pragma once
// The main menu's backdrop: enemy meteors of the run's kinds that fly one after another towards
// `destinyPosition` and break up. The first is created as the spawner starts, then one every
// `timeBetweenEnemies` seconds, each on an arc `minRange`..`maxRange` on the world +z side of
// the aim point (-70..+60 degrees from +z), moving at `velocity` in its own horizontal plane (a
// root created above or below the aim point keeps its height, at the horizontal share of the
// speed). The kinds' `timeOfLife` and `movePower` are not read here.
#include "enemies/EnemySpawner.h"

namespace orb {

class MenuEnemy : public EnemySpawner {
  ORB_COMPONENT(MenuEnemy)
 public:
  MenuEnemy() = default;
  MenuEnemy(const MenuEnemy& other) = default;

  // Starts GenerateEnemy on this object: the first enemy is created within this call.
  void Start() override;
  // The endless backdrop, returned without being started.
  Routine GenerateEnemy();

  // Design time.
  Vector3 destinyPosition{0.0f};
  float timeBetweenEnemies = 0.0f;  // seconds: every enemy's lifetime
  float velocity = 0.0f;            // world units per second of game time

 protected:
  Vector3 aimFor() const override { return destinyPosition; }
  float spawnHeading() const override { return 0.0f; }
};

}  // namespace orb
