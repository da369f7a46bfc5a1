/*
 * Feeds the input helpers by hand and checks what each frame reads back. An AxisFilter takes key
 * direction, stick and frame time in one update() and carries its value over to the next call. A
 * TouchTracker gathers down, move and up events between frames, and each frame() call turns them
 * into one list of touches and moves their phases on.
 */
#include <gtest/gtest.h>

#include "engine/input/AxisFilter.h"
#include "engine/input/TouchTracker.h"

namespace orb::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(AxisFilter, KeysRampUpFallBackAndSnapThroughZero) {
  AxisFilter axis;  // 3 units per second both ways
  float v = 0;
  // One frame moves the axis by 3 / 60 = 0.05, so ten frames give 0.5.
  for (int i = 0; i < 10; ++i)
    v = axis.update(1, 0, kDt);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  for (int i = 0; i < 20; ++i)
    v = axis.update(1, 0, kDt);
  EXPECT_FLOAT_EQ(v, 1.0f) << "held keys reach the end and stay there";
  for (int i = 0; i < 5; ++i)
    v = axis.update(0, 0, kDt);
  EXPECT_NEAR(v, 0.75f, 1e-5f) << "released, it falls back";
  // The 0.75 is dropped to 0 before the ramp, so one frame gives -0.05, not 0.70.
  v = axis.update(-1, 0, kDt);
  EXPECT_NEAR(v, -0.05f, 1e-5f) << "the other key jumps through 0";
}

TEST(AxisFilter, StickCountsPastItsDeadZoneAndTheFurtherInputWins) {
  struct Case {
    int keys;
    float stick, expected;
  } cases[] = {
      {0, 0.1f, 0.0f},       // inside the dead zone
      {0, -1.0f, -1.0f},     // full deflection still reaches the end
      {0, 0.595f, 0.5f},     // rescaled: (0.595 - 0.19) / 0.81
      {1, -0.9f, -0.8765f},  // the stick is further out than one frame of key ramp
      {1, 0.0f, 0.05f},
  };
  for (const Case& c : cases) {
    // A new filter for each case, as a value carried over would shift the key ramp.
    AxisFilter axis;
    EXPECT_NEAR(axis.update(c.keys, c.stick, kDt), c.expected, 1e-3f) << c.keys << " " << c.stick;
  }
}

TEST(TouchTracker, FingersGetTheSmallestFreeIdAndKeepIt) {
  TouchTracker t;
  t.down(501, {10, 20});
  t.down(777, {30, 40});
  auto touches = t.frame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].fingerId, 0);
  EXPECT_EQ(touches[1].fingerId, 1);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  t.up(501, {11, 21});
  // The lifted finger is listed once more, as Ended and where it was lifted; only then is its id
  // given out again.
  touches = t.frame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[0].position, Vector2(11, 21));
  EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);
  t.down(-5, {50, 60});  // the mouse, say: id 0 is free again, finger 1 keeps its id
  touches = t.frame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].fingerId, 1) << "listed in the order the fingers went down";
  EXPECT_EQ(touches[1].fingerId, 0);
  EXPECT_EQ(touches[1].phase, TouchPhase::Began);
}

TEST(TouchTracker, PhasesOverFrames) {
  TouchTracker t;
  t.down(1, {0, 0});
  EXPECT_EQ(t.frame()[0].phase, TouchPhase::Began);
  t.move(1, {0, 0});  // no change of place
  EXPECT_EQ(t.frame()[0].phase, TouchPhase::Stationary);
  t.move(1, {5, 0});
  EXPECT_EQ(t.frame()[0].phase, TouchPhase::Moved);
  t.cancelAll();
  EXPECT_EQ(t.frame()[0].phase, TouchPhase::Canceled);
  EXPECT_TRUE(t.frame().empty());
}

TEST(TouchTracker, ATapBetweenTwoFramesIsStillSeen) {
  TouchTracker t;
  t.down(9, {100, 200});
  t.up(9, {100, 200});
  // Both events came before this call, so Began is handed out now and Ended waits for the next
  // one.
  auto touches = t.frame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  touches = t.frame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(t.frame().empty());
  EXPECT_FALSE(t.isDown(9));
}

}  // namespace
}  // namespace orb::test
