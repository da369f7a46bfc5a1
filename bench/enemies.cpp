// Enemy meteors: the physics step of a group of 12 members (the spawner's kinematic moves alone,
// and with the physics world's step), and the creation of a group of 12 and of a single enemy
// from the shipped templates.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/templates/EnemyTemplates.h"
#include "enemies/MenuEnemy.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace {
using namespace orb;

// The spawner's creation and velocity steps, called one at a time.
class BenchSpawner : public MenuEnemy {
 public:
  using EnemySpawner::createEnemy;
  using EnemySpawner::headFor;
};

std::shared_ptr<EnemyConfiguration> groupOf(const Scene& scene, int members) {
  auto c = std::make_shared<EnemyConfiguration>();
  c->multipleObjects = true;
  c->multipleObjectsParent = scene.findTemplate("EnemyGroup")->ref();
  for (const char* m : {"EnemyShardA", "EnemyShardB", "EnemyShardC"})
    c->objectsModels.push_back(scene.findTemplate(m)->ref());
  c->minNumOfObjects = members;
  c->maxNumOfObjects = members + 1;
  c->minDst = 1.0f;
  c->maxDst = 6.0f;
  c->randomScale = true;
  c->minScale = 0.5f;
  c->maxScale = 1.1f;
  c->rotationVelocity = 200;
  return c;
}

std::shared_ptr<EnemyConfiguration> single(const Scene& scene) {
  auto c = std::make_shared<EnemyConfiguration>();
  c->models = {scene.findTemplate("EnemyBoulder")->ref()};
  c->randomScale = true;
  c->minScale = 2.0f;
  c->maxScale = 2.7f;
  return c;
}

struct EnemyWorld {
  EnemyWorld() {
    Log::setEchoToStderr(false);
    physics = &engine.addSystem<PhysicsWorld>();
    engine.addSystem<RenderSystem>();
    content::registerEnemyTemplates(engine.scene);
    spawner = &engine.scene.create("MenuEnemy").add<BenchSpawner>();
    spawner->minRange = spawner->maxRange = 30.0f;
  }
  Engine engine;
  PhysicsWorld* physics = nullptr;
  BenchSpawner* spawner = nullptr;
};

EnemyWorld& world() {
  static EnemyWorld w;
  return w;
}

// One group of 12 in flight; the step of the spawner alone, or with the world's step.
void BM_GroupPhysicsStep(benchmark::State& state) {
  EnemyWorld& w = world();
  Random::seed(5);
  w.spawner->objConfList = {groupOf(w.engine.scene, 12)};
  w.spawner->createEnemy();
  w.spawner->headFor(9.0f);
  w.engine.scene.flushStarts();
  w.engine.time.inFixedStep = true;
  w.engine.time.deltaTime = w.engine.time.fixedDeltaTime;
  const bool withWorld = state.range(0) != 0;
  for (auto _ : state) {
    w.spawner->FixedUpdate();
    if (withWorld) w.physics->physicsStep(w.engine.time.fixedDeltaTime);
    benchmark::ClobberMemory();
  }
  state.SetLabel(withWorld ? "with the physics world's step" : "the spawner's moves");
  w.engine.time.inFixedStep = false;
  w.engine.scene.destroyImmediate(*w.spawner->currentEnemy());
}
BENCHMARK(BM_GroupPhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The creation of one enemy (copies, layout, scales, creation hooks); freed outside the timing.
void BM_CreateEnemy(benchmark::State& state) {
  EnemyWorld& w = world();
  Random::seed(6);
  const bool group = state.range(0) != 0;
  w.spawner->objConfList = {group ? groupOf(w.engine.scene, 12) : single(w.engine.scene)};
  Scene& scene = w.engine.scene;
  for (auto _ : state) {
    w.spawner->createEnemy();
    w.spawner->headFor(9.0f);
    scene.flushStarts();
    state.PauseTiming();
    scene.destroyImmediate(*w.spawner->currentEnemy());
    state.ResumeTiming();
  }
  state.SetLabel(group ? "group of 12" : "single");
}
BENCHMARK(BM_CreateEnemy)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
