// The same seed and the same input give the same run, headless; and the scene reloads cleanly, as
// the game reloads it at every run.
#include <gtest/gtest.h>

#include <cstring>

#include "content/scenes/MainScene.h"
#include "player/PlayerMove.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

// FNV-1a over every scene object's name and world position, depth first.
void digest(const GameObject& o, std::uint64_t& h) {
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  mix(o.name().data(), o.name().size());
  const Vector3 p = o.transform().position();
  mix(&p, sizeof p);
  for (const GameObject* c : o.children())
    digest(*c, h);
}

struct FlightDigest {
  std::uint64_t hash = 1469598103934665603ull;
  size_t objects = 0;
  float flown = 0;  // the meteor's distance from the origin at the end
};

FlightDigest fly(std::uint64_t seed, int frames, bool reloadHalfway = false) {
  const StraightIntoRun run;
  Random::seed(seed);
  PlayerMove::score = 0;  // as at a program start: smashes of an earlier flight must not count
  Engine engine;
  loadMainSceneToFly(engine);
  for (int f = 0; f < frames; ++f) {
    engine.input.setAxis("Horizontal", (f / 90) % 2 ? 0.5f : -0.5f);
    engine.runFrame(1.0f / 60.0f);
    if (reloadHalfway && f == frames / 2) {
      PlayerMove::score = 5;  // statics live on across the reload
      engine.scene.loadScene(content::kMainScene);
    }
  }
  FlightDigest r;
  for (const GameObject* root : engine.scene.roots())
    digest(*root, r.hash);
  r.objects = engine.scene.objectCount();
  r.flown = glm::length(engine.scene.find("Player")->transform().position());
  return r;
}

// The seed-99 flight's digest, pinned: a run-to-run comparison alone misses a change that moves
// every run alike (the frame's order, a step's length, the generator's draws). A change meant to
// move seeded flights (the game's rules or its assets) pins the value the failure prints.
constexpr std::uint64_t kPinnedFlight99 = 0xba4ebe6efce868ffull;

TEST(ReproducibleRun, SameSeedSameRunOtherSeedOtherRun) {
  Log::setEchoToStderr(false);
  const FlightDigest a = fly(99, 300), b = fly(99, 300), c = fly(100, 300);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_NE(a.hash, c.hash);
  EXPECT_EQ(a.hash, kPinnedFlight99)
      << "the seed-99 flight now digests to 0x" << std::hex << a.hash << "ull";
  Log::setEchoToStderr(true);
}

TEST(ReproducibleRun, ReloadingTheSceneStartsAFreshRun) {
  Log::setEchoToStderr(false);
  const FlightDigest reloaded = fly(7, 240, true);
  EXPECT_EQ(PlayerMove::score, 5);
  PlayerMove::score = 0;
  // The new meteor set off from the origin 119 frames before the end: at 9 units/s on a curve it
  // is at most 119 / 60 s × 9 away; the old one would be twice as far.
  EXPECT_GT(reloaded.flown, 12.0f);
  EXPECT_LT(reloaded.flown, 119.0f / 60.0f * 9.0f + 0.1f);
  EXPECT_GT(reloaded.objects, 100u);
  Log::setEchoToStderr(true);
}

}  // namespace
}  // namespace orb::test
