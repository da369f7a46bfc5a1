// The whole game headless as a bot plays it: menus, runs over a full field with enemies, losses
// and restarts, the ad network on the frame clock. Reported: how many times faster than real time
// a two-minute session runs on this thread, with and without a state dump, the same for the
// five-minute full-field run the headless speed is judged by, and the cost of one dump line
// against the mean frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/Content.h"
#include "content/assets/AdAssets.h"
#include "content/drive/Autopilot.h"
#include "content/drive/DriveSession.h"
#include "engine/app/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

struct Session {
  fs::path folder;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<content::DriveSession> drive;

  // seed: the run's (as --seed); ads: the network's mode (empty: the shipped default).
  explicit Session(const std::string& dump, std::uint64_t seed = 5,
                   std::optional<AdNetworkMode> ads = AdNetworkMode::Instant) {
    Log::setEchoToStderr(false);
    folder = fs::temp_directory_path() / ("orbitfall-bench-drive-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Paths::setDataDirOverride(folder);
    Paths::setConfigDirOverride(folder);
    GeneralGameControl::haveLost = false;
    GeneralGameControl::playerData.reset();
    PlayerMove::score = 0;
    content::DriveOptions o;
    o.autopilot = true;
    o.dump = dump;
    o.seed = seed;
    o.limited = true;
    content::DrivePlan plan = content::planDrive(o, content::startScene());
    Random::seed(plan.seed);
    engine = std::make_unique<Engine>();
    content::installSystems(*engine, false);
    const auto clock = plan.adClock;
    content::installAds(ads, [clock, seed](SimulatedAdNetwork::Options& a) {
      a.clock = [clock] { return clock->now(); };
      a.seed = seed;
    });
    content::registerAll(engine->scene);
    engine->scene.loadSceneNow(plan.scene);
    drive = std::make_unique<content::DriveSession>(*engine, std::move(plan));
    drive->open();
    drive->setAgent(std::make_unique<content::Autopilot>(seed));
  }
  ~Session() {
    drive->finish();
    drive.reset();
    engine.reset();
    content::uninstallAds();
    fs::remove_all(folder);
  }
};

void session(benchmark::State& state, bool dump, double seconds = 120.0, std::uint64_t seed = 5,
             std::optional<AdNetworkMode> ads = AdNetworkMode::Instant) {
  for (auto _ : state) {
    Session s(dump ? (fs::temp_directory_path() / "orbitfall-bench-dump.jsonl").string() : "", seed,
              ads);
    HeadlessRun run;
    run.seconds = seconds;
    const RunSummary r = runHeadless(*s.engine, run, s.drive.get());
    state.counters["realtime_x"] = r.simulatedSeconds / r.wallSeconds;
    state.counters["frame_us"] = r.wallSeconds / static_cast<double>(r.frames) * 1e6;
    state.counters["objects_end"] = static_cast<double>(s.engine->scene.objectCount());
  }
}

void BM_Autopilot120s(benchmark::State& state) {
  session(state, false);
}
BENCHMARK(BM_Autopilot120s)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_Autopilot120sWithDump(benchmark::State& state) {
  session(state, true);
}
BENCHMARK(BM_Autopilot120sWithDump)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// What the headless speed is judged by: five minutes of a full-field autopilot session with the
// shipped ad network, as `orbitfall --headless --autopilot --seconds 300 --seed 11` plays them.
void BM_FullFieldRun300s(benchmark::State& state) {
  session(state, false, 300.0, 11, std::nullopt);
}
BENCHMARK(BM_FullFieldRun300s)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One dump line in the middle of a run over a full field.
void BM_DumpLine(benchmark::State& state) {
  Session s("");
  HeadlessRun run;
  run.seconds = 30.0;
  runHeadless(*s.engine, run, s.drive.get());
  for (auto _ : state)
    benchmark::DoNotOptimize(s.drive->probe().dumpLine("score", ""));
  state.counters["objects"] = static_cast<double>(s.engine->scene.objectCount());
}
BENCHMARK(BM_DumpLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orb
