// The run's camera: the direction of flight is screen-up (so the meteor's left is the screen's
// left), the meteor sits a quarter of the screen below the centre, and the view turns smoothly.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "player/CameraFollow.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

class CameraFollowTest : public EngineTest {
 protected:
  CameraFollowTest() {
    GameObject& meteor = scene.create("Meteor");
    meteor.transform().setPosition({12.0f, 0.0f, -7.0f});
    target = meteor.ref();
    GameObject& eye = scene.create("Eye");
    camera = eye.add<Camera>();
    follow = eye.add<CameraFollow>();
    follow->target = target;
  }
  void head(float degrees) { target->transform().setRotation(euler(0.0f, degrees, 0.0f)); }
  // Where a world point lands, 0..1 across and up the screen.
  Vector2 onScreen(const Vector3& world) const {
    const Vector3 v = camera->view({540.0f, 960.0f}).worldToViewportPoint(world);
    return {v.x, v.y};
  }

  Ref<GameObject> target;
  Ref<Camera> camera;
  Ref<CameraFollow> follow;
};

TEST_F(CameraFollowTest, FlightIsScreenUpWithTheMeteorAQuarterBelowTheCentre) {
  for (float heading : {0.0f, 90.0f, 180.0f, -90.0f, 135.0f}) {
    SCOPED_TRACE(heading);
    head(heading);
    frames(120);  // long enough for any turn to settle
    const Transform& t = target->transform();
    const Vector2 meteor = onScreen(t.position());
    EXPECT_NEAR(meteor.x, 0.5f, 1e-3f);
    EXPECT_NEAR(meteor.y, 0.25f, 1e-3f);
    const Vector2 ahead = onScreen(t.position() + t.forward() * 5.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-3f);
    EXPECT_GT(ahead.y, meteor.y) << "what lies ahead is up the screen";
    const Vector2 right = onScreen(t.position() + t.right() * 5.0f);
    EXPECT_GT(right.x, meteor.x) << "the meteor's right is the screen's right";
    EXPECT_NEAR(right.y, meteor.y, 1e-3f);
  }
}

TEST_F(CameraFollowTest, TurnsSmoothlyTheShortWayRound) {
  head(170.0f);
  frames(120);
  head(-170.0f);  // 20 degrees further on, across the wrap
  frames(1);
  const float first = glm::degrees(follow->viewYaw());
  EXPECT_GT(std::abs(first), 170.0f) << "it turns on through 180, not back through 0";
  EXPECT_LT(std::abs(std::remainder(first - -170.0f, 360.0f)), 19.0f)
      << "one frame takes part of the turn";
  EXPECT_GT(std::abs(std::remainder(first - -170.0f, 360.0f)), 5.0f) << "and not all of it";
  frames(60);
  EXPECT_NEAR(glm::degrees(follow->viewYaw()), -170.0f, 0.5f);
}

TEST_F(CameraFollowTest, NorthUpViewStaysFixedAndStillLooksAhead) {
  follow->turnWithHeading = false;
  head(90.0f);
  frames(60);
  EXPECT_EQ(follow->viewYaw(), 0.0f);
  const Vector3 p = target->transform().position();
  EXPECT_GT(onScreen(p + Vector3(5, 0, 0)).x, 0.5f) << "world +x is screen right";
  EXPECT_GT(onScreen(p + Vector3(0, 0, 5)).y, onScreen(p).y) << "world +z is screen up";
  EXPECT_NEAR(onScreen(p).y, 0.25f, 1e-3f);
}

}  // namespace
}  // namespace orb::test
