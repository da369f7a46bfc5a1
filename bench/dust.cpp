// What the speed dust adds to a drawn frame: working out the streaks of every mote in sight and
// turning them into line bands, the whole frame plan of a scene holding only the camera with the
// dust (as shipped in player.json's numbers) over a cruising meteor. Args: the field of view (the
// run's first and widest) and the window's width (540 x 960 portrait, 1280 x 720 landscape).
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/PlayerAssets.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "player/SpeedDust.h"

namespace orb {
namespace {

void BM_SpeedDustFrame(benchmark::State& state) {
  const float fov = static_cast<float>(state.range(0));
  const Vector2 screen = state.range(1) == 540 ? Vector2(540, 960) : Vector2(1280, 720);
  Engine engine;
  RenderSystem& render = engine.addSystem<RenderSystem>();
  GameObject& meteor = engine.scene.create("Meteor");
  GameObject& eye = engine.scene.create("Eye");
  eye.transform().setPosition({3.0f, 44.0f, 10.0f});
  eye.transform().setEulerAngles({90.0f, 30.0f, 0.0f});
  eye.add<Camera>().fieldOfView = fov;
  content::registerAll(engine.scene);  // the templates player.json names
  const content::PlayerSettings shipped =
      content::loadPlayerSettings(content::assetPath("player.json"), engine.scene);
  SpeedDust::addTo(eye, meteor, shipped.dust);
  FramePlan plan;
  for (auto _ : state) {
    eye.transform().translate({0.0f, 0.0f, 0.15f}, Space::World);  // a frame's flight
    plan.build(render, screen);
    benchmark::DoNotOptimize(plan.lineVertices.data());
  }
  state.counters["streaks"] = static_cast<double>(eye.get<LineRenderer>()->positionCount() / 2);
}
BENCHMARK(BM_SpeedDustFrame)
    ->Args({50, 540})
    ->Args({75, 540})
    ->Args({75, 1280})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orb
