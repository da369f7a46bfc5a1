// Space field generation: the Poisson-disc sampler over a chunk-sized and a large region, the
// population of one chunk with the shipped rules and templates, and a chunk refresh with nothing
// new to build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/assets/PlacementAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "generation/ObjectGenerator.h"
#include "generation/PoissonDiscSampling.h"
#include "generation/TerrainGenerator.h"
#include "player/PlayerMove.h"

namespace {
using namespace orb;

// ---- sampler -----------------------------------------------------------------------------------

void BM_GeneratePoints(benchmark::State& state) {
  const float size = static_cast<float>(state.range(0));
  const float radius = static_cast<float>(state.range(1));
  Random::seed(1);
  size_t points = 0;
  for (auto _ : state) {
    auto p = PoissonDiscSampling::GeneratePoints(radius, {size, size}, 30);
    points += p.size();
    benchmark::DoNotOptimize(p.data());
  }
  state.counters["points/call"] =
      benchmark::Counter(static_cast<double>(points) / static_cast<double>(state.iterations()));
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeneratePoints)
    ->ArgNames({"size", "r"})
    ->Args({200, 2})
    ->Args({200, 5})
    ->Args({200, 10})
    ->Args({200, 20})
    ->Args({1000, 5})
    ->Args({3200, 5})
    ->Unit(benchmark::kMicrosecond);

// ---- population --------------------------------------------------------------------------------

// The game's start-up: the bodies' templates (stand-ins where none exists yet) and the rules.
struct GenerationWorld {
  GenerationWorld() {
    Log::setEchoToStderr(false);
    content::registerAll(engine.scene);  // the game's own templates and the shipped rules
    rules = content::placementRules();
    settings = content::streamingSettings();
  }
  Engine engine;
  std::shared_ptr<const ObjectPlacingList> rules;
  content::StreamingSettings settings;
};

// One chunk at a score, with the rules as a run reaches it: advanced once per point of score.
void BM_PopulateChunk(benchmark::State& state) {
  GenerationWorld world;
  Scene& scene = world.engine.scene;
  const int score = static_cast<int>(state.range(0));
  ObjectPlacingList working = *world.rules;
  for (int s = 0; s < score; ++s)
    ObjectGenerator::modifyAllPlacementValues(working, s);
  GameObject& chunk = scene.create("Chunk");
  chunk.setActive(false);
  Random::seed(2);
  size_t bodies = 0;
  for (auto _ : state) {
    GameObject& container = scene.create("displayedObjectsParent", chunk);
    ObjectGenerator::GenerateObjectsInGame(working, static_cast<float>(world.settings.chunkSize),
                                           container, {3, -2}, score);
    state.PauseTiming();
    bodies += container.childCount();
    scene.destroyImmediate(container);
    state.ResumeTiming();
  }
  state.counters["bodies/chunk"] =
      benchmark::Counter(static_cast<double>(bodies) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PopulateChunk)
    ->ArgName("score")
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// ---- streaming ---------------------------------------------------------------------------------

// A refresh after the viewer moved within chunks that all exist: the walk over the shown chunks
// and the lookups of the examined square, nothing created or populated.
void BM_RefreshNothingNew(benchmark::State& state) {
  GenerationWorld world;
  Scene& scene = world.engine.scene;
  PlayerMove::score = 0;
  GameObject& viewer = scene.create("Viewer");
  GameObject& map = scene.create("MapGenerator");
  map.setActive(false);
  auto& streamer = map.add<TerrainGenerator>();
  streamer.viewer = viewer.ref();
  streamer.chunkSize = world.settings.chunkSize;
  streamer.maxViewDst = world.settings.maxViewDst;
  streamer.objectPlacingListOriginal = world.rules;
  streamer.background = scene.create("Background").ref();
  map.setActive(true);
  world.engine.runFrame(1.0f / 60.0f);  // creation: the square around the origin exists now
  const size_t chunks = streamer.chunkDictionary.size();
  viewer.transform().setPosition({11, 0, 3});  // still inside chunk (0, 0)
  streamer.viewerPosition = {11, 3};
  for (auto _ : state)
    streamer.UpdateVisibleChunks();
  if (streamer.chunkDictionary.size() != chunks) state.SkipWithError("a refresh built chunks");
  state.counters["shown"] = static_cast<double>(streamer.visibleChunks.size());
  state.counters["examined"] = static_cast<double>(chunks);
}
BENCHMARK(BM_RefreshNothingNew)->Unit(benchmark::kMicrosecond);

}  // namespace
