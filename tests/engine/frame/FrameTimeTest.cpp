// The frame's clock: the real frame time is held to 0..maximumDeltaTime, scaled by timeScale, and
// the physics steps of a frame are the whole fixed steps the scaled time accumulated so far holds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

struct FrameCase {
  const char* name;
  float timeScale;
  std::vector<float> frames;  // real seconds of each frame, run in order
  std::vector<int> steps;     // physics steps each of them takes
  float unscaled;             // the last frame's unscaledDeltaTime
  float scaled;               // and its deltaTime
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class FrameTime : public EngineTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTime, ClampScaleAndSteps) {
  const FrameCase& c = GetParam();
  ASSERT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.02f);
  ASSERT_FLOAT_EQ(engine.time.maximumDeltaTime, 1.0f / 3.0f);
  engine.time.timeScale = c.timeScale;
  std::vector<int> steps;
  double scaledTotal = 0;
  for (float real : c.frames) {
    engine.runFrame(real);
    steps.push_back(engine.lastFrameSteps());
    scaledTotal += engine.time.deltaTime;
  }
  EXPECT_EQ(steps, c.steps);
  EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, c.unscaled);
  EXPECT_FLOAT_EQ(engine.time.deltaTime, c.scaled);
  EXPECT_NEAR(engine.time.time, scaledTotal, 1e-6);
}

constexpr float k60Hz = 1.0f / 60.0f;
constexpr float kMax = 1.0f / 3.0f;

INSTANTIATE_TEST_SUITE_P(
    Engine, FrameTime,
    ::testing::Values(
        FrameCase{"WholeSteps", 1, {0.02f, 0.04f, 0.06f}, {1, 2, 3}, 0.06f, 0.06f},
        // Six 60 Hz frames hold five 50 Hz steps; the last lands on a whole step despite the
        // float frame times.
        FrameCase{"SixtyHertz", 1, std::vector<float>(6, k60Hz), {0, 1, 1, 1, 1, 1}, k60Hz, k60Hz},
        // A hitch counts as the longest frame: 16 steps, not 250.
        FrameCase{"HitchHeldToTheMaximum", 1, {5.0f}, {16}, kMax, kMax},
        FrameCase{"BackwardsClockIsNoTime", 1, {-1.0f, 0.02f}, {0, 1}, 0.02f, 0.02f},
        FrameCase{"HalfSpeed", 0.5f, {0.02f, 0.02f}, {0, 1}, 0.02f, 0.01f},
        // The clamp is on the real time, before the scale.
        FrameCase{"DoubleSpeedHitch", 2, {5.0f}, {33}, kMax, 2 * kMax},
        FrameCase{"Paused", 0, {0.1f, 0.1f}, {0, 0}, 0.1f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class Counter : public EngineSystem {};
class Drawer : public EngineSystem {};

// Looked-up systems are remembered; adding one must not leave an earlier "none" standing.
class Systems : public EngineTest {};

TEST_F(Systems, FoundAfterEachAddition) {
  EXPECT_EQ(engine.system<Counter>(), nullptr);
  EXPECT_EQ(engine.system<EngineSystem>(), nullptr);
  Counter& counter = engine.addSystem<Counter>();
  EXPECT_EQ(engine.system<Counter>(), &counter);
  EXPECT_EQ(engine.system<Drawer>(), nullptr);
  Drawer& drawer = engine.addSystem<Drawer>();
  EXPECT_EQ(engine.system<Drawer>(), &drawer);
  EXPECT_EQ(engine.system<Counter>(), &counter);
  EXPECT_EQ(engine.system<EngineSystem>(), &counter);  // the first that fits
}

}  // namespace
}  // namespace orb::test
