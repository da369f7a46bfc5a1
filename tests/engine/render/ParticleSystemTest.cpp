/*
 * Drives particle systems through fixed steps of 1/60 s and checks how many particles live, where
 * they are, how they look and when a system ends. A test takes a quiet, seeded system from the
 * fixture, switches on the one feature it is about, then runs frames or calls emit and reads the
 * particles back by index. With lives of 100 s nothing dies within a test unless it shortens them,
 * so a count is also the total emitted so far. One test bypasses the engine's frames and steps two
 * systems by hand, to compare drawn with undrawn simulation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Rng.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace orb::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Particles : public RenderTest {
 protected:
  // A system that keeps what it emits (long lives, no motion) unless a test says otherwise.
  ParticleSystem& system(const char* name = "Emitter") {
    GameObject& o = scene.create(name);
    ParticleSystem& p = o.add<ParticleSystem>();
    // A fixed seed makes the random draws repeat from run to run, and gives two systems made here
    // the same sequence.
    p.randomSeed = 7;
    p.main.startLifetime = 100.0f;
    p.main.startSpeed = 0.0f;
    p.main.duration = 1.0f;
    p.emission.rateOverTime = 0.0f;
    // Far above what these tests emit, so the cap matters only where a test lowers it.
    p.main.maxParticles = 100000;
    return p;
  }
  // Frames until `seconds` of game time have passed.
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }
};

TEST_F(Particles, RateEmitsItsCountPerSecond) {
  ParticleSystem& p = system();
  p.emission.rateOverTime = 10.0f;
  p.main.duration = 5.0f;
  struct Step {
    float until;
    int count;
  } steps[] = {{0.5f, 5}, {1.0f, 10}, {3.0f, 30}, {6.0f, 60}};  // looping: on past the duration
  float now = 0;
  for (const Step& s : steps) {
    // The table holds absolute times, so only the difference is run: from 1 s to 3 s that is 120
    // frames.
    run(s.until - now);
    now = s.until;
    EXPECT_EQ(p.particleCount(), s.count) << "at " << s.until << " s";
  }
}

TEST_F(Particles, LifetimeBoundsTheCount) {
  ParticleSystem& p = system();
  p.emission.rateOverTime = 60.0f;
  p.main.startLifetime = 0.5f;
  run(2.0f);
  // 60 a second living 0.5 s gives 30 alive at once. The margin of one allows for a birth and a
  // death falling on either side of the same step.
  EXPECT_NEAR(p.particleCount(), 30, 1);
  for (int i = 0; i < p.particleCount(); ++i)
    EXPECT_LT(p.particleAge(i), 0.5f);
}

TEST_F(Particles, BurstsFireAtTheirTimeEachCycleAndEachLoop) {
  ParticleSystem& p = system();
  // The second run of the loop repeats both shots at 1.5 and 1.75 s, which is why the count stays
  // at 50 until 1.4 s, then reaches 75 and 100.
  p.emission.bursts = {{0.5f, 25, 2, 0.25f}};  // at 0.5 and 0.75 s of every 1 s run
  struct Step {
    float until;
    int count;
  } steps[] = {{0.4f, 0}, {0.6f, 25}, {0.9f, 50}, {1.4f, 50}, {1.6f, 75}, {2.0f, 100}};
  float now = 0;
  for (const Step& s : steps) {
    run(s.until - now);
    now = s.until;
    EXPECT_EQ(p.particleCount(), s.count) << "at " << s.until << " s";
  }
}

TEST_F(Particles, MaxParticlesCapsEmission) {
  ParticleSystem& p = system();
  p.main.maxParticles = 40;
  p.emission.bursts = {{0.0f, 100, 1, 0.01f}};
  run(0.1f);
  // The 60 particles over the cap are dropped: none of the 40 dies within the run, so no room
  // comes free.
  EXPECT_EQ(p.particleCount(), 40);
}

TEST_F(Particles, StopActionsRunWhenANonLoopingSystemEnds) {
  struct Case {
    StopAction action;
    bool looping;
    bool alive, active;  // the object after 1 s
  } cases[] = {
      {StopAction::Destroy, false, false, false},
      {StopAction::Disable, false, true, false},
      {StopAction::None, false, true, true},
      {StopAction::Destroy, true, true, true},  // a looping system never ends by itself
  };
  for (const Case& c : cases) {
    ParticleSystem& p = system();
    p.main.looping = c.looping;
    p.main.duration = 0.5f;
    p.main.startLifetime = 0.3f;
    p.main.stopAction = c.action;
    p.emission.bursts = {{0.0f, 10, 1, 0.01f}};
    // The stop action may destroy the object during the run. The Ref then tests false, where a
    // plain reference would dangle.
    const Ref<GameObject> object = p.gameObject().ref();
    // By 0.45 s the burst's particles, which live 0.3 s, are all dead, but the 0.5 s duration is
    // not over. An empty system must not count as ended before its duration is.
    run(0.45f);
    ASSERT_TRUE(object) << "still emitting time left";
    run(0.55f);
    EXPECT_EQ(static_cast<bool>(object), c.alive) << static_cast<int>(c.action);
    if (object) {
      EXPECT_EQ(object->activeSelf(), c.active) << static_cast<int>(c.action);
      // Objects that outlived their case are removed, and the frame lets the removal take effect
      // before the next case.
      scene.destroy(*object);
      frames(1);
    }
  }
}

// Undrawn (headless), a system keeps only ages and lifetimes: it must make the same draws, keep
// the same particles in the same order and end on the same step as a drawn one, or headless runs
// would part from drawn ones.
TEST_F(Particles, UndrawnSystemsCountAndEndAsDrawnOnesDo) {
  struct Case {
    const char* what;
    void (*set)(ParticleSystem&);
  } cases[] = {
      {"random lives over a cone, world space",
       [](ParticleSystem& p) {
         p.main.simulationSpace = SimulationSpace::World;
         p.main.startLifetime = {0.1f, 0.6f};
         p.main.startSpeed = {1.0f, 3.0f};
         p.main.startSize = {0.2f, 0.5f};
         p.main.startColor = MinMaxColor(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
         p.emission.rateOverTime = {30.0f, 90.0f};
       }},
      {"bursts from a sphere, local, with the velocity module",
       [](ParticleSystem& p) {
         p.shape.shapeType = ParticleShapeType::Sphere;
         p.main.startLifetime = {0.05f, 0.4f};
         p.emission.bursts = {{0.1f, 20, 3, 0.15f}};
         p.velocityOverLifetime = {true, {0, 1, 0}, {0, 0, 90}, -0.5f, 0.3f};
       }},
      {"a trail by distance from a circle, capped",
       [](ParticleSystem& p) {
         p.main.simulationSpace = SimulationSpace::World;
         p.shape.shapeType = ParticleShapeType::Circle;
         p.main.startLifetime = {0.2f, 0.3f};
         p.emission.rateOverDistance = 40.0f;
         // The path covers at least 0.05 units a frame, so 40 per unit gives two or more births a
         // frame. With lives of 12 to 18 frames that would pass 25 alive, so the cap does take
         // effect.
         p.main.maxParticles = 25;
       }},
  };
  for (const Case& c : cases) {
    ParticleSystem& drawn = system("Drawn");
    ParticleSystem& undrawn = system("Undrawn");
    // Both get identical settings on top of the same seed, so the draw flag passed to simulate is
    // the only intended difference.
    for (ParticleSystem* p : {&drawn, &undrawn}) {
      p->main.looping = false;
      p->main.duration = 0.7f;
      c.set(*p);
    }
    // The latest frame on which simulate reported the end, or -1 if it never did.
    int ended[2] = {-1, -1};
    // 120 frames are 2 s, longer than the 0.7 s duration plus the longest life in the table, 0.6
    // s, so every case has time to end.
    for (int f = 0; f < 120; ++f) {
      const Vector3 at{0.05f * static_cast<float>(f), 0.0f, std::sin(0.1f * static_cast<float>(f))};
      // Both objects move before either system steps, so emission by distance and world space
      // births see the same path.
      drawn.transform().setPosition(at);
      undrawn.transform().setPosition(at);
      if (drawn.simulate(kDt, true)) ended[0] = f;
      // Drawn for the first frames, then not: a system may go undrawn with particles alive.
      if (undrawn.simulate(kDt, f < 10)) ended[1] = f;
      ASSERT_EQ(undrawn.particleCount(), drawn.particleCount()) << c.what << ", frame " << f;
      for (int i = 0; i < drawn.particleCount(); ++i) {
        // Exact equality is intended: one random draw more or fewer in either system would shift
        // all later lifetimes, and a tolerance could hide it.
        ASSERT_EQ(undrawn.particleLifetime(i), drawn.particleLifetime(i))
            << c.what << ", frame " << f << ", particle " << i;
        ASSERT_EQ(undrawn.particleAge(i), drawn.particleAge(i))
            << c.what << ", frame " << f << ", particle " << i;
      }
    }
    EXPECT_GT(ended[0], 0) << c.what;
    EXPECT_EQ(ended[1], ended[0]) << c.what;
    scene.destroy(drawn.gameObject());
    scene.destroy(undrawn.gameObject());
    frames(1);
  }
}

TEST_F(Particles, StoppingALoopingSystemEndsItOnceItsParticlesDie) {
  ParticleSystem& p = system();
  p.main.stopAction = StopAction::Destroy;
  p.main.startLifetime = 0.2f;
  p.emission.rateOverTime = 50.0f;
  const Ref<GameObject> object = p.gameObject().ref();
  run(1.0f);
  ASSERT_TRUE(object);
  p.stop();
  // The youngest particles have up to 0.2 s to live when emission stops. After 0.1 s some remain
  // and hold the object; 0.3 s after the stop none can.
  run(0.1f);
  ASSERT_TRUE(object) << "the last particles still live";
  run(0.2f);
  EXPECT_FALSE(object);
}

TEST_F(Particles, CircleShapeHonoursRotationAndRadius) {
  // A circle of radius 2 turned by (90, 0, 0) lies flat on the game plane; a quarter arc turned
  // about z by 90 degrees covers 90..180 degrees.
  struct Case {
    Vector3 rotation;
    float arc;
    float fromDeg, toDeg;  // angle range in the shape's own plane, after the turn about z
    bool flat;             // in the world's x-z plane (else the x-y plane)
  } cases[] = {
      {{90, 0, 0}, 360, 0, 360, true},
      {{0, 0, 0}, 90, 0, 90, false},
      {{0, 0, 90}, 90, 90, 180, false},
      {{0, 0, 51}, 45, 51, 96, false},
  };
  for (const Case& c : cases) {
    ParticleSystem& p = system();
    p.shape.shapeType = ParticleShapeType::Circle;
    p.shape.radius = 2.0f;
    p.shape.radiusThickness = 0.0f;  // from the rim
    p.shape.rotation = c.rotation;
    p.shape.arc = c.arc;
    // Emitted directly, with no frame run afterwards, so the positions read below are those of
    // birth.
    p.emit(200);
    for (int i = 0; i < p.particleCount(); ++i) {
      const Vector3 pos = p.particlePosition(i);
      ASSERT_NEAR(glm::length(pos), 2.0f, 1e-4f);
      if (c.flat) {
        ASSERT_NEAR(pos.y, 0.0f, 1e-4f);
      } else {
        ASSERT_NEAR(pos.z, 0.0f, 1e-4f);
        float deg = std::atan2(pos.y, pos.x) * kRad2Deg;
        // atan2 gives -180 to 180 degrees, so a point at the far end of the 90 to 180 arc can come
        // out as about -180. Adding a full turn brings it back into the range being tested.
        if (deg < c.fromDeg - 1e-3f) deg += 360.0f;
        ASSERT_GE(deg, c.fromDeg - 1e-3f);
        ASSERT_LE(deg, c.toDeg + 1e-3f);
      }
    }
    scene.destroyImmediate(p.gameObject());
  }
}

TEST_F(Particles, SphereAndConeShapes) {
  ParticleSystem& sphere = system();
  sphere.shape.shapeType = ParticleShapeType::Sphere;
  sphere.shape.radius = 3.0f;
  sphere.shape.radiusThickness = 0.0f;
  sphere.emit(100);
  for (int i = 0; i < 100; ++i)
    ASSERT_NEAR(glm::length(sphere.particlePosition(i)), 3.0f, 1e-4f);
  sphere.shape.radiusThickness = 1.0f;
  // The first hundred are still alive, so the new ones take indices 100 to 199, which the loop
  // below relies on.
  sphere.emit(100);
  float nearest = 3.0f;
  for (int i = 100; i < 200; ++i)
    nearest = std::min(nearest, glm::length(sphere.particlePosition(i)));
  EXPECT_LT(nearest, 2.0f) << "a full ball fills the inside";

  // A cone of angle 0 from a point shoots straight along its +z, which (90, 0, 0) turns down.
  ParticleSystem& cone = system();
  cone.shape.shapeType = ParticleShapeType::Cone;
  cone.shape.radius = 0.0f;
  cone.shape.angle = 0.0f;
  cone.shape.rotation = {90, 0, 0};
  cone.main.startSpeed = 4.0f;
  cone.emit(20);
  run(0.5f);
  for (int i = 0; i < cone.particleCount(); ++i) {
    // Speed 4 for 0.5 s covers 2 units, all of it downwards from the origin.
    const Vector3 d = cone.particlePosition(i) - Vector3(0, -2, 0);
    ASSERT_LT(glm::length(d), 1e-3f);
  }
}

TEST_F(Particles, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  ParticleSystem& local = system("Local");
  ParticleSystem& world = system("World");
  world.main.simulationSpace = SimulationSpace::World;
  for (ParticleSystem* p : {&local, &world}) {
    // Without a shape, particles are born at the object's own position, here the origin. They must
    // be emitted before the move and the scaling, or both systems would be born at the new place.
    p->shape.enabled = false;
    p->emit(5);
    p->transform().setPosition({10, 0, 0});
    p->transform().setLocalScale(2.0f);
  }
  run(0.1f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(local.particlePosition(i), Vector3(10, 0, 0));
    EXPECT_EQ(world.particlePosition(i), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(local.particleSize(i), 2.0f) << "local particles take the object's scale";
    EXPECT_FLOAT_EQ(world.particleSize(i), 1.0f) << "world ones keep the scale of their birth";
  }
}

TEST_F(Particles, WorldSpaceTrailsSpreadAlongTheMotionWithinAFrame) {
  ParticleSystem& p = system();
  p.main.simulationSpace = SimulationSpace::World;
  p.shape.enabled = false;
  p.emission.rateOverTime = 600.0f;  // 10 a frame
  // This frame gives the system a previous position; the spread in the next one is measured from
  // there.
  frames(1);
  const int before = p.particleCount();
  p.transform().setPosition({1, 0, 0});
  frames(1);
  ASSERT_EQ(p.particleCount() - before, 10);
  // This frame's ten spread between where the object was and where it is.
  float lo = 1, hi = 0;
  for (int i = before; i < p.particleCount(); ++i) {
    lo = std::min(lo, p.particlePosition(i).x);
    hi = std::max(hi, p.particlePosition(i).x);
  }
  // Ten births over one unit lie 0.1 apart, half a gap in from each end: 0.05, 0.15 and so on up
  // to 0.95.
  EXPECT_NEAR(lo, 0.05f, 1e-4f);
  EXPECT_NEAR(hi, 0.95f, 1e-4f);
}

TEST_F(Particles, RateOverDistanceFollowsTheObjectsPath) {
  ParticleSystem& p = system();
  p.main.simulationSpace = SimulationSpace::World;
  p.emission.rateOverDistance = 2.0f;  // per unit moved
  frames(1);                           // where it starts
  for (int i = 1; i <= 50; ++i) {
    // Computed from the index rather than added up, so rounding errors do not build up along the
    // path. Each step is worth only 0.1 * 2 = 0.2 of a particle, so the fraction has to carry over
    // from frame to frame: one birth every five frames.
    p.transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
    frames(1);
  }
  EXPECT_EQ(p.particleCount(), 10);  // 5 units
  frames(30);
  EXPECT_EQ(p.particleCount(), 10) << "standing still emits nothing";
}

TEST_F(Particles, VelocityModuleOrbitsPullsAndDrags) {
  struct Case {
    ParticleVelocity v;
    float speed;
    Vector3 after1s;
  } cases[] = {
      {{true, {0, 0, 0}, {0, 0, 90}, 0, 0}, 0.0f, {0, 2, 0}},        // a quarter turn about z
      {{true, {0, 0, 0}, {0, 0, 0}, -1.5f, 0}, 0.0f, {0.5f, 0, 0}},  // pulled in by 1.5
      {{true, {0, 0, 1}, {0, 0, 0}, 0, 0}, 0.0f, {2, 0, 1}},         // pushed along z
  };
  for (const Case& c : cases) {
    ParticleSystem& p = system();
    p.shape.shapeType = ParticleShapeType::Circle;
    p.shape.radius = 2.0f;
    p.shape.radiusThickness = 0.0f;
    p.shape.arc = 0.0f;  // every particle at (2, 0, 0)
    p.main.startSpeed = c.speed;
    p.velocityOverLifetime = c.v;
    p.emit(1);
    run(1.0f);
    // The tolerance leaves room for the error of following a curve in sixty straight steps. For
    // the inward pull the sum is 2 - 1.5 = 0.5 along x.
    EXPECT_LT(glm::length(p.particlePosition(0) - c.after1s), 2e-2f)
        << p.particlePosition(0).x << "," << p.particlePosition(0).y << ","
        << p.particlePosition(0).z;
    scene.destroyImmediate(p.gameObject());
  }
  // Drag: a fraction of the speed per second, so the particle coasts to a stop.
  ParticleSystem& p = system();
  p.shape.enabled = false;
  p.main.startSpeed = 6.0f;
  p.velocityOverLifetime.enabled = true;
  p.velocityOverLifetime.drag = 3.0f;
  p.emit(1);
  run(1.0f);
  // If speed decays as e^(-3t), the distance after 1 s is 6 / 3 * (1 - e^-3), about 1.9 of a limit
  // of 2. Only about 0.1 is left for the next two seconds, hence the bounds 1.5 and 0.2.
  const float z1 = p.particlePosition(0).z;
  run(2.0f);
  EXPECT_GT(z1, 1.5f);
  EXPECT_LT(p.particlePosition(0).z - z1, 0.2f);
}

TEST_F(Particles, SizeAndColourOverLifetimeAndTheRendererTint) {
  ParticleSystem& p = system();
  p.main.startLifetime = 1.0f;
  p.main.startSize = 0.8f;
  p.main.startColor = Color{1, 1, 1, 1};
  p.sizeOverLifetime = {true, Curve::linear(1.0f, 0.0f)};
  p.colorOverLifetime = {true, Gradient::fade({1, 1, 1, 1}, {0, 1, 1, 0})};
  p.setColor("_BaseColor", {1, 0.5f, 0, 1});
  p.emit(1);
  // Half of the 1 s life. Size is 0.8 * 0.5 = 0.4; the gradient gives (0.5, 1, 1, 0.5), and
  // multiplied by the tint (1, 0.5, 0, 1) that makes (0.5, 0.5, 0, 0.5).
  run(0.5f);
  ASSERT_EQ(p.particleCount(), 1);
  EXPECT_NEAR(p.particleSize(0), 0.4f, 1e-4f);
  const Color c = p.particleColor(0);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 0.0f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(Particles, SeededDrawsRepeatAndLeaveTheSharedGeneratorAlone) {
  // A copy of the shared generator in its present state. If a system drew from the shared one
  // during the test, the next numbers of the two would differ at the end.
  Rng expected = Random::shared();
  const auto positions = [&](std::uint32_t seed) {
    ParticleSystem& p = system();
    p.randomSeed = seed;
    p.shape.shapeType = ParticleShapeType::Sphere;
    p.main.startSpeed = MinMaxFloat(1.0f, 3.0f);
    p.emission.rateOverTime = 100.0f;
    run(0.5f);
    std::vector<Vector3> out;
    for (int i = 0; i < p.particleCount(); ++i)
      out.push_back(p.particlePosition(i));
    // Removed at once, so each call measures a new system and not one that ran on through the
    // previous call.
    scene.destroyImmediate(p.gameObject());
    return out;
  };
  const auto a = positions(11);
  EXPECT_EQ(positions(11), a);
  EXPECT_NE(positions(12), a);
  EXPECT_EQ(Random::shared().nextU32(), expected.nextU32());
}

TEST_F(Particles, DeactivationClearsAndReactivationPlaysAgain) {
  ParticleSystem& p = system();
  p.emission.rateOverTime = 60.0f;
  p.main.stopAction = StopAction::Destroy;
  run(0.5f);
  EXPECT_GT(p.particleCount(), 0);
  p.gameObject().setActive(false);
  // Checked with no frame in between: the particles go as part of the deactivation itself.
  EXPECT_EQ(p.particleCount(), 0);
  frames(5);
  EXPECT_TRUE(p.alive()) << "going inactive is not an end";
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying());
  run(0.5f);
  // 60 a second for 0.5 s. A total of 30 shows that playback began again from nothing, as the
  // particles from before the pause would have made it 60.
  EXPECT_EQ(p.particleCount(), 30);
}

TEST_F(Particles, PausedGameFreezesParticlesUnlessUnscaled) {
  ParticleSystem& scaled = system();
  ParticleSystem& unscaled = system();
  unscaled.main.useUnscaledTime = true;
  for (ParticleSystem* p : {&scaled, &unscaled})
    p->emission.rateOverTime = 60.0f;
  // Frames still pass real time at scale 0; only scaled time stands still, so the unscaled system
  // emits its usual 30.
  engine.time.timeScale = 0.0f;
  run(0.5f);
  EXPECT_EQ(scaled.particleCount(), 0);
  EXPECT_EQ(unscaled.particleCount(), 30);
}

TEST_F(Particles, CopiesOfATemplateStartFresh) {
  GameObject& t = scene.createTemplate("Explosion");
  ParticleSystem& tp = t.add<ParticleSystem>();
  tp.main.startSize = 0.25f;
  tp.emission.bursts = {{0.0f, 12, 1, 0.01f}};
  tp.main.startLifetime = 10.0f;
  GameObject& a = scene.instantiate(t, {0, 0, 0}, kIdentity);
  frames(1);
  GameObject& b = scene.instantiate(a, {0, 0, 0}, kIdentity);  // a copy of a playing one
  // The source already holds 12 particles, yet the copy starts with none: settings are copied, the
  // playing state is not.
  EXPECT_EQ(b.get<ParticleSystem>()->particleCount(), 0);
  frames(1);
  // Still 12 after a second frame, since the burst at time 0 has one cycle and does not fire again
  // for the original while the copy fires its own.
  EXPECT_EQ(a.get<ParticleSystem>()->particleCount(), 12);
  EXPECT_EQ(b.get<ParticleSystem>()->particleCount(), 12);
  EXPECT_FLOAT_EQ(b.get<ParticleSystem>()->main.startSize.constant(), 0.25f);
  EXPECT_EQ(tp.particleCount(), 0) << "templates never play";
}

}  // namespace
}  // namespace orb::test
