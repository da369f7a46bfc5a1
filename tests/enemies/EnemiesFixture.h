#pragma once
// A fresh engine with physics per test (kinematic moves need a world), a seeded shared generator,
// plain enemy templates of the shape the loader demands, a stand-in player to aim at, and
// frames of 1/64 s so that timelines land on exact seconds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "config/EnemyConfiguration.h"
#include "enemies/Enemy.h"
#include "enemies/MenuEnemy.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "player/PlayerMove.h"

namespace orb::test {

class EnemiesTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 1515;
  static constexpr float kFrame = 1.0f / 64.0f;

  EnemiesTest() {
    Log::setEchoToStderr(false);
    Log::clear();
    Random::seed(kSeed);
    engine.addSystem<PhysicsWorld>();
  }
  ~EnemiesTest() override { Log::setEchoToStderr(true); }

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(kFrame);
  }
  void runFor(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  double now() const { return engine.time.time; }

  // A rock that kills: tagged, a kinematic body and a collider.
  GameObject& killerTemplate(const std::string& name, float scale = 1.0f) {
    GameObject& t = scene.createTemplate(name);
    t.setTag("MeteorEnemy");
    Rigidbody::Settings body;
    body.kinematic = true;
    t.add<Rigidbody>(body);
    t.add<SphereCollider>(0.45f);
    t.transform().setLocalScale(scale);
    return t;
  }
  GameObject& groupRootTemplate() {
    GameObject& t = scene.createTemplate("Group");
    Rigidbody::Settings body;
    body.kinematic = true;
    t.add<Rigidbody>(body);
    return t;
  }

  std::shared_ptr<EnemyConfiguration> singleKind(float timeOfLife = 8.0f, float movePower = 5.0f) {
    auto c = std::make_shared<EnemyConfiguration>();
    c->models = {killerTemplate("Rock").ref()};
    c->timeOfLife = timeOfLife;
    c->timeBetwenChange = 0.25f;
    c->movePower = movePower;
    return c;
  }
  std::shared_ptr<EnemyConfiguration> groupKind(int minCount, int maxCount) {
    auto c = std::make_shared<EnemyConfiguration>();
    c->multipleObjects = true;
    c->multipleObjectsParent = groupRootTemplate().ref();
    c->objectsModels = {killerTemplate("MemberA").ref(), killerTemplate("MemberB").ref()};
    c->minNumOfObjects = minCount;
    c->maxNumOfObjects = maxCount;
    c->minDst = 1.0f;
    c->maxDst = 3.0f;
    c->timeOfLife = 8.0f;
    c->timeBetwenChange = 0.25f;
    c->movePower = 5.0f;
    c->rotationVelocity = 90;
    return c;
  }

  // The player object, facing `heading` degrees about y; its PlayerMove is only read.
  PlayerMove& player(float heading = 0.0f, Vector3 at = Vector3(0.0f)) {
    GameObject& p = scene.create("Player");
    p.transform().setPosition(at);
    p.transform().setRotation(euler(0, heading, 0));
    auto& move = p.add<PlayerMove>();
    move.enabled = false;
    return move;
  }

  // The run's spawner on an inactive object at the origin; activate() starts it.
  Enemy& runSpawner(PlayerMove& target, std::shared_ptr<const EnemyConfiguration> kind,
                    float range = 20.0f, float timeToInit = 3.0f) {
    GameObject& o = scene.create("MeteorEnemy");
    o.setActive(false);
    auto& e = o.add<Enemy>();
    e.objConfList = {std::move(kind)};
    e.playerScript = Ref<PlayerMove>(&target);
    e.minRange = e.maxRange = range;
    e.timeToInit = timeToInit;
    return e;
  }
  MenuEnemy& menuSpawner(std::shared_ptr<const EnemyConfiguration> kind, Vector3 destiny,
                         float range = 20.0f, float every = 4.0f, float velocity = 6.0f) {
    GameObject& o = scene.create("MenuEnemy");
    o.setActive(false);
    auto& e = o.add<MenuEnemy>();
    e.objConfList = {std::move(kind)};
    e.destinyPosition = destiny;
    e.minRange = e.maxRange = range;
    e.timeBetweenEnemies = every;
    e.velocity = velocity;
    return e;
  }

  // Runs frames until `done` holds; the scaled time at that frame's end (-1: never).
  double runUntil(const std::function<bool()>& done, double maxSeconds) {
    while (now() < maxSeconds) {
      frames(1);
      if (done()) return now();
    }
    return -1.0;
  }

  // Activates the spawner and runs until its first enemy is out.
  GameObject& firstEnemy(EnemySpawner& s) {
    s.gameObject().setActive(true);
    runUntil([&] { return static_cast<bool>(s.currentEnemy()); }, now() + 10.0);
    EXPECT_TRUE(s.currentEnemy()) << "no enemy";
    return *s.currentEnemy();
  }

  Engine engine;
  Scene& scene = engine.scene;
};

}  // namespace orb::test
