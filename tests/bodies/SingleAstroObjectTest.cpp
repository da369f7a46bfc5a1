/*
 * Checks how a single body picks, turns, scales and pushes its model, and how that model breaks
 * up. The tests fill the shared configuration, create a body and run a frame in which it builds
 * itself. The draw tests then take the same ranges in the same order from a second generator
 * seeded with kSeed, so a draw added, dropped or moved in the component shows up as a mismatch.
 * The break-up tests start DestruirObjeto on the meteor, so the routine's host is neither the body
 * nor the part that disappears.
 */
#include <gtest/gtest.h>

#include <set>

#include "bodies/BodiesFixture.h"
#include "bodies/BodyDraws.h"
#include "bodies/SingleAstroObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace orb::test {
namespace {

class SingleBodies : public BodiesTest {
 protected:
  SingleBodies() {
    engine.addSystem<PhysicsWorld>();
    config->minScale = 0.5f;
    config->maxScale = 1.5f;
    config->zRotation = 15.0f;
    config->impulsePower = 4.0f;
  }
  // A model with a renderer, and with a dynamic rigid body of 2 kg if asked.
  Ref<GameObject> model(const char* name, bool body) {
    GameObject& m = scene.createTemplate(name);
    m.add<MeshRenderer>();
    if (body) {
      Rigidbody::Settings s;
      s.mass = 2.0f;
      m.add<Rigidbody>(s);
      m.add<SphereCollider>(0.5f);
    }
    return m.ref();
  }
  // Puts the component on the given object, or on a new one. The configuration has to be set
  // before the next frame, because that is when the body builds itself.
  SingleAstroObject& makeBody(GameObject* root = nullptr) {
    GameObject& o = root ? *root : scene.create("Body");
    auto& b = o.add<SingleAstroObject>();
    b.singleAstroObjectConfiguration = config;
    return b;
  }

  std::shared_ptr<SingleAstroObjectConfiguration> config =
      std::make_shared<SingleAstroObjectConfiguration>();
};

TEST_F(SingleBodies, ModelIsChosenTurnedScaledRecolouredAndPushedInDrawOrder) {
  config->models = {model("M0", true), model("M1", true), model("M2", true)};
  config->materials = {Material::lit({1, 0, 0, 1}, "Red"), Material::lit({0, 0, 1, 1}, "Blue")};
  config->hasImpulse = true;
  SingleAstroObject& body = makeBody();
  frames(1);

  Rng ref(kSeed);
  // Integer ranges leave out the upper bound: range(0, 3) gives 0, 1 or 2, one index for each of
  // the three models.
  const int i = ref.range(0, 3);
  // The tilt is drawn in tens of degrees from -3 to 2 and the turn from 0 to 35, so a = -3 and b =
  // 35 mean -30 and 350 degrees.
  const int a = ref.range(-3, 3), b = ref.range(0, 36);
  const float scale = BodyDraws::snapScale(ref.range(0.5f, 1.5f));
  const int j = ref.range(0, 2);
  const float u = ref.range(-1.0f, 1.0f), w = ref.range(-1.0f, 1.0f);

  const GameObject& copy = *body.instancedObject();
  EXPECT_EQ(copy.parent(), &body.gameObject());
  EXPECT_EQ(copy.name(), "M" + std::to_string(i));
  EXPECT_EQ(copy.transform().localScale(), Vector3(scale));
  const Quaternion expected = euler(10.0f * float(a), 10.0f * float(b), 15.0f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(copy.transform().localRotation(), expected)), 0.99999f);
  EXPECT_EQ(copy.get<MeshRenderer>()->sharedMaterial()->name, j == 0 ? "Red" : "Blue");
  // An impulse of (u, 0, w) * 4 on 2 kg; the step since has not changed it (no gravity, damping).
  const Vector3 v = copy.get<Rigidbody>()->velocity();
  EXPECT_NEAR(glm::length(v - Vector3(u, 0, w) * 2.0f), 0.0f, 1e-4f);
  // The next values agree only if both generators have been advanced equally far, which catches a
  // surplus draw that changed nothing visible.
  EXPECT_EQ(Random::value(), ref.value()) << "no draw beyond the push";
}

TEST_F(SingleBodies, TiltStaysBetweenMinusThirtyAndTwentyDegrees) {
  config->models = {model("M", false)};
  std::set<int> tilts;
  // With six equally likely tilts, 300 bodies leave practically no chance that one of them is
  // missing from the set.
  for (int n = 0; n < 300; ++n) {
    SingleAstroObject& body = makeBody();
    frames(1);
    // Forward is (sin y cos x, -sin x, cos y cos x) for Euler (x, y, z).
    const Vector3 f = body.instancedObject()->transform().forward();
    // Inverts the formula above: f.y = 0.5 gives a tilt of -30. Rounding to whole degrees removes
    // the float error, which would otherwise put near-equal values into the set. The roll of 15
    // degrees is about the forward axis and leaves it unchanged.
    tilts.insert(static_cast<int>(std::lround(-std::asin(f.y) * kRad2Deg)));
    scene.destroy(body.gameObject());
  }
  EXPECT_EQ(tilts, (std::set<int>{-30, -20, -10, 0, 10, 20}));
}

