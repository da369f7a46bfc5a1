// A headless run of the game's scene: the meteor flies a long curve for a minute with the shipped
// rules; chunks must stream in and out without the scene growing without bound.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/drive/GameProbe.h"
#include "content/scenes/MainScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "generation/TerrainGenerator.h"
#include "player/PlayerMove.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

TEST(Flight, AMinuteOfStreamingStaysBounded) {
  const StraightIntoRun run;
  const WithoutEnemies calm;
  Random::seed(2030);  // a weave that flies the whole minute over the shipped field
  Engine engine;
  loadMainSceneToFly(engine);

  GameObject* map = engine.scene.find("MapGenerator");
  ASSERT_NE(map, nullptr);
  const Ref<TerrainGenerator> streamer(map->get<TerrainGenerator>());
  const Ref<PlayerMove> meteor(engine.scene.find("Player")->get<PlayerMove>());
  size_t most = 0, chunksMost = 0;
  std::uint64_t refreshes = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // A slow weave: steer left and right in turn every four seconds.
    engine.input.setAxis("Horizontal", std::sin(frame / 60.0f * kPi / 4.0f) > 0 ? 0.4f : -0.4f);
    engine.runFrame(1.0f / 60.0f);
    most = std::max(most, engine.scene.objectCount());
    chunksMost = std::max(chunksMost, streamer->chunkDictionary.size());
    refreshes = streamer->refreshCount();
  }
  ASSERT_TRUE(meteor);
  EXPECT_GT(glm::length(meteor->transform().position()), 200.0f);  // it really went places
  EXPECT_GT(refreshes, 20u);
  // Hidden chunks go a second later: never more than two rings of chunks around the meteor.
  const int n = streamer->chunksVisibleInViewDst;
  EXPECT_LE(chunksMost, static_cast<size_t>((2 * n + 3) * (2 * n + 3)));
  // What is alive at the end is of the order of one view's worth, not a minute's worth.
  EXPECT_LT(engine.scene.objectCount(), most);
  EXPECT_LT(most, 40000u);
  Log::setEchoToStderr(true);
}

// A run opens on something to smash or pick up: on screen within its first second, whatever the
// seed, and the view does not run dry over the first two seconds of a straight flight.
TEST(Flight, ARunOpensWithSomethingToChaseOnScreen) {
  for (const std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    const StraightIntoRun run;
    const WithoutEnemies calm;
    Random::seed(seed);
    Engine engine;
    engine.addSystem<PhysicsWorld>();
    engine.input.setScreenSize(540, 960);
    content::registerAll(engine.scene);
    engine.scene.loadSceneNow(content::kMainScene);
    content::GameProbe probe(engine);
    int first = -1, dry = 0;
    for (int frame = 1; frame <= 120; ++frame) {
      engine.runFrame(1.0f / 60.0f);
      const bool something = probe.inView().toChase > 0;
      if (something && first < 0) first = frame;
      dry += first >= 0 && !something;
    }
    EXPECT_GE(first, 0) << "seed " << seed << ": nothing to chase in two seconds";
    EXPECT_LE(first, 60) << "seed " << seed << ": the first thing to chase at frame " << first;
    EXPECT_EQ(dry, 0) << "seed " << seed << ": frames with nothing to chase after the first";
  }
  Log::setEchoToStderr(true);
}

}  // namespace
}  // namespace orb::test
