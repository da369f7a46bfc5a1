/*
 * Checks how a BlackHole builds its rings of particle emitters and how it pulls an object once
 * told to. The fixture makes one emitter template, and its helper creates a hole, fills in the
 * fields and runs a frame before handing it back, so tests find the rings already built. The pull
 * tests then call AtraerObjeto with a transform and advance the engine in 0.02 s frames, comparing
 * positions with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "bodies/BlackHole.h"
#include "bodies/BodiesFixture.h"
#include "engine/render/ParticleSystem.h"

namespace orb::test {
namespace {

class BlackHoles : public BodiesTest {
 protected:
  BlackHoles() {
    GameObject& e = scene.createTemplate("Emitter");
    e.transform().setLocalRotation(euler(90, 0, 0));
    e.add<ParticleSystem>();
    emitter = e.ref();
  }
  // The fields are set between adding the component and running the frame, so the rings are built
  // from these values. With them ring c has radius 2 + c and particle size 0.5 + 0.25 * c. Passing
  // 0 colours gives a hole with no emitters, which suits tests of the pull alone.
  BlackHole& hole(int colours, int P, const Vector3& at = Vector3(0.0f)) {
    GameObject& o = scene.create("BlackHole");
    o.setTag("BlackHole");
    o.transform().setPosition(at);
    auto& h = o.add<BlackHole>();
    for (int c = 0; c < colours; ++c)
      h.colors.push_back(Material::additive({1, 1, 1, 1}, "Ring" + std::to_string(c)));
    h.particlesOfSameColor = P;
    h.particleObject = emitter;
    h.minRadius = 2;
    h.radiusIncrement = 1;
    h.minSize = 0.5f;
    h.sizeIncrement = 0.25f;
    h.gravityConstant = 5;
    frames(1);
    return h;
  }
  Ref<GameObject> emitter;
};

// The step is 360 / P cut to a whole number: 360 / 7 is about 51.4 and gives 51, so the seventh
// emitter sits at 306 degrees and the gap back to the first is 54.
TEST_F(BlackHoles, RingAnglesAreWholeDegreeSteps) {
  const struct {
    int P;
    float step;
  } cases[] = {{7, 51.0f}, {8, 45.0f}, {1, 360.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    BlackHole& h = hole(1, c.P);
    EXPECT_EQ(h.angleStep(), c.step);
    ASSERT_EQ(h.gameObject().childCount(), static_cast<size_t>(c.P));
    for (int i = 0; i < c.P; ++i) {
      const auto* ps = h.gameObject().child(size_t(i)).get<ParticleSystem>();
      EXPECT_EQ(ps->shape.rotation, Vector3(0, 0, c.step * float(i)));
    }
  }
}

TEST_F(BlackHoles, EachColourIsARingWithItsRadiusAndSize) {
  BlackHole& h = hole(3, 4, {5, 0, 5});
  ASSERT_EQ(h.gameObject().childCount(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const GameObject& e = h.gameObject().child(i);
    // Children are ordered ring by ring, four to a colour, so indices 0-3 belong to ring 0, 4-7 to
    // ring 1 and 8-11 to ring 2.
    const size_t ring = i / 4;
    const auto* ps = e.get<ParticleSystem>();
    EXPECT_EQ(ps->shape.radius, 2.0f + float(ring));
    EXPECT_EQ(ps->main.startSize.constant(), 0.5f + 0.25f * float(ring));
    EXPECT_TRUE(ps->main.startSize.isConstant());
    EXPECT_EQ(ps->sharedMaterial()->name, "Ring" + std::to_string(ring));
    // Every emitter sits at the hole's centre with the template's own rotation.
    EXPECT_EQ(e.transform().localPosition(), Vector3(0.0f));
    EXPECT_EQ(e.transform().localRotation(), emitter->transform().localRotation());
  }
}

TEST_F(BlackHoles, PullRemovesTheFractionGTimesTheStepOfTheOffset) {
  const struct {
    float g;
    int steps;
    float distance;
  } cases[] = {
      {5.0f, 1, 9.0f},
      {5.0f, 20, 10.0f * std::pow(0.9f, 20.0f)},  // about 1.2
      {50.0f, 1, 0.0f},                           // g * dt = 1 lands on the centre
      {75.0f, 1, 5.0f},                           // 1.5 overshoots to the other side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    BlackHole& h = hole(0, 1, {3, 0, -2});
    h.gravityConstant = c.g;
    GameObject& meteorObject = scene.create("Meteor");
    // The object starts 10 units from the hole along z only. With g = 5 and a step of 0.02 s the
    // fraction is 0.1, so one step leaves 9.
    meteorObject.transform().setPosition(Vector3(3, 0, 8));
    h.AtraerObjeto(meteorObject.transform());
    EXPECT_TRUE(h.pulling());
    for (int i = 0; i < c.steps; ++i)
      frames(1, 0.02f);
    // The expected distances count fixed steps, so a frame that ran none or two would make them
    // meaningless.
    ASSERT_EQ(engine.lastFrameSteps(), 1);
    const Vector3 offset = meteorObject.transform().position() - Vector3(3, 0, -2);
    EXPECT_NEAR(std::abs(offset.z), c.distance, 1e-4f);
    // The distance is compared without its sign, so the overshoot needs this check: 10 * (1 - 1.5)
    // = -5.
    if (c.g == 75.0f) {
      EXPECT_LT(offset.z, 0.0f);
    }
    EXPECT_EQ(offset.x, 0.0f);
    scene.destroy(meteorObject);
    scene.destroy(h.gameObject());
  }
}

TEST_F(BlackHoles, NothingMovesUntilToldAndAGoneObjectIsLeftAlone) {
  BlackHole& h = hole(2, 3);
  GameObject& m = scene.create("Meteor");
  m.transform().setPosition({4, 0, 0});
  frames(30, 0.02f);
  EXPECT_FALSE(h.pulling());
  EXPECT_EQ(m.transform().position(), Vector3(4, 0, 0));
  h.AtraerObjeto(m.transform());
  scene.destroy(m);
  frames(5, 0.02f);
  // Losing the target does not clear the pulling state; the hole can then be given another object.
  EXPECT_TRUE(h.pulling());
  // No steps while paused.
  GameObject& other = scene.create("Other");
  other.transform().setPosition({0, 0, 4});
  h.AtraerObjeto(other.transform());
  engine.time.timeScale = 0.0f;
  frames(10, 0.02f);
  EXPECT_EQ(other.transform().position(), Vector3(0, 0, 4));
}

// The colours are present here, so the zero count per ring alone leaves the hole without children.
TEST_F(BlackHoles, NoRingWithoutEmittersPerRing) {
  BlackHole& h = hole(3, 0);
  EXPECT_EQ(h.gameObject().childCount(), 0u);
}

}  // namespace
}  // namespace orb::test
