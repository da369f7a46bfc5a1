// The meteor moves in 50 Hz steps and is drawn at 60 Hz: drawn at its stepped pose it would stand
// still on one frame in six. Drawn between its last two steps it moves on every frame, while the
// physics and the game keep the exact stepped pose.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/frame/Interpolated.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

TEST(SmoothMotion, ASeededFlightDrawsTheMeteorMovingOnEveryFrame) {
  const StraightIntoRun run;
  const WithoutEnemies calm;
  Random::seed(7);
  Engine engine;
  loadMainSceneToFly(engine);
  GameObject* player = engine.scene.find("Player");
  ASSERT_NE(player, nullptr);
  const Ref<GameObject> meteor(player);
  GameObject* eye = engine.scene.find("Main Camera");
  ASSERT_NE(eye, nullptr);
  const Ref<GameObject> camera(eye);

  engine.runFrame(1.0f / 60.0f);
  Vector3 drawnBefore = engine.interpolation.drawnPosition(meteor->transform());
  Vector3 steppedBefore = meteor->transform().position();
  int drawnStill = 0, steppedStill = 0;
  for (int frame = 0; frame < 600; ++frame) {
    engine.input.setAxis("Horizontal", frame % 120 < 60 ? 0.5f : -0.5f);
    const Vector3 previousStep = meteor->transform().position();
    engine.runFrame(1.0f / 60.0f);
    ASSERT_TRUE(meteor);
    const Transform& t = meteor->transform();
    const Vector3 drawn = engine.interpolation.drawnPosition(t);
    drawnStill += drawn == drawnBefore;
    steppedStill += t.position() == steppedBefore;
    // Drawn on the last step's segment.
    if (engine.lastFrameSteps() == 1) {
      const Vector3 expected = glm::mix(previousStep, t.position(), engine.time.fixedStepFraction);
      EXPECT_LT(glm::distance(drawn, expected), 1e-3f) << "frame " << frame;
    }
    // The view follows what is drawn: the drawn meteor holds its place on the screen.
    const Vector3 seen = camera->get<Camera>()->view({540.0f, 960.0f}).worldToViewportPoint(drawn);
    EXPECT_LT(glm::distance(Vector2(seen.x, seen.y), Vector2(0.5f, 0.25f)), 1e-3f)
        << "frame " << frame;
    drawnBefore = drawn;
    steppedBefore = t.position();
  }
  RecordProperty("drawnStill", drawnStill);
  RecordProperty("steppedStill", steppedStill);
  EXPECT_EQ(drawnStill, 0);
  EXPECT_EQ(steppedStill, 100) << "the steps themselves keep their 50 Hz rhythm";
}

// Moves +x by `stride` every physics step.
class Stepper : public Behaviour {
  ORB_COMPONENT(Stepper)
 public:
  float stride = 1.0f;
  void FixedUpdate() override { transform().translate({stride, 0.0f, 0.0f}, Space::World); }
};

TEST(SmoothMotion, DrawnBetweenTheLastTwoStepsCarryingChildrenUnlessItJumped) {
  Engine engine;
  GameObject& o = engine.scene.create("stepped");
  o.add<Interpolated>().maxBlendDistance = 5.0f;
  auto& stepper = o.add<Stepper>();
  GameObject& child = engine.scene.create("child", o);
  child.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  const Interpolation& at = engine.interpolation;
  engine.runFrame(0.02f);
  engine.runFrame(0.02f);  // steps to x = 2
  engine.runFrame(0.005f);
  EXPECT_FLOAT_EQ(engine.time.fixedStepFraction, 0.25f);
  EXPECT_EQ(o.transform().position(), Vector3(2.0f, 0.0f, 0.0f)) << "the transform keeps the step";
  EXPECT_NEAR(at.drawnPosition(o.transform()).x, 1.25f, 1e-5f);
  EXPECT_NEAR(at.drawnPosition(child.transform()).x, 1.25f, 1e-5f);
  EXPECT_NEAR(at.drawnPosition(child.transform()).z, 1.0f, 1e-5f);
  EXPECT_NEAR(at.drawnMatrix(child.transform())[3].x, 1.25f, 1e-5f);

  o.transform().setPosition({10.0f, 0.0f, 0.0f});  // a teleport outside the steps
  EXPECT_EQ(at.drawnPosition(o.transform()), Vector3(10.0f, 0.0f, 0.0f));
  engine.runFrame(0.025f);  // one step, and half of the next: it starts from there
  EXPECT_NEAR(at.drawnPosition(o.transform()).x, 10.5f, 1e-5f);

  stepper.stride = 6.0f;  // a step beyond maxBlendDistance is a jump
  engine.runFrame(0.02f);
  EXPECT_EQ(at.drawnPosition(o.transform()), o.transform().position());
  EXPECT_EQ(at.tracked(), 1u);
  o.setActive(false);
  EXPECT_EQ(at.tracked(), 0u);
}

// What a drawn position asks alone is what the whole frame's poses give: the nearest blending
// object at or above it carries it, the first tracked of two on one object, none when none blends.
TEST(SmoothMotion, DrawnPositionsAreTheFramesPosesBitForBit) {
  Engine engine;
  GameObject& other = engine.scene.create("other");  // tracked first, not above anything below
  other.add<Interpolated>();
  other.add<Stepper>().stride = 0.5f;
  GameObject& outer = engine.scene.create("outer");
  outer.add<Interpolated>();
  outer.add<Stepper>().stride = 0.7f;
  GameObject& inner = engine.scene.create("inner", outer);
  inner.transform().setLocalRotation(euler(0, 30, 0));
  inner.add<Interpolated>();
  inner.add<Interpolated>().maxBlendDistance = 0.0f;  // a second one here, never blending
  inner.add<Stepper>().stride = 0.3f;
  GameObject& leaf = engine.scene.create("leaf", inner);
  leaf.transform().setLocalPosition({0.25f, 1.0f, -2.0f});
  GameObject& still = engine.scene.create("still");
  const Interpolation& at = engine.interpolation;
  auto samePlace = [&](const Transform& t) {
    const Vector3 alone = at.drawnPosition(t);
    const Vector3 fromPoses(at.poses().matrix(t)[3]);
    return std::memcmp(&alone, &fromPoses, sizeof alone) == 0;
  };
  for (float dt : {0.02f, 0.02f, 0.013f, 0.02f, 0.031f}) {
    engine.runFrame(dt);
    for (const GameObject* o : {&other, &outer, &inner, &leaf, &still})
      EXPECT_TRUE(samePlace(o->transform())) << o->name() << " after " << dt;
  }
  EXPECT_NE(at.drawnPosition(leaf.transform()), leaf.transform().position()) << "it blends";
  inner.get<Interpolated>()->snap();  // the leaf goes with the outer one now
  EXPECT_TRUE(samePlace(leaf.transform()));
  EXPECT_TRUE(samePlace(inner.transform()));
}

}  // namespace
}  // namespace orb::test
