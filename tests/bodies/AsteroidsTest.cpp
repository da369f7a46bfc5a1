/*
 * Builds asteroid fields from a small configuration and checks their layout, count and materials,
 * and the routine that breaks a rock up. The layout test replays the random draws with a second
 * generator of the same seed, so the order of draws in the field's code is part of what it fixes:
 * one draw more, less or moved shifts the values after it. The other tests look at sets of
 * outcomes over many fields, at configurations that yield no rocks, and at the timing of the
 * shrinking.
 */
#include <gtest/gtest.h>

#include <set>

#include "bodies/Asteroids.h"
#include "bodies/BodiesFixture.h"
#include "bodies/BodyDraws.h"
#include "engine/render/MeshRenderer.h"

namespace orb::test {
namespace {

class AsteroidFields : public BodiesTest {
 protected:
  AsteroidFields() {
    // Two models and three materials, the upper bounds of the index draws replayed in the layout
    // test; the names tell there which model a rock came from.
    for (const char* name : {"RockA", "RockB"}) {
      GameObject& m = scene.createTemplate(name);
      m.setTag("Asteroid");
      m.add<MeshRenderer>();
      config->asteroidsModels.push_back(m.ref());
    }
    for (const char* name : {"Grey", "Brown", "Dark"})
      config->materials.push_back(Material::lit({0.5f, 0.5f, 0.5f, 1}, name));
    config->minNumOfAsteroids = 3;
    config->maxNumOfAsteroids = 6;
    config->AsteroidsMinScale = 0.3f;
    config->AsteroidsMaxScale = 1.6f;
    config->minDst = 2;
    config->maxDst = 6;
  }
  Asteroids& field() {
    auto& a = scene.create("Field").add<Asteroids>();
    // Set before the frame below, by whose end the rocks exist. The configuration is shared, so a
    // test changes it before calling field().
    a.asteroidsConfiguration = config;
    frames(1);
    return a;
  }

  std::shared_ptr<AsteroidsConfiguration> config = std::make_shared<AsteroidsConfiguration>();
};

TEST_F(AsteroidFields, AsteroidsLieOnTheRingInDrawOrder) {
  Asteroids& f = field();
  Rng ref(kSeed);
  const int count = ref.range(3, 6);
  // Count and material are drawn once, ahead of the draws for each rock.
  const int k = ref.range(0, 3);
  ASSERT_EQ(f.asteroidList().size(), static_cast<size_t>(count));
  ASSERT_EQ(f.gameObject().childCount(), static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    SCOPED_TRACE(n);
    const int i = ref.range(0, 2);
    // The initializers in one declaration run from left to right, so the draws keep their order;
    // as arguments of a single call they would have no fixed order.
    const float d = ref.range(2.0f, 6.0f), phi = ref.range(0.0f, 6.2831855f);
    const int a = ref.range(0, 36), b = ref.range(0, 36), c = ref.range(0, 36);
    const float s = BodyDraws::snapScale(ref.range(0.3f, 1.6f));

    const GameObject& rock = *f.asteroidList()[static_cast<size_t>(n)];
    EXPECT_EQ(&rock, &f.gameObject().child(static_cast<size_t>(n)));
    EXPECT_EQ(rock.name(), i == 0 ? "RockA" : "RockB");
    EXPECT_NEAR(glm::length(rock.transform().localPosition() -
                            Vector3(d * std::cos(phi), 0, d * std::sin(phi))),
                0.0f, 1e-5f);
    // The draws run from 0 to 35, so the angles are multiples of ten degrees from 0 to 350.
    const Quaternion expected = euler(10.0f * float(a), 10.0f * float(b), 10.0f * float(c));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(rock.transform().localRotation(), expected)), 0.99999f);
    EXPECT_EQ(rock.transform().localScale(), Vector3(s));
    EXPECT_EQ(rock.get<MeshRenderer>()->sharedMaterial(), config->materials[size_t(k)]);
  }
}

TEST_F(AsteroidFields, CountExcludesTheUpperBound) {
  // Bounds 3 and 6 give 3, 4 or 5 rocks. Equal bounds give just that number, so 4 and 4 make four
  // rocks and 0 and 0 make none.
  const struct {
    int min, max;
    std::set<size_t> counts;
  } cases[] = {{3, 6, {3, 4, 5}}, {4, 4, {4}}, {0, 0, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.min);
    config->minNumOfAsteroids = c.min;
    config->maxNumOfAsteroids = c.max;
    std::set<size_t> seen;
    // Forty fields are plenty for each of three equally likely counts to turn up.
    for (int n = 0; n < 40; ++n) {
      Asteroids& f = field();
      EXPECT_EQ(f.gameObject().childCount(), f.asteroidList().size());
      seen.insert(f.asteroidList().size());
      scene.destroy(f.gameObject());
    }
    EXPECT_EQ(seen, c.counts);
  }
}

