/*
 * Runs the run's and the menu's spawners frame by frame and checks when enemies appear, where they
 * start, how they fly and how they break up. Most tests build a spawner on an inactive object, set
 * its fields, then activate it, since activation starts the wave. Time comes in frames of 1/64 s
 * while bodies move in physics steps of 0.02 s, so wave times are compared in frames and distances
 * in counted steps. The break-up tests follow scales and references until the objects are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "bodies/BodyDraws.h"
#include "enemies/EnemiesFixture.h"

namespace orb::test {
namespace {

class EnemySpawners : public EnemiesTest {
 protected:
  // Times, from the spawner's start, at which its current enemy changed; and for each change
  // whether the enemy it replaced was still tagged then and one frame later.
  struct Wave {
    std::vector<double> created;
    std::vector<bool> oldTaggedAtChange, oldTaggedFrameAfter;
  };
  Wave watch(EnemySpawner& s, double until) {
    Wave w;
    s.gameObject().setActive(true);
    frames(1);  // the spawner's creation step
    // The frame just run is taken off here and again for each change below, so times count from
    // the end of the spawner's first frame. Multiples of 1/64 are exact in binary, which lets the
    // tests compare them with ==.
    const double start = now() - kFrame;
    Ref<GameObject> current = s.currentEnemy();
    // A spawner without a delay already has its enemy after one frame, and the loop below would
    // see no change for it.
    if (current) w.created.push_back(0.0);
    while (now() < until) {
      frames(1);
      if (s.currentEnemy() == current) continue;
      w.created.push_back(now() - kFrame - start);
      const Ref<GameObject> old = current;
      current = s.currentEnemy();
      // The first enemy replaces nothing, so the tag lists are one entry shorter than the list of
      // times.
      if (!old) continue;
      w.oldTaggedAtChange.push_back(old->compareTag("MeteorEnemy"));
      frames(1);
      // The old enemy may be gone by now, so the reference is tested before the tag; a vanished
      // enemy counts as untagged.
      w.oldTaggedFrameAfter.push_back(old && old->compareTag("MeteorEnemy"));
    }
    return w;
  }
};

TEST_F(EnemySpawners, RunEnemiesComeAfterTheDelayThenOneLifetimeApart) {
  Enemy& e = runSpawner(player(), singleKind(8.0f), 20.0f, 3.0f);
  // Delay 3, then lifetimes of 8: 3, 11 and 19 fall before 21, and the next would come at 27.
  const Wave w = watch(e, 21.0);
  EXPECT_EQ(w.created, (std::vector<double>{3.0, 11.0, 19.0}));
  // The old enemy stops as the next leaves, and kills for one frame more before it is untagged.
  EXPECT_EQ(w.oldTaggedAtChange, (std::vector<bool>{true, true}));
  EXPECT_EQ(w.oldTaggedFrameAfter, (std::vector<bool>{false, false}));
}

TEST_F(EnemySpawners, MenuEnemiesComeAtOnceThenEveryInterval) {
  // The kind's own lifetime and speed are the run's; the menu uses its own.
  MenuEnemy& m = menuSpawner(singleKind(10.0f, 3.0f), Vector3(0.0f), 20.0f, 4.0f, 6.0f);
  const Wave w = watch(m, 13.0);
  EXPECT_EQ(w.created, (std::vector<double>{0.0, 4.0, 8.0, 12.0}));
  EXPECT_EQ(w.oldTaggedFrameAfter, (std::vector<bool>{false, false, false}));
  EXPECT_NEAR(glm::length(m.currentVelocity()), 6.0f, 1e-5f);
}

// Angles of spawn points around their aim point, in degrees from +z towards +x.
std::set<int> spawnAngles(EnemySpawner& s, const Vector3& aim, float radius) {
  std::set<int> angles;
  // Enough draws to hit all 14 angles of the arc, and the fixture's fixed seed makes the result
  // repeatable.
  for (int i = 0; i < 3000; ++i) {
    const Vector3 p = s.RandomCircle(aim, radius);
    const Vector3 d = p - aim;
    EXPECT_NEAR(glm::length(d), radius, 1e-4f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    // Rounding to whole degrees removes float noise but would still show an angle off the
    // ten-degree grid, which the comparison with tens() then rejects.
    angles.insert(static_cast<int>(std::lround(std::atan2(d.x, d.z) * kRad2Deg)));
  }
  return angles;
}
// Both ends are included, so tens(20, 150) holds 14 angles.
std::set<int> tens(int from, int to) {
  std::set<int> out;
  for (int a = from; a <= to; a += 10)
    out.insert(a);
  return out;
}

TEST_F(EnemySpawners, SpawnArcFollowsTheHeadingInTheRunAndNotInTheMenu) {
  // Flying along +x: the run's arc spans 20..150 degrees from +z, never 160.
  Enemy& e = runSpawner(player(90.0f), singleKind());
  // The same arc as the menu's, -70..60, turned by the heading of 90.
  EXPECT_EQ(spawnAngles(e, {10, 0, 0}, 20.0f), tens(20, 150));
  // The menu's arc is always about +z: -70..60, never 70.
  MenuEnemy& m = menuSpawner(singleKind(), {0, 5, 0});
  EXPECT_EQ(spawnAngles(m, {0, 5, 0}, 20.0f), tens(-70, 60));
}

TEST_F(EnemySpawners, AnEnemyFliesStraightAtMovePowerThroughItsAimPoint) {
  PlayerMove& p = player(30.0f, {4, 0, -2});
  Enemy& e = runSpawner(p, singleKind(30.0f, 5.0f), 20.0f, 0.0f);
  const GameObject& rock = firstEnemy(e);
  const Vector3 start = rock.transform().position();
  const Vector3 aim =
      Vector3(4, 0, -2) + 10.0f * Vector3(std::sin(30 * kDeg2Rad), 0, std::cos(30 * kDeg2Rad));
  EXPECT_NEAR(glm::length(e.aimPoint() - aim), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(start - aim), 20.0f, 1e-4f);
  p.transform().setRotation(euler(0, 200, 0));  // later turns are not followed
  int steps = 0;
  for (int f = 0; f < 64 * 6; ++f) {
    frames(1);
    // A frame is shorter than a physics step, so some frames move nothing; the expected distance
    // comes from the steps really taken, 5 * 0.02 = 0.1 each.
    steps += engine.lastFrameSteps();
    const Vector3 moved = rock.transform().position() - start;
    ASSERT_NEAR(glm::length(moved), 5.0f * 0.02f * static_cast<float>(steps), 1e-3f);
    // The cross product is the distance off the line times the 20 units to the aim point, so 1e-2
    // allows a drift of 0.0005.
    ASSERT_NEAR(glm::length(glm::cross(moved, aim - start)), 0.0f, 1e-2f) << "off the line";
  }
  // Six seconds at speed 5 cover about 30 units, well past the aim point at 20.
  EXPECT_GT(glm::length(rock.transform().position() - start), 25.0f) << "stopped at the aim";
}

TEST_F(EnemySpawners, GroupMembersMoveInFormationAndSpinAboutTheirOwnY) {
  // The upper bound is exclusive, so 4 and 5 always give four members.
  Enemy& e = runSpawner(player(), groupKind(4, 5), 20.0f, 0.0f);
  const GameObject& root = firstEnemy(e);
  ASSERT_EQ(root.childCount(), 4u);
  const Vector3 rootAt = root.transform().position();
  std::vector<Vector3> at;
  std::vector<Quaternion> turn;
  for (const GameObject* m : root.children()) {
    at.push_back(m->transform().position());
    turn.push_back(m->transform().rotation());
  }
  int steps = 0;
  for (int f = 0; f < 64; ++f) {
    frames(1);
    steps += engine.lastFrameSteps();
  }
  // One second is about 50 steps: a shift of about 5 units and a turn of about 90 degrees. Both
  // are computed from the counted steps, because a step more or less would exceed the tolerances.
  const Vector3 shift = e.currentVelocity() * (0.02f * static_cast<float>(steps));
  EXPECT_NEAR(glm::length(e.currentVelocity()), 5.0f, 1e-5f);
  EXPECT_EQ(root.transform().position(), rootAt) << "the root stays where it was created";
  const Quaternion spin = angleAxis(90.0f * 0.02f * static_cast<float>(steps), {0, 1, 0});
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(i);
    const Transform& t = root.child(i).transform();
    EXPECT_NEAR(glm::length(t.position() - (at[i] + shift)), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The spin
    // stands on the right of the starting rotation, which makes it a turn about the member's own y
    // axis and not the world's.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), turn[i] * spin)), 1.0f, 1e-4f);
  }
}

TEST_F(EnemySpawners, CreationFollowsTheKind) {
  auto group = groupKind(3, 6);
  group->randomScale = true;
  group->minScale = 0.5f;
  // Deliberately between two tenths: scales snap to tenths, so the largest member is 1.4 and not
  // 1.45.
  group->maxScale = 1.45f;
  MenuEnemy& m = menuSpawner(group, {0, 0, 0});
  m.gameObject().setActive(true);
  frames(1);
  const GameObject& root = *m.currentEnemy();
  EXPECT_GE(root.childCount(), 3u);
  EXPECT_LT(root.childCount(), 6u);
  for (const GameObject* member : root.children()) {
    const Transform& t = member->transform();
    EXPECT_EQ(member->tag(), "MeteorEnemy");
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.0f);
    const float d = glm::length(t.localPosition());
    EXPECT_GE(d, 1.0f - 1e-5f);
    EXPECT_LE(d, 3.0f + 1e-5f);
    const float s = t.localScale().x;
    // The extra 0.01 is far less than a tenth, so a scale already on a tenth must snap back to
    // itself even if its float lies a hair below.
    EXPECT_FLOAT_EQ(s, BodyDraws::snapScale(s + 0.01f)) << "the scale rule's tenths";
    EXPECT_GE(s, 0.5f - 1e-5f);
    EXPECT_LE(s, 1.4f + 1e-5f);
  }

  // Without randomScale a single model keeps its own size.
  auto single = singleKind();
  single->models = {killerTemplate("Big", 1.7f).ref()};
  MenuEnemy& s = menuSpawner(single, {0, 0, 0});
  s.gameObject().setActive(true);
  frames(1);
  EXPECT_EQ(s.currentEnemy()->transform().localScale(), Vector3(1.7f));
}

TEST_F(EnemySpawners, NoRangeLeavesTheEnemyOnItsAimPoint) {
  Enemy& e = runSpawner(player(0.0f, {3, 0, 3}), singleKind(), 0.0f, 0.0f);
  const GameObject& rock = firstEnemy(e);
  // Spawn point and aim point coincide, so there is no direction to normalize; the velocity must
  // be zero and not NaN.
  EXPECT_EQ(e.currentVelocity(), Vector3(0.0f));
  runFor(1.0f);
  // The aim point is 10 ahead of the player at (3, 0, 3), hence z = 13.
  EXPECT_NEAR(glm::length(rock.transform().position() - Vector3(3, 0, 13)), 0.0f, 1e-5f);
}

TEST_F(EnemySpawners, MenuEnemiesKeepTheirHeight) {
  struct Case {
    Vector3 spawnerAt, destiny;
  };
  // On the aim point's height; and, with the spawner lifted, above it: the climb is dropped and
  // only the horizontal share of the speed is left.
  for (const Case& c : {Case{{0, 0, 0}, {0, 5, 0}}, Case{{0, 2, 0}, {0, 0, 0}}}) {
    SCOPED_TRACE(c.spawnerAt.y);
    MenuEnemy& m = menuSpawner(singleKind(), c.destiny, 10.0f, 4.0f, 6.0f);
    m.gameObject().transform().setPosition(c.spawnerAt);
    m.gameObject().setActive(true);
    frames(1);
    const GameObject& rock = *m.currentEnemy();
    const float height = c.destiny.y + c.spawnerAt.y;
    const Vector3 start = rock.transform().position();
    EXPECT_FLOAT_EQ(start.y, height);
    runFor(2.0f);
    EXPECT_NEAR(rock.transform().position().y, height, 1e-4f);
    // With the spawner at height 2 the full path is sqrt(100 + 4) = 10.198 long, of which 10 is
    // horizontal: 6 * 0.981 leaves a speed of about 5.88. At height 0 the share is 1.
    const float share = 10.0f / std::sqrt(100.0f + c.spawnerAt.y * c.spawnerAt.y);
    EXPECT_NEAR(glm::length(m.currentVelocity()), 6.0f * share, 1e-4f);
    m.gameObject().setActive(false);
  }
}

// Reads the x scale an object has when it is freed.
class FreedScale : public Component {
  ORB_COMPONENT(FreedScale)
 public:
  // Must outlive the component, which writes through it when freed; null records nothing.
  float* out = nullptr;

 protected:
  void onDestroy() override {
    if (out) *out = transform().localScale().x;
  }
};

TEST_F(EnemySpawners, BreakUpsShrinkUntilAStepReachesZero) {
  struct Case {
    bool group;
    std::vector<float> scales;
    std::vector<float> firstSeen;  // the first member's scale after each step that left it
    int waits;                     // from the first step to the destruction
    float secondLeft;              // the second member's scale as the group goes
  };
  // Each step takes 0.15 off. From 1.0 six steps leave 0.1 and the seventh would pass zero, so it
  // destroys the object six waits after the first step. In the group the first member, 0.5, runs
  // out at the fourth step, which ends before the second is touched: 1.2 less three steps is 0.75.
  const Case cases[] = {
      {false, {0.3f}, {0.15f}, 1, 0},
      {false, {1.0f}, {0.85f, 0.7f, 0.55f, 0.4f, 0.25f, 0.1f}, 6, 0},
      {true, {0.5f, 1.2f}, {0.35f, 0.2f, 0.05f}, 3, 0.75f},
  };
  GameObject& host = scene.create("Spawner");
  MenuEnemy& s = host.add<MenuEnemy>();  // no kinds: it creates nothing itself
  GameObject& rock = killerTemplate("Rock");
  GameObject& groupRoot = groupRootTemplate();
  constexpr float kWait = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scales.front());
    GameObject* target = nullptr;
    // Starts at -1, which no freed object reports, so a part that was never freed cannot pass for
    // one that shrank to zero.
    std::vector<float> freed(c.scales.size(), -1.0f);
    std::vector<Ref<GameObject>> parts;
    if (c.group) target = &scene.instantiate(groupRoot, {}, kIdentity, host, Attach::KeepLocal);
    for (size_t i = 0; i < c.scales.size(); ++i) {
      GameObject& p =
          scene.instantiate(rock, {}, kIdentity, target ? *target : host, Attach::KeepLocal);
      p.transform().setLocalScale(c.scales[i]);
      p.add<FreedScale>().out = &freed[i];
      parts.push_back(p.ref());
    }
    // What the routine has to destroy: the root for a group, the rock itself otherwise. The
    // reference turns false once that has happened.
    const Ref<GameObject> whole = target ? target->ref() : parts.front();
    s.startRoutine(c.group ? s.DestroyMultipleObjects(whole, kWait)
                           : s.DestroySingleObject(whole, kWait));
    std::vector<float> seen;
    double firstStep = -1.0;
    float last = c.scales.front();
    while (parts.front() && now() < 30.0) {
      frames(1);
      if (!parts.front()) break;
      const float x = parts.front()->transform().localScale().x;
      // The scale stays the same between steps, so a changed value marks a step.
      if (x == last) continue;
      if (firstStep < 0) firstStep = now();
      seen.push_back(x);
      last = x;
    }
    ASSERT_FALSE(whole) << "not destroyed";
    ASSERT_EQ(seen.size(), c.firstSeen.size());
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i], c.firstSeen[i], 1e-5f) << "step " << i + 1;
    // The wait of 0.25 s is exactly 16 frames, so the time between steps carries no rounding to
    // whole frames.
    EXPECT_NEAR(now() - firstStep, c.waits * kWait, 1e-9);
    frames(1);  // freed at the end of the frame
    // Exactly zero: the last step clamps the scale, where 0.1 - 0.15 would have left it negative.
    EXPECT_EQ(freed[0], 0.0f);
    if (c.group) {
      EXPECT_NEAR(freed[1], c.secondLeft, 1e-5f) << "the step ended at the first";
    }
  }
}

TEST_F(EnemySpawners, AnEmptyGroupsBreakUpRemovesItsRootAndTheWaveGoesOn) {
  // Equal bounds and a negative lower bound both have to give an empty group.
  for (const auto& [lo, hi] : {std::pair{0, 0}, std::pair{-3, 0}}) {
    SCOPED_TRACE(lo);
    Enemy& e = runSpawner(player(), groupKind(lo, hi), 20.0f, 0.0f);
    const Ref<GameObject> first = firstEnemy(e).ref();
    EXPECT_EQ(first->childCount(), 0u);
    // The lifetime is 8 s, so 9 leaves room for the change to the next enemy.
    runUntil([&] { return !(e.currentEnemy() == first); }, now() + 9.0);
    EXPECT_TRUE(first) << "breaks up from the next frame on";
    frames(1);
    EXPECT_FALSE(first) << "an empty group goes at its first step";
    EXPECT_TRUE(e.currentEnemy()) << "the next enemy is out";
    e.gameObject().setActive(false);
  }
}

TEST_F(EnemySpawners, DeactivatingTheSpawnerStopsTheWave) {
  Enemy& e = runSpawner(player(), singleKind(2.0f), 20.0f, 1.0f);
  e.gameObject().setActive(true);
  // The enemy leaves after 1 s, so it has flown for about half a second when the spawner is
  // switched off.
  runFor(1.5f);
  const Ref<GameObject> rock = e.currentEnemy();
  ASSERT_TRUE(rock);
  const Vector3 at = rock->transform().position();
  e.gameObject().setActive(false);
  // Twice the lifetime of 2 s: a wave still running would have replaced the enemy by now.
  runFor(4.0f);
  // The enemy was not switched off itself; it is inactive through its place under the spawner.
  EXPECT_FALSE(rock->activeInHierarchy());
  EXPECT_EQ(rock->transform().position(), at);
  EXPECT_EQ(e.currentEnemy(), rock) << "no enemy created while inactive";
}

}  // namespace
}  // namespace orb::test
