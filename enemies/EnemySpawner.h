#pragma once
// What the run's spawner (Enemy) and the menu's (MenuEnemy) share: one enemy at a time, a single
// model or a loose group, created at a spawn point on an arc around its aim point and moved in a
// straight line by kinematic moves every physics step, spinning about each member's own y axis;
// and the two break-ups that untag an enemy after one frame and shrink it away.
//
// Object tree: every enemy is a child of the spawner's object, which is expected at the world
// origin, unrotated and unscaled (spawn points are computed in world space and taken as local
// positions). A group is a copy of the kind's root whose children are the members; the root
// stays where it was created and carries a rigid body, and the members are what moves, touches
// and spins.
//
// Random draws, in order, for one enemy: the kind; a single enemy's model, its tilt (-30..20
// degrees in tens, about x) and turn (0..350 in tens, about y), the spawn distance, the spawn
// angle step, the scale rule; a group's spawn distance, angle step, member count, and per member
// its model, the ring layout and the scale rule.
#include <memory>
#include <vector>

#include "config/EnemyConfiguration.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class Rigidbody;

class EnemySpawner : public Behaviour {
 public:
  // Each break-up step takes this much off every scale component.
  static constexpr float kShrinkStep = 0.15f;
  // Two points closer than this give no direction: the enemy stays on its aim point.
  static constexpr float kSamePoint = 0.00001f;

  void FixedUpdate() override;

  // Create the current enemy of a single or a group kind (the kind in `objConf`); set `center`
  // and `objectInstanced`. A kind that cannot be built (no models, a template gone) leaves
  // `objectInstanced` empty.
  void InstanceSingleObject();
  void InstanceMultipleObjects();
  // A point `radius` from `center`, on the arc of angles spawnHeading() + 10 k degrees from +z,
  // k an integer draw in [-7, 7).
  Vector3 RandomCircle(Vector3 center, float radius);

  // The break-ups, returned without being started. After one frame the enemy (or every member)
  // is retagged "Untagged", then shrinks by kShrinkStep every `timeBetwenChange` seconds; the step
  // that takes an x scale to 0 or below zeroes that scale and destroys the enemy (for a group: the
  // whole group, at the first member that gets there). A group without members is destroyed at
  // its first step. Both end quietly once their enemy is gone.
  Routine DestroySingleObject(Ref<GameObject> objeto, float timeBetwenChange);
  Routine DestroyMultipleObjects(Ref<GameObject> objeto, float timeBetwenChange);

  // Design time.
  std::vector<std::shared_ptr<const EnemyConfiguration>> objConfList;  // at least one
  float minRange = 0.0f;  // spawn distance from the aim point
  float maxRange = 0.0f;

  // What is flying now (the root of the current enemy, its velocity and aim point), for the
  // warning marker and the tests.
  const Ref<GameObject>& currentEnemy() const { return objectInstanced; }
  const Vector3& currentVelocity() const { return moveDirection; }
  const Vector3& aimPoint() const { return center; }
  const std::shared_ptr<const EnemyConfiguration>& currentKind() const { return objConf; }

 protected:
  EnemySpawner() = default;
  EnemySpawner(const EnemySpawner& other) = default;

  // Where the enemies aim, read when each is created, and the heading (degrees about y) the
  // spawn arc is centred on.
  virtual Vector3 aimFor() const = 0;
  virtual float spawnHeading() const = 0;

  // One creation: draws the kind into `objConf`, creates the enemy and finds its root's rigid
  // body. False when nothing could be created: the wave ends there.
  bool createEnemy();
  // `moveDirection` = `speed` along the line from the enemy's root to its aim point (zero when
  // it is on it).
  void headFor(float speed);
  // Starts the current enemy's break-up on this object, with the current kind's pace.
  void breakUpCurrent();

  Vector3 moveDirection{0.0f};
  Vector3 center{0.0f};
  Ref<Rigidbody> rb;
  Ref<GameObject> objectInstanced;
  std::shared_ptr<const EnemyConfiguration> objConf;

 private:
  void moveAndSpin(Rigidbody& body, const Vector3& from, const Quaternion& spin) const;
};

}  // namespace orb
