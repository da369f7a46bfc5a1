// The smash kick: a jolt of the drawn view alone, at most kickMax however many smashes come, that
// peaks once and dies away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "player/SmashKick.h"
#include "tests/player/RunFixture.h"

namespace orb::test {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

// Feeds one kick a frame for the first frames of a simulated second and follows the offset after
// each settle. A single smash must reach kickDistance within 2 per cent, two must add up to at
// least one and a half times that, and thirty must come close to kickMax without passing it.
TEST(SmashKick, PeaksOnceStaysBoundedAndDiesAway) {
  struct Burst {
    int smashes;      // one a frame
    float low, high;  // where the jolt's highest lies
  };
  const SmashKick defaults;
  const float one = defaults.kickDistance, most = defaults.kickMax;
  for (const Burst& b : {Burst{1, 0.98f * one, 1.02f * one}, Burst{2, 1.5f * one, most},
                         Burst{30, 0.98f * most, most}}) {
    SCOPED_TRACE(b.smashes);
    SmashKick k;
    float highest = 0.0f, previous = 0.0f;
    int peakFrame = -1;
    bool fell = false;
    for (int frame = 0; frame < 60; ++frame) {
      // Kicking before settling means the kick's own frame already counts: frame 2 is the third
      // settle, 3/60 s after the smash.
      if (frame < b.smashes) k.kick();
      k.settle(1.0f / 60.0f);
      const float x = k.offset();
      EXPECT_GE(x, 0.0f) << "it never swings back past rest";
      EXPECT_LE(x, k.kickMax + 1e-5f);
      if (x > highest) highest = x, peakFrame = frame;
      // Once the offset has fallen it may not rise again beyond rounding, so a run of kicks must
      // not make it dip and climb in between.
      if (x < previous) {
        fell = true;
      } else if (fell && x > previous + 1e-7f) {
        ADD_FAILURE() << "it rose again at frame " << frame;
      }
      previous = x;
    }
    EXPECT_GE(highest, b.low);
    EXPECT_LE(highest, b.high + 1e-5f);
    if (b.smashes == 1) {
      EXPECT_EQ(peakFrame, 2) << "one smash peaks kickTime (3 frames) after";
    }
    EXPECT_LT(k.offset(), 0.002f * k.kickDistance) << "gone within a second";
  }
}

class SmashKickRun : public RunTest {};

TEST_F(SmashKickRun, ASmashJoltsThePictureAndNothingElse) {
  engine.addSystem<RenderSystem>();
  PlayerMove& p = meteor(1.0f, 9.0f);
  // Looking straight down, the screen's up lies flat in the world and 40 degrees off its axes, so
  // a jolt along a world axis would fail the check below.
  camera->transform().setRotation(euler(90.0f, 40.0f, 0.0f));  // looking down, turned
  camera->transform().setPosition({5.0f, 44.0f, 3.0f});
  SmashKick& kick = camera->gameObject().add<SmashKick>();
  steps(1);
  // Taken before the contact, as the rest position that every later frame is measured against.
  const CameraView still = camera->view(kScreen);
  touch(p, asteroid());
  float most = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    engine.runFrame(1.0f / 60.0f);
    const CameraView drawn = camera->drawnView(kScreen);
    const Vector3 moved = drawn.position - still.position;
    EXPECT_NEAR(glm::length(glm::cross(moved, still.up)), 0.0f, 1e-5f) << "along the screen's up";
    // The cross product accepts either direction along the line, and no movement at all; this
    // fixes the sign, and the check on the largest jolt after the loop proves there was one.
    EXPECT_GE(glm::dot(moved, still.up), -1e-5f);
    most = std::max(most, glm::length(moved));
    EXPECT_EQ(camera->view(kScreen).position, still.position) << "the camera itself stays";
    EXPECT_EQ(camera->transform().position(), still.position);
  }
  EXPECT_NEAR(most, kick.kickDistance, 0.05f * kick.kickDistance);
  EXPECT_NEAR(glm::length(camera->drawOffset), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace orb::test
