// The game's logic per frame in a headless flight: behaviours, routines, physics, streaming and
// particle simulation, no drawing. Two minutes of flight at 60 frames per second over the shipped
// rules, straight into a run (as a restart does) with the enemy waves off, so the meteor flies the
// whole time; the counters give the mean, the 99th percentile and the worst frame in milliseconds,
// and how far the meteor flew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Rng.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/GeneralGameControl.h"
#include "save/SaveSystem.h"

namespace orb {
namespace {

// Private data and settings folders with the tutorial already shown; the controller's statics as a
// restart leaves them, put back afterwards.
struct StraightIntoRun {
  StraightIntoRun() {
    std::filesystem::create_directories(dir);
    Paths::setDataDirOverride(dir);
    Paths::setConfigDirOverride(dir);
    (void)SaveSystem::SaveData(PlayerData(0, 0, true), "player.dta");
    GeneralGameControl::haveLost = true;
    GeneralGameControl::enemyActive = false;
  }
  ~StraightIntoRun() {
    GeneralGameControl::haveLost = false;
    GeneralGameControl::enemyActive = true;
    Paths::setDataDirOverride({});
    Paths::setConfigDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbitfall-bench-flight";
};

void BM_Flight120s(benchmark::State& state) {
  Log::setEchoToStderr(false);
  const StraightIntoRun run;
  for (auto _ : state) {
    Random::seed(7);
    Engine engine;
    engine.addSystem<RenderSystem>();
    engine.addSystem<PhysicsWorld>();
    content::registerAll(engine.scene);
    engine.scene.loadSceneNow(content::kMainScene);
    std::vector<double> ms;
    ms.reserve(7200);
    for (int frame = 0; frame < 120 * 60; ++frame) {
      engine.input.setAxis("Horizontal", std::sin(frame / 60.0f * 0.8f) * 0.6f);
      const auto t0 = std::chrono::steady_clock::now();
      engine.runFrame(1.0f / 60.0f);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double sum = 0;
    for (double v : ms)
      sum += v;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_ms"] = sorted.back();
    state.counters["worst_frame"] =
        static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    // Frame 0 runs the creation steps of everything the scene load placed (the load's own cost).
    state.counters["worst_after_first_ms"] = *std::max_element(ms.begin() + 1, ms.end());
    state.counters["objects_end"] = static_cast<double>(engine.scene.objectCount());
    const GameObject* meteor = engine.scene.find("Player");
    state.counters["flown"] = meteor ? glm::length(meteor->transform().position()) : 0.0;
  }
}
BENCHMARK(BM_Flight120s)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace orb
