// Space bodies: one copy of each body template with its creation step (a solar system of exactly
// four planets among them), and the per-frame step of 100 solar systems.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bodies/SolarSystem.h"
#include "content/assets/BodyAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace {
using namespace orb;

constexpr const char* kFourPlanets = "BenchSolarSystemOfFour";

// The game's engine systems and the shipped body templates, plus the classic system fixed at
// four planets.
struct BodiesWorld {
  BodiesWorld() {
    Log::setEchoToStderr(false);
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<RenderSystem>();
    content::registerBodies(engine.scene);
    const GameObject& classic = *engine.scene.findTemplate("SolarSystem");
    auto config = std::make_shared<SolarSystemConfiguration>(
        *classic.get<SolarSystem>()->solarSystemConfiguration);
    config->solarSystemData.minNumOfPlanets = 4;
    config->solarSystemData.maxNumOfPlanets = 5;
    GameObject& four = engine.scene.createTemplate(kFourPlanets);
    auto& system = four.add<SolarSystem>();
    system.solarSystemConfiguration = config;
    system.sunVelocityRotation = classic.get<SolarSystem>()->sunVelocityRotation;
    engine.scene.registerTemplate(kFourPlanets, four);
    root = &engine.scene.create("Field");
  }
  Engine engine;
  GameObject* root = nullptr;
};

BodiesWorld& world() {
  static BodiesWorld w;
  return w;
}

// Copy, attach, then the creation step; the copy is freed outside the timing.
void BM_CreateBody(benchmark::State& state, const std::string& name) {
  BodiesWorld& w = world();
  Scene& scene = w.engine.scene;
  const GameObject& original = *scene.findTemplate(name);
  Random::seed(7);
  size_t objects = 0;
  const size_t before = scene.objectCount();
  for (auto _ : state) {
    GameObject& copy =
        scene.instantiate(original, {10, 0, 10}, kIdentity, *w.root, Attach::KeepWorld);
    scene.flushStarts();
    state.PauseTiming();
    objects += scene.objectCount() - before;
    scene.destroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] =
      benchmark::Counter(static_cast<double>(objects) / static_cast<double>(state.iterations()));
}

void registerCreations() {
  for (const char* name :
       {kFourPlanets, "SolarSystem", "SolarSystemRedDwarf", "SolarSystemBlueGiant", "Satellites",
        "Astronaut", "Star", "AsteroidField", "RedAsteroidField", "Coin", "SpeedBoost", "Ice",
        "Bomb", "BlackHole", "Teleporter"}) {
    benchmark::RegisterBenchmark((std::string("BM_CreateBody/") + name).c_str(), BM_CreateBody,
                                 std::string(name))
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool registered = (registerCreations(), true);

// The per-frame step (sun spin, orbits and planet spins) of 100 four-planet systems.
void BM_SolarSystemsUpdate(benchmark::State& state) {
  BodiesWorld& w = world();
  Scene& scene = w.engine.scene;
  const GameObject& original = *scene.findTemplate(kFourPlanets);
  Random::seed(8);
  GameObject& chunk = scene.create("Chunk");
  std::vector<SolarSystem*> systems;
  for (int i = 0; i < state.range(0); ++i) {
    const Vector3 at(40.0f * float(i % 10), 0, 40.0f * float(i / 10));
    systems.push_back(
        scene.instantiate(original, at, kIdentity, chunk, Attach::KeepWorld).get<SolarSystem>());
  }
  scene.flushStarts();
  w.engine.time.deltaTime = 1.0f / 60.0f;
  for (auto _ : state) {
    for (SolarSystem* s : systems)
      s->Update();
    benchmark::ClobberMemory();
  }
  scene.destroyImmediate(chunk);
}
BENCHMARK(BM_SolarSystemsUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
