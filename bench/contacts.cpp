// What smashing costs. BM_DenseSmashing: a minute of headless flight over the shipped rules at a
// high score, the meteor grown so that it smashes nearly everything it meets, reloading the scene
// whenever the run ends (as a restart does); the counters give the logic frame's mean and worst
// after each load's first frame, and the mean of frames with a smash against those without.
// BM_PlanetSmash: one "CompletePlanet" contact alone (score, view, fracture swap, explosion copy,
// impulse and break-up start), on shipped templates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "bodies/SolarSystem.h"
#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Rng.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/GeneralGameControl.h"
#include "generation/TerrainGenerator.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"

namespace orb {
namespace {

constexpr int kHighScore = 4000;
constexpr float kLargeMeteor = 4.0f;

// A private data folder in which the tutorial was already shown, so runs start at once.
struct BenchData {
  BenchData() {
    dir = std::filesystem::temp_directory_path() / "orbitfall-bench-contacts";
    std::filesystem::create_directories(dir);
    Paths::setDataDirOverride(dir);
    (void)SaveSystem::SaveData(PlayerData(0, 0, true), "player.dta");
  }
  ~BenchData() {
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

PlayerMove* meteorOf(Scene& scene) {
  GameObject* player = scene.find("Player");
  return player ? player->get<PlayerMove>() : nullptr;
}

void startRun(Engine& engine) {
  PlayerMove::score = kHighScore;
  GeneralGameControl::haveLost = true;  // straight into a run, as a restart does
  engine.time.timeScale = 1.0f;
  engine.scene.loadSceneNow(content::kMainScene);
}

// The test build of the field: the meteor grown and fast, and the run's rules holding only what
// can be smashed (pick-ups and holes end runs and carry particle swirls that cost far more than a
// smash), packed about six times as densely. The streamer copies them at its start, so every
// chunk of the run is crowded with bodies to smash; the shipped rules stay as they are.
void crowd(Scene& scene, PlayerMove& meteor) {
  meteor.transform().setLocalScale(kLargeMeteor);
  meteor.moveSpeed = meteor.originalSpeed = 18.0f;
  GameObject* map = scene.find("MapGenerator");
  TerrainGenerator* streamer = map ? map->get<TerrainGenerator>() : nullptr;
  if (!streamer || !streamer->objectPlacingListOriginal) return;
  auto rules = std::make_shared<ObjectPlacingList>(*streamer->objectPlacingListOriginal);
  const std::set<std::string> pickups = {"Coins", "SpeedBoost", "Ice",
                                         "Bomb",  "BlackHole",  "Teleporter"};
  for (ObjectData& rule : rules->objectsSettings) {
    if (pickups.count(rule.nombre)) rule.minScoreToAppear = std::numeric_limits<int>::max();
    rule.radius = std::max(4.0f, rule.radius * 0.4f);
  }
  streamer->objectPlacingListOriginal = std::move(rules);
}

void BM_DenseSmashing(benchmark::State& state) {
  Log::setEchoToStderr(false);
  BenchData data;
  for (auto _ : state) {
    Random::seed(11);
    Engine engine;
    engine.addSystem<RenderSystem>();
    engine.addSystem<PhysicsWorld>();
    content::registerAll(engine.scene);
    startRun(engine);
    std::vector<double> quiet, smash, all;
    bool firstOfLoad = true;
    int runs = 1;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      PlayerMove* meteor = meteorOf(engine.scene);
      if (meteor && firstOfLoad) crowd(engine.scene, *meteor);
      engine.input.setAxis("Horizontal", std::sin(frame / 60.0f * 0.7f) * 0.5f);
      const int before = PlayerMove::score;
      const auto t0 = std::chrono::steady_clock::now();
      engine.runFrame(1.0f / 60.0f);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      // The first frame of a load runs every creation step of the streamed field.
      if (!firstOfLoad) {
        all.push_back(ms);
        (PlayerMove::score != before ? smash : quiet).push_back(ms);
      }
      firstOfLoad = false;
      meteor = meteorOf(engine.scene);
      if (!meteor || meteor->ended() || engine.time.timeScale != 1.0f) {
        startRun(engine);
        firstOfLoad = true;
        ++runs;
      }
    }
    auto mean = [](const std::vector<double>& v) {
      double sum = 0;
      for (double x : v)
        sum += x;
      return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    state.counters["mean_ms"] = mean(all);
    state.counters["worst_after_first_ms"] = *std::max_element(all.begin(), all.end());
    state.counters["smash_frames"] = static_cast<double>(smash.size());
    state.counters["smash_frame_mean_ms"] = mean(smash);
    state.counters["quiet_frame_mean_ms"] = mean(quiet);
    state.counters["runs"] = runs;
  }
  PlayerMove::score = 0;
  GeneralGameControl::haveLost = false;
}
BENCHMARK(BM_DenseSmashing)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PlanetSmash(benchmark::State& state) {
  Log::setEchoToStderr(false);
  BenchData data;
  Random::seed(5);
  Engine engine;
  engine.addSystem<RenderSystem>();
  engine.addSystem<PhysicsWorld>();
  content::registerAll(engine.scene);
  startRun(engine);
  engine.runFrame(1.0f / 60.0f);
  PlayerMove& meteor = *meteorOf(engine.scene);
  meteor.transform().setLocalScale(kLargeMeteor);
  const GameObject& system = *engine.scene.findTemplate("SolarSystem");
  std::vector<Ref<GameObject>> planets;
  auto refill = [&] {
    state.PauseTiming();
    planets.clear();
    for (int i = 0; i < 64; ++i) {
      GameObject& copy =
          engine.scene.instantiate(system, Vector3(1000.0f + 60.0f * i, 0, 0), Quaternion());
      copy.transform().setLocalScale(0.5f);
    }
    engine.runFrame(1.0f / 60.0f);  // their creation steps
    for (GameObject* root : engine.scene.roots()) {
      if (const SolarSystem* s = root->get<SolarSystem>()) {
        for (const Planet& p : s->livePlanets()) {
          GameObject& complete = p.planet->child(0);
          if (complete.activeSelf()) planets.push_back(complete.ref());
        }
      }
    }
    state.ResumeTiming();
  };
  size_t next = 0;
  for (auto _ : state) {
    if (next >= planets.size()) {
      refill();
      next = 0;
    }
    meteor.OnContact(*planets[next++]);
  }
  PlayerMove::score = 0;
  GeneralGameControl::haveLost = false;
}
BENCHMARK(BM_PlanetSmash)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace orb