TEST_F(AsteroidFields, OneMaterialPerFieldAndFieldsDiffer) {
  std::set<const Material*> perField;
  for (int n = 0; n < 20; ++n) {
    Asteroids& f = field();
    std::set<const Material*> here;
    for (GameObject* rock : f.gameObject().children())
      here.insert(rock->get<MeshRenderer>()->sharedMaterial().get());
    EXPECT_EQ(here.size(), 1u);
    perField.insert(here.begin(), here.end());
  }
  // Shows that the material is drawn anew for each field and not once for the whole run.
  EXPECT_GT(perField.size(), 1u);
}

TEST_F(AsteroidFields, BrokenConfigurationsLeaveTheFieldEmpty) {
  config->materials.clear();
  EXPECT_EQ(field().gameObject().childCount(), 0u);
  // A material goes back in first, so that this time the missing models alone keep the field
  // empty.
  config->materials.push_back(Material::lit({1, 1, 1, 1}));
  config->asteroidsModels.clear();
  EXPECT_EQ(field().gameObject().childCount(), 0u);
  config->minNumOfAsteroids = config->maxNumOfAsteroids = -2;
  EXPECT_EQ(field().gameObject().childCount(), 0u);
}

TEST_F(AsteroidFields, BreakUpShrinksByTenthsEveryTenthOfASecond) {
  // The first step comes at once and the rock goes one wait after its last: 0.2 shrinks to 0.1 at
  // the start and to 0 after 0.1 s, and is gone after 0.2 s. So the seconds are a tenth for each
  // step.
  const struct {
    float scale;
    std::vector<float> steps;
    double seconds;
  } cases[] = {
      {0.2f, {0.1f, 0.0f}, 0.2},
      // Single precision leaves a remainder after three steps, so a fourth is needed.
      {0.3f, {0.2f, 0.1f, 1.5e-8f, -0.1f}, 0.4},
  };
  config->minNumOfAsteroids = config->maxNumOfAsteroids = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    Asteroids& f = field();
    GameObject& rock = f.gameObject().child(0);
    rock.transform().setLocalScale(c.scale);
    // The rock is destroyed during the run, so the loop below asks this reference, which then
    // tests false, and no longer touches `rock`.
    const Ref<GameObject> rockRef = rock.ref();
    const float dt = 1.0f / 200.0f;
    const double start = engine.time.time;
    meteor().startRoutine(f.DestruirAsteroide(rockRef));
    std::vector<float> seen{rock.transform().localScale().x};  // the first step is at once
    const double gone = runUntil(
        [&] {
          if (!rockRef) return true;
          const float x = rockRef->transform().localScale().x;
          // Only changes are kept: with frames of 5 ms a size lasts for about twenty of them.
          if (x != seen.back()) seen.push_back(x);
          return false;
        },
        1000, dt);
    // Must stop the test on a mismatch, because the loop below indexes the expected steps by what
    // was seen.
    ASSERT_EQ(seen.size(), c.steps.size());
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i], c.steps[i], 1e-7f) << i;
    EXPECT_GE(gone - start, c.seconds - 1e-6);
    // Each wait may end up to one frame late, so the allowance grows with the steps: two steps of
    // 0.2 s in total may take 0.21 s.
    EXPECT_LE(gone - start, c.seconds + static_cast<double>(c.steps.size()) * dt + 1e-6);
    EXPECT_TRUE(f.gameObject().alive()) << "the field stays without its last asteroid";
    scene.destroy(f.gameObject());
  }
}

TEST_F(AsteroidFields, BreakUpEndsWhenTheFieldGoesFirst) {
  Asteroids& f = field();
  // The meteor runs the routine, not the field, so destroying the field does not take the runner
  // with it. The routine has to end by itself once its rock is gone, and the count below shows
  // that none is left.
  meteor().startRoutine(f.DestruirAsteroide(f.gameObject().child(0).ref()));
  frames(3);
  scene.destroy(f.gameObject());
  frames(60);
  EXPECT_EQ(scene.routines().count(), 0u);
}

}  // namespace
}  // namespace orb::test