TEST_F(SingleBodies, WithoutModelsTheBodyItselfIsRescaledAndPushedIfItHasABody) {
  for (bool withBody : {true, false}) {
    SCOPED_TRACE(withBody);
    // Each pass starts the stream anew, since the pass before has already used draws from it.
    Random::seed(kSeed);
    GameObject& root = scene.create("Star");
    root.transform().setLocalScale(3.0f);  // what population gave it
    if (withBody) {
      root.add<Rigidbody>();
      root.add<SphereCollider>();
    }
    // The push is still expected below when there is a rigid body: without models this flag does
    // not hold it back.
    config->hasImpulse = false;
    makeBody(&root);
    frames(1);

    Rng ref(kSeed);
    // The scale is the first draw here, with no model index or turn before it. It replaces the 3.0
    // set above and is not multiplied by it.
    EXPECT_EQ(root.transform().localScale(), Vector3(BodyDraws::snapScale(ref.range(0.5f, 1.5f))));
    EXPECT_EQ(root.childCount(), 0u);
    if (withBody) {
      const float u = ref.range(-1.0f, 1.0f), w = ref.range(-1.0f, 1.0f);
      EXPECT_NEAR(glm::length(root.get<Rigidbody>()->velocity() - Vector3(u, 0, w) * 4.0f), 0.0f,
                  1e-4f);
    }
    EXPECT_EQ(Random::value(), ref.value());
  }
}

TEST_F(SingleBodies, ImpulseNeedsARigidBodyOnTheModel) {
  config->models = {model("M", false)};
  config->hasImpulse = true;
  makeBody();
  frames(1);
  Rng ref(kSeed);
  // A single model still costs a draw, although range(0, 1) can only give 0. No material index
  // follows the scale, because the material list is empty.
  ref.range(0, 1);
  ref.range(-3, 3);
  ref.range(0, 36);
  ref.range(0.5f, 1.5f);
  EXPECT_EQ(Random::value(), ref.value()) << "no push was drawn";
}

TEST_F(SingleBodies, BreakUpSwellsThenShrinksThePartAway) {
  const struct {
    float scale;
    // The part grows by 0.1 three times, then loses 0.4 a step. From 1.0 it reaches 1.3, then 0.9,
    // 0.5 and 0.1, and the next step would be -0.3, so it is destroyed. That last step leaves no
    // scale to record.
    std::vector<float> steps;
  } cases[] = {
      {1.0f, {1.1f, 1.2f, 1.3f, 0.9f, 0.5f, 0.1f}},
      {0.1f, {0.2f, 0.3f, 0.4f}},  // the first shrink reaches 0 and destroys it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    config->models = {model("Satellite", false)};
    SingleAstroObject& body = makeBody();
    frames(1);
    GameObject& part = *body.instancedObject();
    part.transform().setLocalScale(c.scale);
    const Ref<GameObject> partRef = part.ref();

    const float dt = 1.0f / 200.0f;
    const double start = engine.time.time;
    meteor().startRoutine(body.DestruirObjeto(partRef, 0.05f));
    EXPECT_EQ(part.transform().localScale().x, c.scale) << "the first frame is waited";
    std::vector<float> seen;
    float last = c.scale;
    const double gone = runUntil(
        [&] {
          if (!partRef) return true;
          const float x = partRef->transform().localScale().x;
          // Only changes are recorded. A step lasts 0.05 s, ten frames of 1/200 s, so none can
          // slip by between two looks.
          if (x != last) seen.push_back(last = x);
          return false;
        },
        1000, dt);
    ASSERT_EQ(seen.size(), c.steps.size());
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i], c.steps[i], 1e-5f) << i;
    // One frame, then one 0.05 s wait per step.
    const double expected = dt + 0.05 * static_cast<double>(c.steps.size());
    EXPECT_GE(gone - start, expected - 1e-6);
    // A wait ends on a frame boundary and so may run over by up to a frame; the limit allows one
    // for each wait and one for the start.
    EXPECT_LE(gone - start, expected + static_cast<double>(c.steps.size() + 1) * dt);
    EXPECT_TRUE(body.gameObject().alive()) << "only the part goes";
    scene.destroy(body.gameObject());
  }
}

TEST_F(SingleBodies, BreakUpEndsWhenThePartOrTheBodyGoesFirst) {
  config->models = {model("Astronaut", false)};
  for (bool bodyGoes : {false, true}) {
    SCOPED_TRACE(bodyGoes);
    SingleAstroObject& body = makeBody();
    frames(1);
    GameObject& part = *body.instancedObject();
    meteor().startRoutine(body.DestruirObjeto(part.ref(), 0.05f));
    // Six frames are 0.1 s, which stops the break-up partway. The 60 frames that follow give the
    // routine ample time to notice the loss and end.
    frames(6);
    scene.destroy(bodyGoes ? body.gameObject() : part);
    frames(60);
    EXPECT_EQ(scene.routines().count(), 0u);
    if (!bodyGoes) scene.destroy(body.gameObject());
  }
}

}  // namespace
}  // namespace orb::test
