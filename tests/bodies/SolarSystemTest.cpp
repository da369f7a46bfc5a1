/*
 * Checks a solar system from the frame in which it builds itself, through its orbits and spins, to
 * the break-up of one planet. The fixture supplies templates and ranges that a test may narrow
 * before it creates a system, since they are read when the first frame runs. One test replays the
 * seeded draws to predict every sun and planet value, while others set equal limits to fix a speed
 * or adjacent ones to fix a count. Orbits follow scaled time in degrees per second; spins are a
 * fixed angle per frame and only stop when time does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include <glm/gtx/quaternion.hpp>

#include "bodies/BodiesFixture.h"
#include "bodies/BodyDraws.h"
#include "bodies/SceneObjectEx.h"
#include "bodies/SolarSystem.h"
#include "engine/render/LineRenderer.h"

namespace orb::test {
namespace {

// Holds two suns, three planets and three orbit materials, each with its own name, so a test can
// tell from the name which one was picked. The configuration is shared by all systems of a test,
// so a changed limit applies to those built afterwards.
class SolarSystems : public BodiesTest {
 protected:
  SolarSystems() {
    for (const char* name : {"SunA", "SunB"})
      data().suns.push_back(scene.createTemplate(name).ref());
    for (const char* name : {"PlanetA", "PlanetB", "PlanetC"})
      data().planets.push_back(planetTemplate(name).ref());
    GameObject& orbit = scene.createTemplate("Orbit");
    orbit.add<LineRenderer>();
    data().orbit = orbit.ref();
    for (const char* name : {"Orbit0", "Orbit1", "Orbit2"})
      data().orbitMaterials.push_back(Material::unlit({1, 1, 1, 1}, name));
    SolarSystemData& d = data();
    d.minNumOfPlanets = 2;
    d.maxNumOfPlanets = 5;
    d.minDst = 3;
    d.maxDst = 9;
    d.PlanetsMinScale = 0.4f;
    d.PlanetsMaxScale = 1.2f;
    d.SunMinScale = 1.0f;
    d.SunMaxScale = 2.0f;
    d.PlanetsMinTVelocity = 10;
    d.PlanetsMaxTVelocity = 40;
    d.PlanetsMinRVelocity = 0.5f;
    d.PlanetsMaxRVelocity = 3;
  }
  SolarSystemData& data() { return config->solarSystemData; }

  // Only creates the system, leaving time to place the root before the first frame builds the sun
  // and planets. The spin is in degrees per frame.
  SolarSystem& makeSystem(float sunSpin = 0.7f) {
    GameObject& root = scene.create("SolarSystem");
    auto& system = root.add<SolarSystem>();
    system.solarSystemConfiguration = config;
    system.sunVelocityRotation = sunSpin;
    return system;
  }
  // Builds one system in the next frame.
  SolarSystem& built(float sunSpin = 0.7f) {
    SolarSystem& s = makeSystem(sunSpin);
    frames(1);
    return s;
  }

  std::shared_ptr<SolarSystemConfiguration> config = std::make_shared<SolarSystemConfiguration>();
};

// The size in degrees of the turn that leads from a to b. The product is normalised first because
// glm::angle expects a unit quaternion, and rounding can leave it slightly off.
float angleBetween(const Quaternion& a, const Quaternion& b) {
  return glm::degrees(glm::angle(glm::normalize(b * glm::inverse(a))));
}

TEST_F(SolarSystems, DrawsInTheOrderTheFieldIsRebuiltFrom) {
  SolarSystem& system = makeSystem();
  frames(1);

  const SolarSystemData& d = data();
  Rng ref(kSeed);
  // From here the order of the draws is what is being tested: sun, its turn, its scale, the planet
  // count, then all the draws of one planet before those of the next.
  const int sunIndex = ref.range(0, 2);
  const float yaw = 10.0f * static_cast<float>(ref.range(0, 36));
  const float sunScale = BodyDraws::snapScale(ref.range(d.SunMinScale, d.SunMaxScale));
  const int n = ref.range(d.minNumOfPlanets, d.maxNumOfPlanets);

  const GameObject& sun = *system.sunObject();
  EXPECT_EQ(sun.name(), sunIndex == 0 ? "SunA" : "SunB");
  EXPECT_EQ(sun.parent(), &system.gameObject());
  // The first frame's spin is on top of the drawn turn.
  EXPECT_LT(angleBetween(sun.transform().localRotation(), euler(0, yaw + 0.7f, 0)), 0.01f);
  EXPECT_EQ(sun.transform().localScale(), Vector3(sunScale));
  // Stops the test on a wrong count, because the loop below indexes the list up to n.
  ASSERT_EQ(system.livePlanets().size(), static_cast<size_t>(n));

  const char* names[] = {"PlanetA", "PlanetB", "PlanetC"};
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const int which = ref.range(0, 3);
    const float dist = ref.range(d.minDst, d.maxDst);
    const float phi = ref.range(0.0f, 6.2831855f);
    const int k1 = ref.range(0, 36), k2 = ref.range(0, 36), k3 = ref.range(0, 36);
    const float scale = BodyDraws::snapScale(ref.range(d.PlanetsMinScale, d.PlanetsMaxScale));
    float tras = ref.range(d.PlanetsMinTVelocity, d.PlanetsMaxTVelocity);
    // The direction has a draw of its own right after each speed, and it is used up whether or not
    // the sign flips. A value of 0.7 turns 25 into -25.
    if (ref.value() > 0.5f) tras = -tras;
    float rot = ref.range(d.PlanetsMinRVelocity, d.PlanetsMaxRVelocity);
    if (ref.value() > 0.5f) rot = -rot;

    const Planet& p = system.livePlanets()[static_cast<size_t>(i)];
    EXPECT_EQ(p.planet->name(), names[which]);
    EXPECT_EQ(p.trasVelocity, tras);
    EXPECT_EQ(p.rotVelocity, rot);
    EXPECT_EQ(p.planet->transform().localScale(), Vector3(scale));
    // Creation placed it on the ring; the first frame's orbit turned it about the sun since.
    const Vector3 at = p.planet->transform().localPosition();
    // Orbiting keeps the distance from the sun, so the drawn radius can still be read after the
    // first frame has moved the planet.
    EXPECT_NEAR(std::hypot(at.x, at.z), dist, 1e-4f);
    EXPECT_EQ(at.y, 0.0f);
    // The orbital speed is in degrees per second and a frame lasts 1/60 s, so a speed of 30 gives
    // half a degree.
    const float orbited = tras / 60.0f;
    const Vector3 placed(dist * std::cos(phi), 0, dist * std::sin(phi));
    EXPECT_NEAR(glm::length(angleAxis(orbited, {0, 1, 0}) * placed - at), 0.0f, 1e-3f);
    // The orbit carries the planet's own rotation round with it, and the spin adds a full rot for
    // the frame. Both are about the vertical, so their angles add up, and they are applied after
    // the drawn turn.
    const Quaternion expected = angleAxis(orbited + rot, {0, 1, 0}) *
                                euler(10.0f * float(k1), 10.0f * float(k2), 10.0f * float(k3));
    EXPECT_LT(angleBetween(p.planet->transform().localRotation(), expected), 0.1f);
  }
}

TEST_F(SolarSystems, PlanetCountExcludesTheUpperBound) {
  std::set<size_t> counts;
  for (int i = 0; i < 60; ++i)
    counts.insert(built().livePlanets().size());
  // The upper limit is 5, yet no system has five planets. Sixty systems make it very unlikely that
  // one of the three possible counts fails to turn up.
  EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
}

TEST_F(SolarSystems, SunScaleIsCutDownToATenth) {
  // Rounding to the nearest tenth would turn draws above 1.25 into 1.3, so a range up to 1.29
  // tells cutting down from rounding.
  data().SunMinScale = 1.23f;
  data().SunMaxScale = 1.29f;
  for (int i = 0; i < 20; ++i)
    EXPECT_FLOAT_EQ(built().sunObject()->transform().localScale().x, 1.2f);
}

TEST_F(SolarSystems, EveryPlanetHasItsOrbitCircleThroughIt) {
  // With the upper bound left out, 5 and 6 mean exactly five planets.
  data().minNumOfPlanets = 5;
  data().maxNumOfPlanets = 6;
  SolarSystem& system = built();
  const GameObject& root = system.gameObject();
  // Sun, then each planet followed by its orbit.
  ASSERT_EQ(root.childCount(), 11u);
  // Three materials serve five orbits by starting over: the planet at index 3 takes Orbit0 again.
  const char* materials[] = {"Orbit0", "Orbit1", "Orbit2", "Orbit0", "Orbit1"};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Child 0 is the sun, so the planet at index 2 is child 5 and its orbit is child 6.
    const GameObject& planet = root.child(1 + 2 * i);
    const auto* line = root.child(2 + 2 * i).get<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->sharedMaterial()->name, materials[i]);
    // The points are relative to the root, so the circle moves, turns and scales along with the
    // system.
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->startWidth, 0.2f);
    EXPECT_EQ(line->endWidth, 0.2f);
    ASSERT_EQ(line->positionCount(), SceneObjectEx::kCirclePoints);
    const Vector3 at = planet.transform().localPosition();
    const float radius = std::hypot(at.x, at.z);
    // There is a point for each degree: 0 lies on the x axis, 90 on the z axis, and 360 falls on 0
    // again to close the ring.
    EXPECT_NEAR(glm::length(line->getPosition(0) - Vector3(radius, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(line->getPosition(90) - Vector3(0, 0, radius)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(line->getPosition(360) - line->getPosition(0)), 0.0f, 1e-4f);
  }
}

TEST_F(SolarSystems, NothingTurnsWhilePausedAndOnlyTheOrbitSlowsWithTheTimeScale) {
  // Equal limits fix the size of each speed, but its sign is still drawn, so the checks below
  // accept either direction by looking at the planet's own values.
  data().PlanetsMinTVelocity = data().PlanetsMaxTVelocity = 30;
  data().PlanetsMinRVelocity = data().PlanetsMaxRVelocity = 3;
  // The turns are about the world vertical through the sun, however the root is placed.
  const struct {
    Vector3 euler;
    Vector3 scale;
  } roots[] = {{{0, 0, 0}, Vector3(1)}, {{0, 40, 0}, Vector3(1.6f)}, {{0, 25, 0}, {1.5f, 1, 1}}};
  for (const auto& placement : roots) {
    SCOPED_TRACE(placement.scale.x);
    SolarSystem& system = makeSystem(2.0f);
    system.transform().setPosition({5, 0, -3});
    system.transform().setEulerAngles(placement.euler);
    system.transform().setLocalScale(placement.scale);
    frames(1);
    const Transform& sun = system.sunObject()->transform();
    // Entry 0 is the sun and the planets follow in list order, which is why the loop further down
    // reads livePlanets() at i - 1.
    auto snapshot = [&] {
      std::vector<std::pair<Vector3, Quaternion>> s{{sun.position(), sun.rotation()}};
      for (const Planet& p : system.livePlanets())
        s.emplace_back(p.planet->transform().position(), p.planet->transform().rotation());
      return s;
    };

    engine.time.timeScale = 0.0f;
    const auto before = snapshot();
    frames(10);
    // The comparison is exact: even the spins, which do not scale with time, must add nothing at a
    // time scale of zero.
    EXPECT_EQ(snapshot(), before);

    engine.time.timeScale = 0.5f;
    frames(10);
    const auto after = snapshot();
    // The difference taken below is in the sun's own frame, so the world's vertical is brought
    // into that frame before the axes are compared.
    const Vector3 sunUp = glm::inverse(before[0].second) * Vector3(0, 1, 0);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before[0].second) * after[0].second)), 20.0f,
                1e-2f)
        << "the sun spins a full 2 degrees a frame";
    // An axis and its opposite describe the same line, so only the size of the dot product counts.
    EXPECT_NEAR(
        std::abs(glm::dot(glm::axis(glm::inverse(before[0].second) * after[0].second), sunUp)),
        1.0f, 1e-3f);
    for (size_t i = 1; i < after.size(); ++i) {
      SCOPED_TRACE(i);
      const float tras = system.livePlanets()[i - 1].trasVelocity;
      const float rot = system.livePlanets()[i - 1].rotVelocity;
      // Half the orbital speed: 30 deg/s * 0.5 * 10/60 s; the full spin: 3 deg * 10 frames.
      const Vector3 from = before[i].first - sun.position(), to = after[i].first - sun.position();
      EXPECT_NEAR(from.y, to.y, 1e-4f);
      // The orbit angle is measured between the directions from the sun, which leaves out both the
      // distance and the planet's own rotation.
      const float orbited = yawOf(glm::rotation(glm::normalize(from), glm::normalize(to)));
      EXPECT_NEAR(orbited, tras > 0 ? 2.5f : -2.5f, 1e-2f);
      // This holds for the unevenly scaled root as well: the path is a circle in the world, not
      // one stretched by the root's 1.5 along x.
      EXPECT_NEAR(glm::length(to), glm::length(from), 1e-4f);
      // The planet's whole turn contains the orbit too, so that is subtracted to leave the spin:
      // 32.5 - 2.5 = 30 when both go forwards.
      const float turned = yawOf(after[i].second * glm::inverse(before[i].second));
      EXPECT_NEAR(turned - orbited, rot > 0 ? 30.0f : -30.0f, 1e-2f);
    }
    // The next placement builds its system in a frame at normal speed, so the halved time must not
    // carry over.
    engine.time.timeScale = 1.0f;
    scene.destroy(system.gameObject());
  }
}

// The planets orbit about the world vertical through the sun also after the root is tilted while
// the system runs.
TEST_F(SolarSystems, OrbitsStayLevelWhenTheRootTiltsMidRun) {
  data().PlanetsMinTVelocity = data().PlanetsMaxTVelocity = 30;
  SolarSystem& system = makeSystem(2.0f);
  frames(3);
  system.transform().setEulerAngles({30, 0, 10});
  // One frame passes with the tilt in place before the heights are noted. They differ from planet
  // to planet, as the ring now leans.
  frames(1);
  const Transform& sun = system.sunObject()->transform();
  std::vector<float> heights;
  for (const Planet& p : system.livePlanets())
    heights.push_back(p.planet->transform().position().y - sun.position().y);
  // Twenty frames at 30 degrees per second are 10 degrees of orbit, enough to change the heights
  // if the axis leaned with the root.
  frames(20);
  ASSERT_EQ(heights.size(), system.livePlanets().size());
  for (size_t i = 0; i < heights.size(); ++i) {
    const float y = system.livePlanets()[i].planet->transform().position().y - sun.position().y;
    EXPECT_NEAR(y, heights[i], 1e-4f) << i;
  }
}

// A planet's remembered turns are exactly a fresh computation's whichever of the orbit angle, the
// spin angle or the axis changed last (a zero of the other sign included).
TEST(PlanetTurns, AnswerBitForBitAsComputedAfresh) {
  // The second row repeats the first, and each later row changes a single input, so a result kept
  // from the row before would show.
  const struct {
    float orbit, spin;
    Vector3 axis;
  } steps[] = {{0.5f, 3, {0, 1, 0}},
               {0.5f, 3, {0, 1, 0}},
               {0.25f, 3, {0, 1, 0}},
               {0.25f, -3, {0, 1, 0}},
               {0.25f, -3, {0, -1, 0}},
               {0.25f, -3, {0.6f, 0.8f, 0}},
               {0.25f, -3, {0.6f, 0.8f, -0.0f}},
               {-0.0f, -3, {0.6f, 0.8f, -0.0f}},
               {0.0f, -3, {0.6f, 0.8f, -0.0f}}};
  // One object goes through all the rows, since what it remembers from the previous row is the
  // point of the test.
  PlanetTurns turns;
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.orbit << " " << s.spin << " " << s.axis.x << ","
                                    << s.axis.y << "," << s.axis.z);
    turns.update(s.orbit, s.spin, s.axis);
    const Quaternion orbit = angleAxis(s.orbit, s.axis);
    const Quaternion spinAfterOrbit = angleAxis(s.spin, s.axis) * orbit;
    // The bytes are compared because == treats 0.0 and -0.0 as equal, and the last rows differ in
    // just that.
    EXPECT_EQ(std::memcmp(&turns.orbit(), &orbit, sizeof orbit), 0);
    EXPECT_EQ(std::memcmp(&turns.spinAfterOrbit(), &spinAfterOrbit, sizeof orbit), 0);
  }
}

TEST_F(SolarSystems, BreakUpShrinksTheFragmentsThenRemovesThePlanet) {
  const struct {
    float fragmentScale;
    int steps;
    double seconds;
  } cases[] = {{1.0f, 10, 1.5}, {0.35f, 4, 0.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragmentScale);
    data().minNumOfPlanets = 3;
    data().maxNumOfPlanets = 4;
    SolarSystem& system = built();
    // A copy, because the system drops the broken planet from its own list and the checks at the
    // end need the original order.
    const std::vector<Planet> planets = system.livePlanets();
    GameObject& group = *planets[0].planet;
    GameObject& fragments = group.child(1);
    for (GameObject* f : fragments.children())
      f->transform().setLocalScale(c.fragmentScale);
    // What the contact does before starting the break-up.
    group.child(0).setActive(false);
    fragments.setActive(true);
    const Ref<GameObject> first = fragments.child(0).ref(), last = fragments.child(2).ref();

    const float dt = 1.0f / 200.0f;
    const double start = engine.time.time;
    std::vector<float> seen{first->transform().localScale().x};
    meteor().startRoutine(system.DestruirPlaneta(group.ref()));
    // The first step is taken at once.
    EXPECT_FLOAT_EQ(first->transform().localScale().x, c.fragmentScale - 0.1f);
    const Ref<GameObject> planet = group.ref();
    const double removed = runUntil(
        [&] {
          // The planet is checked first: its fragments are its descendants and go with it, so they
          // may not be read once it is gone.
          if (!planet) return true;
          if (first->transform().localScale().x != seen.back()) {
            seen.push_back(first->transform().localScale().x);
            EXPECT_EQ(last->transform().localScale().x, seen.back()) << "every fragment shrinks";
          }
          return false;
        },
        1000, dt);

    EXPECT_EQ(static_cast<int>(seen.size()) - 1, c.steps);
    EXPECT_LT(seen.back(), 0.0f);
    EXPECT_GT(seen.back(), -0.1f);
    EXPECT_GE(removed - start, c.seconds - 1e-6);
    // Each of the waits may overrun by up to one frame, hence a frame per step on top of the
    // nominal time.
    EXPECT_LE(removed - start, c.seconds + c.steps * dt + 1e-6);
    // The others stay, in order, and keep orbiting; the smashed planet's orbit circle remains.
    ASSERT_EQ(system.livePlanets().size(), 2u);
    EXPECT_EQ(system.livePlanets()[0].planet, planets[1].planet);
    EXPECT_EQ(system.livePlanets()[1].planet, planets[2].planet);
    // One sun, two remaining planets and all three orbit circles make six children.
    EXPECT_EQ(system.gameObject().childCount(), 1u + 2u + 3u);
    const Vector3 was = planets[1].planet->transform().position();
    frames(5);
    EXPECT_NE(planets[1].planet->transform().position(), was);
    scene.destroy(system.gameObject());
    frames(1);
  }
}

TEST_F(SolarSystems, BreakUpEndsUntouchedWhenTheSystemGoesFirst) {
  SolarSystem& system = built();
  GameObject& group = *system.livePlanets()[0].planet;
  group.child(1).setActive(true);
  meteor().startRoutine(system.DestruirPlaneta(group.ref()));
  // Forty frames are two thirds of a second and leave the break-up unfinished, as the count of 1
  // confirms. The 200 frames after the system is destroyed cover more than three seconds, so a
  // routine still waiting would have woken and ended.
  frames(40);
  EXPECT_EQ(scene.routines().count(), 1u);
  scene.destroy(system.gameObject());  // its chunk went away
  frames(200);
  EXPECT_EQ(scene.routines().count(), 0u);
  EXPECT_TRUE(meteor().alive());
}

}  // namespace
}  // namespace orb::test
