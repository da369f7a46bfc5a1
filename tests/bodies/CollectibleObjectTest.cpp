/*
 * Checks a collectible's life: finding its model and effect among its children, spinning the
 * model, and shrinking away when picked up. The fixture builds a root with two children in that
 * order and runs a frame so the references are set. Spin is counted per frame and the shrink in
 * scaled seconds, so the tests vary frame length and time scale separately. Break-up routines run
 * on the meteor, because the collectible is destroyed by them.
 */
#include <gtest/gtest.h>

#include "bodies/BodiesFixture.h"
#include "bodies/CollectibleObject.h"

namespace orb::test {
namespace {

class Collectibles : public BodiesTest {
 protected:
  CollectibleObject& collectible(float rotX = 0.0f, float rotY = 2.0f) {
    GameObject& root = scene.create("Coin");
    // Creation order matters: the first child becomes the model and the second the effect.
    GameObject& model = scene.create("Model", root);
    model.setTag("Coin");
    scene.create("Sparkles", root);
    auto& c = root.add<CollectibleObject>();
    c.rotVelocityX = rotX;
    c.rotVelocityY = rotY;
    frames(1);
    return c;
  }
};

TEST_F(Collectibles, FindsItsModelAndEffectAtCreation) {
  CollectibleObject& c = collectible();
  EXPECT_EQ(c.model()->name(), "Model");
  EXPECT_EQ(c.effect()->name(), "Sparkles");
  // Fewer children leave the references unset; nothing spins then.
  GameObject& bare = scene.create("Bare");
  // The second frame gives the spin a chance to run with no model set.
  auto& b = bare.add<CollectibleObject>();
  frames(2);
  EXPECT_FALSE(b.model());
  EXPECT_FALSE(b.effect());
}

TEST_F(Collectibles, SpinIsPerFrameAndStopsOnlyWhilePaused) {
  CollectibleObject& c = collectible(0.0f, 2.0f);
  const Transform& model = c.model()->transform();
  const struct {
    float timeScale;
    float dt;
    int frames;
    float degrees;
  } cases[] = {
      {1.0f, 1.0f / 60.0f, 60, 120.0f},  // 120 deg a second at 60 frames per second
      {1.0f, 1.0f / 30.0f, 30, 60.0f},   // 60 at 30
      {0.5f, 1.0f / 60.0f, 10, 20.0f},   // a black hole's slow motion leaves the spin alone
      {0.0f, 1.0f / 60.0f, 10, 0.0f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.timeScale);
    engine.time.timeScale = k.timeScale;
    const Quaternion before = model.rotation();
    // Turns are added up frame by frame, at 2 degrees each, so the total stays clear of the wrap
    // at 180 degrees in yawOf.
    float turned = 0;
    for (int i = 0; i < k.frames; ++i) {
      const Quaternion was = model.rotation();
      engine.runFrame(k.dt);
      // New rotation times the inverse of the old one is the turn in world space, which is what
      // yawOf expects.
      turned += yawOf(model.rotation() * glm::inverse(was));
    }
    EXPECT_NEAR(turned, k.degrees, 1e-2f);
    if (k.timeScale == 0.0f) {
      EXPECT_EQ(model.rotation(), before);
    }
  }
}

TEST_F(Collectibles, WorldXTurnComesBeforeTheWorldYTurn) {
  CollectibleObject& c = collectible(90.0f, 90.0f);
  const Quaternion before = c.model()->transform().rotation();
  frames(1);
  // The right-hand factor of a quaternion product acts first, so this is the X turn followed by
  // the Y turn. With 90 degrees on both axes the opposite order gives a clearly different result.
  const Quaternion expected = angleAxis(90, {0, 1, 0}) * angleAxis(90, {1, 0, 0}) * before;
  // q and -q are the same rotation, hence the absolute value.
  EXPECT_GT(std::abs(glm::dot(c.model()->transform().rotation(), expected)), 0.99999f);
}

// Each step takes a fixed 0.2 off the scale, whatever it started from: 0.4 goes to 0.2 and then 0,
// and two waits of 0.05 s make 0.1 s.
TEST_F(Collectibles, ShrinkAwayTakesFifthsEveryTwentiethOfASecond) {
  const struct {
    float scale;
    std::vector<float> steps;
    double seconds;
  } cases[] = {
      // The fifth step leaves about 3e-8 in single precision; the sixth goes below 0 and the
      // object lives one more wait with that negative scale.
      {1.0f, {0.8f, 0.6f, 0.4f, 0.2f, 3e-8f, -0.2f}, 0.3},
      {0.4f, {0.2f, 0.0f}, 0.1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.scale);
    CollectibleObject& c = collectible();
    c.transform().setLocalScale(k.scale);
    const Ref<GameObject> self = c.gameObject().ref();
    const float dt = 1.0f / 400.0f;
    const double start = engine.time.time;
    meteor().startRoutine(c.DestruirObjeto(self));
    // The first value is read before a frame has run, as starting the routine already takes the
    // first step.
    std::vector<float> seen{self->transform().localScale().x};
    const double gone = runUntil(
        [&] {
          // The ref is tested first, because the scale cannot be read once the object is gone.
          if (!self) return true;
          const float x = self->transform().localScale().x;
          if (x != seen.back()) seen.push_back(x);
          return false;
        },
        1000, dt);
    // Must stop on a mismatch, since the loop indexes both lists.
    ASSERT_EQ(seen.size(), k.steps.size());
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i], k.steps[i], 1e-7f) << i;
    EXPECT_GE(gone - start, k.seconds - 1e-6);
    // Each wait can end up to one frame late: six steps at 1/400 s allow 0.315 s in place of 0.3.
    EXPECT_LE(gone - start, k.seconds + static_cast<double>(k.steps.size()) * dt + 1e-6);
    EXPECT_EQ(scene.routines().count(), 0u);
  }
}

