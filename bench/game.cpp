// The game's frame around the runs, headless, with every system the window has but drawing (UI
// layout and text included, audio on the silent device):
//   BM_ReloadIntoRun  a reload of "MainScene" straight into a run, as a restart does: the scene
//                     destroyed and built again with its screens, and the first frame that wakes
//                     it (the controller's PlayGame, the meteor's and the streamer's creation).
//   BM_MenuFrame      one frame of logic on the main menu, its backdrop turning.
//   BM_StartToMenu    a launch up to the first menu frame: systems, assets and templates, the
//                     scene's build and its first frame (the sounds come from their cache).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"

namespace orb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A private data folder in which the tutorial was already shown.
struct BenchData {
  BenchData() {
    dir = std::filesystem::temp_directory_path() / "orbitfall-bench-game";
    std::filesystem::create_directories(dir);
    Paths::setDataDirOverride(dir);
    Paths::setConfigDirOverride(dir);
    (void)SaveSystem::SaveData(PlayerData(120, 40, true), "player.dta");
    Log::setEchoToStderr(false);
  }
  ~BenchData() {
    GeneralGameControl::haveLost = false;
    Paths::setDataDirOverride({});
    Paths::setConfigDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

void launch(Engine& engine) {
  content::installSystems(engine, false);
  content::registerAll(engine.scene);
  engine.scene.loadSceneNow(content::kMainScene);
}

void BM_ReloadIntoRun(benchmark::State& state) {
  const BenchData data;
  Random::seed(5);
  Engine engine;
  launch(engine);
  engine.runFrame(kFrame);
  for (auto _ : state) {
    GeneralGameControl::haveLost = true;
    PlayerMove::score = 0;
    engine.time.timeScale = 1.0f;
    engine.scene.loadSceneNow(content::kMainScene);
    engine.runFrame(kFrame);
  }
  state.counters["objects"] = static_cast<double>(engine.scene.objectCount());
}
BENCHMARK(BM_ReloadIntoRun)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  const BenchData data;
  GeneralGameControl::haveLost = false;
  Random::seed(5);
  Engine engine;
  launch(engine);
  for (int i = 0; i < 120; ++i)  // the menu routine done, the backdrop under way
    engine.runFrame(kFrame);
  for (auto _ : state)
    engine.runFrame(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_StartToMenu(benchmark::State& state) {
  const BenchData data;
  GeneralGameControl::haveLost = false;
  for (auto _ : state) {
    Engine engine;
    launch(engine);
    engine.runFrame(kFrame);
  }
}
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb
