#pragma once
// The run's enemy spawner, on the meteor-enemy object (active only during a run). After
// `timeToInit` seconds it sends one enemy after another at the player: each is created on an arc
// `minRange`..`maxRange` ahead of a point ten units in front of the meteor (the arc spans the
// meteor's heading -70..+60 degrees), flies straight at that point and beyond at its kind's
// `movePower`, and after its kind's `timeOfLife` breaks up as the next one is created. Enemies
// kill by their tag, "MeteorEnemy", until their break-up untags them.
//
// It does not look at the meteor's state: after the meteor's death it goes on aiming at wherever
// the player object is, until its object is deactivated or the scene reloads.
#include "enemies/EnemySpawner.h"

namespace orb {

class PlayerMove;

class Enemy : public EnemySpawner {
  ORB_COMPONENT(Enemy)
 public:
  Enemy() = default;
  Enemy(const Enemy& other) = default;

  // Starts GenerateEnemy on this object.
  void Start() override;
  // The endless wave, returned without being started.
  Routine GenerateEnemy();

  // Design time.
  Ref<PlayerMove> playerScript;
  float timeToInit = 0.0f;  // seconds from the spawner's start to the first enemy

  // Ten units ahead of the player object, along its forward direction.
  static constexpr float kAimAhead = 10.0f;

 protected:
  Vector3 aimFor() const override;
  float spawnHeading() const override;
};

}  // namespace orb
