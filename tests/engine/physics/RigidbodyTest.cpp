/*
 * Runs rigid bodies through the engine's physics steps and compares positions, velocities, body
 * counts and the contact journal with values worked out by hand. Settings, impulses and moves go
 * in through the Rigidbody, steps() runs frames of one physics step each, and the simulated result
 * is read back from the object's transform. An impulse shows in the velocity at once, while forces
 * and kinematic moves wait for the next step. At the default step of 0.02 s, 50 steps are one
 * second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace orb::test {
namespace {

using RigidbodyTest = PhysicsTest;

// The distance between two vectors, limit included, so a tolerance of 0 asks for an exact match.
MATCHER_P2(Near, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

// The satellite rule: a contact releases a kinematic body to the dynamics and pushes it.
TEST_F(RigidbodyTest, KinematicBodyReleasedInAContactIsPushedAndWritesBack) {
  GameObject& meteor = ball("Meteor", {5, 0, 0});
  GameObject& satellite = ball("Satellite", {0, 0, 0});
  body(satellite).setMass(2);
  body(satellite).addForce({4, 0, 0}, ForceMode::Impulse);
  steps(3);
  EXPECT_EQ(satellite.transform().position(), Vector3(0));  // kinematic: impulses do nothing

  // The order in the handler matters: a kinematic body ignores impulses, so it is released first.
  // Then -4 over a mass of 2 gives -2 along x, and the +4 from before must not show up in it.
  listen(meteor).react = [](GameObject&, GameObject& other) {
    Rigidbody* rb = other.get<Rigidbody>();
    rb->setKinematic(false);
    rb->addForce({-4, 0, 0}, ForceMode::Impulse);
  };
  meteor.transform().setPosition({0.9f, 0, 0});
  steps(1);
  ASSERT_EQ(journal, (Journal{"Meteor<-Satellite"}));
  EXPECT_THAT(body(satellite).velocity(), Near(Vector3(-2, 0, 0), 1e-5f));

  // With the meteor out of the way nothing else pushes the satellite: 50 steps of 0.02 s at -2 end
  // at x = -2.
  meteor.transform().setPosition({5, 0, 0});
  steps(50);
  EXPECT_THAT(satellite.transform().position(), Near(Vector3(-2, 0, 0), 1e-3f));
  EXPECT_THAT(body(satellite).velocity(), Near(Vector3(-2, 0, 0), 1e-5f));
}

class StepLength : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// The parameter is the step length in seconds. The impulse must give the same path whatever it is;
// only the force's effect grows with it.
TEST_P(StepLength, ImpulseIsAChangeOfMomentumAndForceActsOverTheStep) {
  const float step = GetParam();
  engine.time.fixedDeltaTime = step;
  GameObject& o = ball("Ball", {0, 0, 0}, 0.5f, false);
  Rigidbody& rb = body(o);
  rb.setMass(4);
  rb.addForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_THAT(rb.velocity(), Near(Vector3(0.5f, 0, 0), 1e-6f));
  // One second is 200, 50 or 20 steps; rounding keeps a quotient just below a whole number from
  // losing one.
  steps(static_cast<int>(std::lround(1.0f / step)));
  EXPECT_THAT(o.transform().position(), Near(Vector3(0.5f, 0, 0), 1e-4f));

  // 4 / 4 = 1 unit per second squared over a single step adds `step` to z; a force still acting in
  // the second step would add it twice.
  rb.addForce({0, 0, 4}, ForceMode::Force);  // for one step only
  steps(2);
  EXPECT_THAT(rb.velocity(), Near(Vector3(0.5f, 0, step), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Physics, StepLength, ::testing::Values(0.005f, 0.02f, 0.05f));

TEST_F(RigidbodyTest, RemovedBodyStopsAtOnceAndItsColliderStillTouches) {
  GameObject& rock = ball("Rock", {0, 0, 0}, 0.5f, false);
  listen(rock);
  body(rock).setVelocity({1, 0, 0});
  steps(5);
  const Vector3 before = rock.transform().position();
  EXPECT_THAT(before, Near(Vector3(0.1f, 0, 0), 1e-5f));

  scene.destroy(body(rock));  // takes effect at the next step, not at the end of the frame
  steps(5);
  // Compared exactly: one more simulated step would have carried the rock on by 0.02.
  EXPECT_EQ(rock.transform().position(), before);
  EXPECT_EQ(rock.get<Rigidbody>(), nullptr);
  EXPECT_EQ(physics.stats().bodies, 0u);

  GameObject& probe = ball("Probe", {5, 0, 0});
  steps(1);
  // The rock's collider stays in the world without its body. Two radii of 0.5 meet at a distance
  // of 1, so 0.9 overlaps.
  probe.transform().setPosition(before + Vector3(0.9f, 0, 0));
  steps(1);
  EXPECT_EQ(journal, (Journal{"Rock<-Probe"}));
}

TEST_F(RigidbodyTest, DeactivationLeavesTheWorldAndActivationRestoresBodyAndContacts) {
  GameObject& rock = ball("Rock", {0, 0, 0}, 0.5f, false);
  body(rock).setVelocity({1, 0, 0});
  steps(5);
  rock.setActive(false);
  EXPECT_EQ(physics.stats().bodies, 0u);
  steps(5);
  EXPECT_THAT(rock.transform().position(), Near(Vector3(0.1f, 0, 0), 1e-5f));
  rock.setActive(true);
  // The velocity survives the time away: five steps add another 0.1 to the 0.1 reached before, and
  // the inactive steps add nothing.
  steps(5);
  EXPECT_THAT(rock.transform().position(), Near(Vector3(0.2f, 0, 0), 1e-5f));

  GameObject& wall = box("Wall", {0, 5, 0});
  // The wall's top is at 5.5 and the probe's lowest point at 5.4. Neither is moved afterwards, so
  // the second journal entry comes from the wall's return alone.
  GameObject& probe = ball("Probe", {0, 5.9f, 0});
  listen(probe);
  steps(1);
  ASSERT_EQ(journal, (Journal{"Probe<-Wall"}));
  wall.setActive(false);
  steps(2);
  wall.setActive(true);
  steps(1);
  EXPECT_EQ(journal, (Journal{"Probe<-Wall", "Probe<-Wall"}));
}

struct DynamicsCase {
  const char* name;
  Rigidbody::Settings settings;
  Vector3 impulse;
  Vector3 after;  // position after one second
  float tolerance;
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const DynamicsCase& c, std::ostream* os) {
  *os << c.name;
}

class DynamicsSettings : public PhysicsTest, public ::testing::WithParamInterface<DynamicsCase> {};

TEST_P(DynamicsSettings, MoveTheBodyAsSet) {
  const DynamicsCase& c = GetParam();
  GameObject& o = at("Body", {0, 0, 0});
  o.add<SphereCollider>(0.5f);
  Rigidbody& rb = o.add<Rigidbody>(c.settings);
  rb.addForce(c.impulse, ForceMode::Impulse);
  steps(50);
  EXPECT_THAT(o.transform().position(), Near(c.after, c.tolerance));
}

Rigidbody::Settings withGravity() {
  Rigidbody::Settings s;
  s.useGravity = true;
  return s;
}
Rigidbody::Settings lockedY() {
  Rigidbody::Settings s;
  // Of the impulse {1, 1, 0} only the x part is left to act, so the body ends at {1, 0, 0}.
  s.locks = kLockPositionY | kLockRotation;
  return s;
}
Rigidbody::Settings damped() {
  Rigidbody::Settings s;
  s.linearDamping = 0.5f;
  return s;
}

// The damping integral is 0.5 / ln 2 = 0.7213. Summing 50 separate steps instead misses it by
// about 0.005, which the tolerance of 0.01 allows for.
INSTANTIATE_TEST_SUITE_P(
    Physics, DynamicsSettings,
    ::testing::Values(DynamicsCase{"NoGravityInSpace", {}, {0, 0, 0}, {0, 0, 0}, 0},
                      // Semi-implicit Euler: 9.81 x 0.02^2 x (1 + 2 + ... + 50).
                      DynamicsCase{
                          "GravityWhenAsked", withGravity(), {0, 0, 0}, {0, -5.003f, 0}, 1e-3f},
                      DynamicsCase{"LockedAxisStays", lockedY(), {1, 1, 0}, {1, 0, 0}, 1e-4f},
                      // Half the speed lost per second: the integral of 0.5^t over one second.
                      DynamicsCase{"Damping", damped(), {1, 0, 0}, {0.7213f, 0, 0}, 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

// Bodies of different dampings stepping side by side each lose their own share of speed: a second
// keeps (1 - damping) of the speed it had.
TEST_F(RigidbodyTest, BodiesSideBySideKeepTheirOwnDamping) {
  // The angular dampings are the same list read backwards, so bodies 1 and 2 pair 0 with 0.9 in
  // opposite ways and a swap of the two kinds, or of neighbours, shows.
  const float dampings[] = {0.5f, 0.0f, 0.9f, 0.5f};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    Rigidbody::Settings s;
    s.linearDamping = dampings[i];
    s.angularDamping = dampings[3 - i];
    GameObject& o = at("Body", {0, 10.0f * static_cast<float>(i), 0});
    o.add<SphereCollider>(0.5f);
    bodies.push_back(&o.add<Rigidbody>(s));
    bodies.back()->setVelocity({1, 0, 0});
    bodies.back()->setAngularVelocity({0, 1, 0});
  }
  steps(static_cast<int>(std::lround(1.0f / engine.time.fixedDeltaTime)));
  for (int i = 0; i < 4; ++i) {
    EXPECT_THAT(bodies[i]->velocity(), Near(Vector3(1 - dampings[i], 0, 0), 1e-4f)) << i;
    EXPECT_THAT(bodies[i]->angularVelocity(), Near(Vector3(0, 1 - dampings[3 - i], 0), 1e-4f)) << i;
  }
}

TEST_F(RigidbodyTest, DynamicBodyStopsAtAStaticColliderAndReportsTheContactOnce) {
  box("Wall", {3, 0, 0});
  GameObject& rock = ball("Rock", {0, 0, 0}, 0.5f, false);
  listen(rock);
  body(rock).setVelocity({5, 0, 0});
  steps(50);
  EXPECT_EQ(journal, (Journal{"Rock<-Wall"}));
  // The wall's near face is at 2.5, so the ball's centre stops at 2, with 0.05 allowed for sinking
  // in. Unstopped, it would reach 5.
  EXPECT_LT(rock.transform().position().x, 2.05f);
  EXPECT_LE(body(rock).velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, KinematicMovesLandWithinTheStepInWorldSpace) {
  GameObject& group = at("Group", {5, 0, 0});
  // The parent is off the origin and turned, so a target taken as local would not land at {1, 2,
  // 3}.
  group.transform().setRotation(euler(0, 90, 0));
  GameObject& member = scene.create("Member", group);
  Rigidbody::Settings s;
  s.kinematic = true;
  Rigidbody& rb = member.add<Rigidbody>(s);
  member.add<SphereCollider>(0.5f);
  steps(1);

  rb.movePosition({1, 2, 3});
  rb.moveRotation(euler(0, 45, 0));
  EXPECT_EQ(member.transform().position(), Vector3(5, 0, 0));  // not before the step
  steps(1);
  EXPECT_THAT(member.transform().position(), Near(Vector3(1, 2, 3), 1e-5f));
  // q and -q are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(member.transform().rotation(), euler(0, 45, 0))), 1.0f, 1e-6f);

  // Moving into a dynamic body pushes it along the move.
  GameObject& rock = ball("Rock", {2.2f, 2, 3}, 0.5f, false);
  // The gap between the surfaces is 1.2 - 1 = 0.2, closed after about two moves of 0.1; the rest
  // push the rock.
  for (int i = 0; i < 10; ++i) {
    rb.movePosition(rb.position() + Vector3(0.1f, 0, 0));
    steps(1);
  }
  EXPECT_GT(body(rock).velocity().x, 0.5f);
  EXPECT_GT(rock.transform().position().x, 2.2f);
}

// A body below another object is written back through its parent: moving or turning the parent,
// or hanging the body below another one, must reach the next write, which lands where and as
// Bullet has the body.
TEST_F(RigidbodyTest, ABodyBelowAMovedOrNewParentIsWrittenBackWhereItDrifts) {
  GameObject& holder = at("Holder", {10, 0, 0});
  GameObject& other = at("Other", {0, 0, -4});
  other.transform().setRotation(euler(0, -30, 0));
  GameObject& drifter = scene.create("Drifter", holder);
  Rigidbody::Settings s;
  s.useGravity = false;
  Rigidbody& rb = drifter.add<Rigidbody>(s);
  drifter.add<SphereCollider>(0.5f);
  rb.setVelocity({1, 0, 0});
  steps(3);
  const float dt = engine.time.fixedDeltaTime;
  EXPECT_THAT(drifter.transform().position(), Near(Vector3(10 + 3 * dt, 0, 0), 1e-4f));

  std::function<void()> changes[] = {
      [&] {
        holder.transform().setPosition({0, 5, 0});
        holder.transform().setRotation(euler(0, 90, 0));
      },
      [&] { drifter.transform().setParent(&other.transform()); },
  };
  for (auto& change : changes) {
    change();
    // Read after the change, so a jump caused by the change itself is not counted. The two steps
    // that follow must still run along world x at speed 1, whichever way the parent is turned.
    const Vector3 from = drifter.transform().position();
    const Quaternion turn = drifter.transform().rotation();
    steps(2);
    EXPECT_THAT(drifter.transform().position(), Near(from + Vector3(2 * dt, 0, 0), 1e-4f));
    EXPECT_NEAR(std::abs(glm::dot(drifter.transform().rotation(), turn)), 1.0f, 1e-6f);
  }
}

TEST_F(RigidbodyTest, TemplateCopiesAreSimulatedApart) {
  GameObject& tpl = scene.createTemplate("Rock");
  tpl.add<Rigidbody>();
  tpl.add<SphereCollider>(0.5f);
  GameObject& a = scene.instantiate(tpl, {0, 0, 0}, kIdentity);
  GameObject& b = scene.instantiate(tpl, {0, 0, 5}, kIdentity);
  // The two copies count, the template itself does not.
  EXPECT_EQ(physics.stats().bodies, 2u);
  a.get<Rigidbody>()->addForce({1, 0, 0}, ForceMode::Impulse);
  steps(50);
  EXPECT_THAT(a.transform().position(), Near(Vector3(1, 0, 0), 1e-4f));
  EXPECT_EQ(b.transform().position(), Vector3(0, 0, 5));
}

TEST_F(RigidbodyTest, MassThatIsNotPositiveIsRefusedWithALogLine) {
  GameObject& rock = ball("Rock", {0, 0, 0}, 0.5f, false);
  body(rock).setMass(2);
  body(rock).setMass(0);
  EXPECT_EQ(Log::count("rigid body on Rock: mass must be > 0"), 1);
  body(rock).addForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_THAT(body(rock).velocity(), Near(Vector3(1, 0, 0), 1e-6f));
}

class TimeScale : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScale, StepsFollowScaledTime) {
  GameObject& rock = ball("Rock", {0, 0, 0}, 0.5f, false);
  body(rock).setVelocity({1, 0, 0});
  engine.time.timeScale = GetParam();
  frames(60);  // one second of real time
  // At half scale the second holds 25 steps of 0.02 s, so x = 0.5. One step too many or too few
  // would be off by 0.02, far beyond the tolerance.
  EXPECT_THAT(rock.transform().position(), Near(Vector3(GetParam(), 0, 0), 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Physics, TimeScale, ::testing::Values(0.0f, 0.5f, 1.0f));

// Tests of other subsystems run engines without physics; the components must stay inert there.
TEST(RigidbodyWithoutWorld, ComponentsDoNothing) {
  // No PhysicsWorld is added to this engine, so the impulse and even the move to x = 3 must leave
  // the object at the origin.
  Engine engine;
  GameObject& o = engine.scene.create("Rock");
  Rigidbody& rb = o.add<Rigidbody>();
  SphereCollider& c = o.add<SphereCollider>(0.5f);
  rb.addForce({1, 0, 0}, ForceMode::Impulse);
  rb.movePosition({3, 0, 0});
  for (int i = 0; i < 10; ++i)
    engine.runFrame(0.02f);
  EXPECT_FALSE(rb.simulated());
  EXPECT_FALSE(c.inWorld());
  EXPECT_EQ(rb.velocity(), Vector3(0));
  EXPECT_EQ(o.transform().position(), Vector3(0));
}

}  // namespace
}  // namespace orb::test