TEST_F(Collectibles, ShrinkWaitsStretchWithTheTimeScaleAndStopWhilePaused) {
  CollectibleObject& c = collectible();
  meteor().startRoutine(c.DestruirObjeto(c.gameObject().ref()));
  engine.time.timeScale = 0.0f;
  frames(60);
  EXPECT_FLOAT_EQ(c.transform().localScale().x, 0.8f);
  engine.time.timeScale = 0.5f;
  // 0.05 s of scaled time is 0.1 s of real time.
  frames(5, 0.019f);
  EXPECT_FLOAT_EQ(c.transform().localScale().x, 0.8f);
  frames(1, 0.019f);
  EXPECT_FLOAT_EQ(c.transform().localScale().x, 0.6f);
}

TEST_F(Collectibles, WholeBreakUpShrinksBothChildrenThenGoesAfterHalfASecond) {
  CollectibleObject& c = collectible();
  const Ref<GameObject> self = c.gameObject().ref(), model = c.model(), effect = c.effect();
  meteor().startRoutine(c.DestruirObjetos());
  EXPECT_FLOAT_EQ(model->transform().localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(effect->transform().localScale().x, 0.8f);
  const double start = engine.time.time;
  // Frames last 0.005 s, so the tolerance of 0.006 allows about one frame of lateness.
  const double gone = runUntil([&] { return !self; }, 1000, 1.0f / 200.0f);
  EXPECT_NEAR(gone - start, 0.5, 0.006);
  EXPECT_FALSE(model);
  EXPECT_FALSE(effect);
  // Half a second more lets the children's own routines notice that their objects are gone and
  // end.
  frames(30);
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(Collectibles, ShrinkEndsWhenTheChunkTakesTheCollectibleFirst) {
  GameObject& chunk = scene.create("Chunk");
  GameObject& root = scene.create("Coin", chunk);
  scene.create("Model", root);
  scene.create("Effect", root);
  auto& c = root.add<CollectibleObject>();
  frames(1);
  meteor().startRoutine(c.DestruirObjeto(root.ref()));
  // One frame leaves the routine inside its first wait, so it resumes after its object has been
  // destroyed with the chunk.
  frames(1);
  scene.destroy(chunk);
  frames(30);
  EXPECT_EQ(scene.routines().count(), 0u);
  EXPECT_TRUE(meteor().alive());
}

}  // namespace
}  // namespace orb::test
