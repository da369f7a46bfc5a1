#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace orb::test {
namespace {

using ContactTest = PhysicsTest;

class MovedByCode : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// With a kinematic rigid body (the meteor) and as a plain collider that code moves (a planet).
TEST_P(MovedByCode, SphereIntoStaticBoxReportsOncePerTouch) {
  GameObject& wall = box("Wall", {0, 0, 0});
  GameObject& probe = at("Probe", {3, 0, 0});
  if (GetParam()) probe.add<Rigidbody>().setKinematic(true);
  probe.add<SphereCollider>(0.5f);
  listen(wall);
  listen(probe);
  steps(2);
  EXPECT_TRUE(journal.empty());

  probe.transform().setPosition({0.9f, 0, 0});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Wall<-Probe", "Probe<-Wall"}));

  journal.clear();
  for (int i = 0; i < 5; ++i) {  // still in touch while it keeps moving
    probe.transform().translate({0, 0, 0.02f}, Space::World);
    steps(1);
  }
  EXPECT_TRUE(journal.empty());

  probe.transform().setPosition({3, 0, 0});
  steps(2);
  probe.transform().setPosition({0.95f, 0, 0});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Wall<-Probe", "Probe<-Wall"}));
}

// Switching the collider off and on again, with nothing else changed, is seen at the next step.
TEST_P(MovedByCode, ADisabledColliderLeavesAndReturnsAsANewContact) {
  GameObject& wall = box("Wall", {0, 0, 0});
  GameObject& probe = at("Probe", {0.9f, 0, 0});
  if (GetParam()) probe.add<Rigidbody>().setKinematic(true);
  SphereCollider& collider = probe.add<SphereCollider>(0.5f);
  listen(wall);
  listen(probe);
  steps(2);
  probe.transform().translate({0, 0, 0.01f}, Space::World);
  steps(1);
  ASSERT_EQ(journal, (Journal{"Wall<-Probe", "Probe<-Wall"}));
  steps(2);

  journal.clear();
  collider.enabled = false;
  steps(2);
  EXPECT_EQ(physics.stats().touchingPairs, 0u);
  collider.enabled = true;
  steps(1);
  EXPECT_EQ(journal, (Journal{"Wall<-Probe", "Probe<-Wall"}));
}

// Turned where it stands, a long bar's bounds turn with it: it reaches the ball beside it.
TEST_P(MovedByCode, ABarTurnedInPlaceReachesWhatItsNewBoundsCover) {
  GameObject& bar = at("Bar", {0, 0, 0});
  if (GetParam()) bar.add<Rigidbody>().setKinematic(true);
  bar.add<BoxCollider>(Vector3(5, 0.2f, 0.2f));
  GameObject& target = box("Target", {0, 0, 2});
  listen(bar);
  listen(target);
  steps(2);
  bar.transform().translate({0, 0.01f, 0}, Space::World);  // now moved by code
  steps(2);
  ASSERT_TRUE(journal.empty());
  for (int i = 0; i < 9; ++i) {
    bar.transform().rotate(Vector3(0, 10, 0), Space::World);
    steps(1);
  }
  EXPECT_EQ(journal, (Journal{"Bar<-Target", "Target<-Bar"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedByCode, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kinematic" : "Plain"; });

TEST_F(ContactTest, StaticPairsAreNeverTestedUntilOneMoves) {
  GameObject& a = box("A", {0, 0, 0});
  GameObject& b = box("B", {0.5f, 0, 0});  // overlapping from the start
  listen(a);
  listen(b);
  steps(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(physics.stats().staticColliders, 2u);

  b.transform().translate({0.1f, 0, 0}, Space::World);
  steps(1);
  EXPECT_EQ(journal, (Journal{"A<-B", "B<-A"}));
  EXPECT_EQ(physics.stats().movingColliders, 1u);
}

// Enemy meteors are kinematic too: two bodies that only code moves still meet.
TEST_F(ContactTest, TwoKinematicBodiesTouch) {
  GameObject& meteor = ball("Meteor", {0, 0, 0});
  GameObject& enemy = ball("Enemy", {3, 0, 0});
  enemy.setTag("MeteorEnemy");
  listen(meteor);
  steps(1);
  body(enemy).movePosition({0.8f, 0, 0});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Meteor<-Enemy:MeteorEnemy"}));
}

// A collider that code has moved already is not looked at afresh on every move: a new scale or a
// new parent above it must still reach its shape and its owner.
TEST_F(ContactTest, AMovingColliderTakesItsParentsNewScaleAndItsNewBody) {
  GameObject& wall = heldWall();
  GameObject& holder = *wall.parent();
  GameObject& probe = ball("Probe", {1.5f, 0, 0});
  listen(probe);
  steps(1);
  wall.transform().translate({0, 0, 0.01f}, Space::World);  // moving from now on
  steps(2);
  ASSERT_TRUE(journal.empty());
  holder.transform().setLocalScale(2.5f);  // the wall's faces reach +-1.25, the probe is at 1
  steps(1);
  EXPECT_EQ(journal, (Journal{"Probe<-Wall"}));

  journal.clear();
  GameObject& ship = ball("Ship", {0, 10, 0});
  listen(ship);
  GameObject& arm = at("Arm", {5, 0, 0});
  arm.add<SphereCollider>(0.5f);
  steps(1);
  arm.transform().translate({0, 0, 0.01f}, Space::World);
  steps(1);
  arm.setParent(&ship);
  arm.transform().setPosition({0, 1.6f, 0});  // touching the wall, reported to the ship
  steps(1);
  EXPECT_EQ(journal, (Journal{"Ship<-Wall"}));
}

struct ScaleCase {
  const char* name;
  float probeScale;
  float holderScale;  // scale of the static box's parent
  float probeX;       // where the sphere is moved with its new scale
  bool touches;
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

// The held wall and a sphere of radius 0.5 times its own scale.
TEST_P(ScaleTest, WorldScaleDecidesWhereContactBegins) {
  const ScaleCase& c = GetParam();
  GameObject& holder = *heldWall().parent();
  GameObject& probe = ball("Probe", {5, 0, 0});
  listen(probe);
  steps(2);
  ASSERT_TRUE(journal.empty());

  probe.transform().setPosition({c.probeX, 0, 0});
  probe.transform().setLocalScale(c.probeScale);
  holder.transform().setLocalScale(c.holderScale);
  steps(1);
  EXPECT_EQ(!journal.empty(), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Physics, ScaleTest,
                         ::testing::Values(ScaleCase{"SphereJustShort", 2.9f, 1, 2, false},
                                           ScaleCase{"SphereGrownIn", 3.1f, 1, 2, true},
                                           ScaleCase{"BoxParentJustShort", 1, 2.9f, 2, false},
                                           ScaleCase{"BoxParentGrownIn", 1, 3.1f, 2, true},
                                           ScaleCase{"ShrunkToNothing", 0, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> build;  // the collider on an object at the origin
  Vector3 direction;                       // from the origin towards the probe
  float surface;                           // distance of the surface along it
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// A small probe stops 5 cm short of the surface, then reaches 5 cm into it.
TEST_P(ShapeTest, ContactBeginsAtTheSurface) {
  const ShapeCase& c = GetParam();
  GameObject& shape = at("Shape", {0, 0, 0});
  c.build(shape);
  GameObject& probe = ball("Probe", {0, 50, 0}, 0.25f);
  listen(probe);
  steps(1);
  probe.transform().setPosition(c.direction * (c.surface + 0.25f + 0.05f));
  steps(1);
  EXPECT_TRUE(journal.empty());
  probe.transform().setPosition(c.direction * (c.surface + 0.25f - 0.05f));
  steps(1);
  EXPECT_EQ(journal, (Journal{"Probe<-Shape"}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeTest,
    ::testing::Values(
        ShapeCase{"Sphere", [](GameObject& o) { o.add<SphereCollider>(1.0f); }, {1, 0, 0}, 1},
        ShapeCase{"SphereOffCentre",
                  [](GameObject& o) { o.add<SphereCollider>(1.0f, Vector3(0, 2, 0)); },
                  {0, 1, 0},
                  3},
        ShapeCase{
            "BoxAlongX", [](GameObject& o) { o.add<BoxCollider>(Vector3(2, 4, 6)); }, {1, 0, 0}, 1},
        ShapeCase{
            "BoxAlongZ", [](GameObject& o) { o.add<BoxCollider>(Vector3(2, 4, 6)); }, {0, 0, 1}, 3},
        ShapeCase{"BoxStretchedByScale",
                  [](GameObject& o) {
                    o.transform().setLocalScale({3, 1, 1});
                    o.add<BoxCollider>(Vector3(1));
                  },
                  {1, 0, 0},
                  1.5f},
        ShapeCase{"CapsuleTip",
                  [](GameObject& o) { o.add<CapsuleCollider>(0.5f, 3.0f); },
                  {0, 1, 0},
                  1.5f},
        ShapeCase{"CapsuleSide",
                  [](GameObject& o) { o.add<CapsuleCollider>(0.5f, 3.0f); },
                  {1, 0, 0},
                  0.5f},
        ShapeCase{"CapsuleAlongX",
                  [](GameObject& o) { o.add<CapsuleCollider>(0.5f, 3.0f, 0); },
                  {1, 0, 0},
                  1.5f},
        ShapeCase{"RotatedBox",
                  [](GameObject& o) {
                    o.transform().setRotation(euler(0, 90, 0));  // its z edge now lies along x
                    o.add<BoxCollider>(Vector3(2, 4, 6));
                  },
                  {1, 0, 0},
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ContactsOfOneStepArriveInOrderEachSeeingTheLastHandler) {
  GameObject& meteor = ball("Meteor", {10, 0, 0}, 0.3f);
  GameObject& a = box("A", {0, 0, 0});
  GameObject& b = box("B", {0, 0, 0.8f});
  listen(a);
  listen(b);
  listen(meteor).react = [&b](GameObject&, GameObject& other) {
    if (other.name() == "A") b.setTag("Seen");
  };
  steps(1);
  meteor.transform().setPosition({0, 0, 0.4f});  // into both at once
  steps(1);
  EXPECT_EQ(journal, (Journal{"Meteor<-A", "A<-Meteor", "Meteor<-B:Seen", "B<-Meteor"}));
}

TEST_F(ContactTest, AContactWhoseObjectAnEarlierHandlerDeactivatedIsSkipped) {
  GameObject& meteor = ball("Meteor", {10, 0, 0}, 0.3f);
  GameObject& a = box("A", {0, 0, 0});
  GameObject& b = box("B", {0, 0, 0.8f});
  listen(a);
  listen(b);
  listen(meteor).react = [&b](GameObject&, GameObject&) { b.setActive(false); };
  steps(1);
  meteor.transform().setPosition({0, 0, 0.4f});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Meteor<-A", "A<-Meteor"}));

  // B left the world, so coming back while touching is a new contact.
  journal.clear();
  meteor.get<ContactLog>()->react = nullptr;
  b.setActive(true);
  steps(1);
  EXPECT_EQ(journal, (Journal{"Meteor<-B", "B<-Meteor"}));
}

// Contacts go to enabled behaviours only: the disabled one hears nothing while the other side
// hears it, and it hears the next contact once enabled again.
class Quiet : public Behaviour {
  ORB_COMPONENT(Quiet)
 public:
  void Update() override {}
};

class LoudChild : public ContactLog {
  ORB_COMPONENT(LoudChild)
};

TEST(ContactHearing, BehavioursWithAnOnContactOfTheirOwnHear) {
  EXPECT_TRUE(ContactLog().hearsContacts());
  EXPECT_TRUE(LoudChild().hearsContacts());  // inherited from a class that has one
  EXPECT_FALSE(Quiet().hearsContacts());
  EXPECT_FALSE(Rigidbody().hearsContacts());
  EXPECT_FALSE(SphereCollider().hearsContacts());
}

// Two kinematic bodies that nothing listens to are not followed; a listener that arrives while
// they overlap hears of the touch at the next step, and once it is gone they are dropped again.
TEST_F(ContactTest, PairsThatNoBehaviourHearsAreFollowedOnlyOnceOneDoes) {
  GameObject& a = ball("A", {0, 0, 0});
  GameObject& b = ball("B", {3, 0, 0});
  a.add<Quiet>();
  steps(1);
  body(b).movePosition({0.8f, 0, 0});
  steps(2);
  EXPECT_FALSE(a.hearsContacts());
  EXPECT_EQ(physics.stats().touchingPairs, 0u);

  ContactLog& log = listen(b);
  EXPECT_TRUE(b.hearsContacts());
  steps(1);
  EXPECT_EQ(journal, (Journal{"B<-A"}));
  EXPECT_EQ(physics.stats().touchingPairs, 1u);

  scene.destroyImmediate(log);
  EXPECT_FALSE(b.hearsContacts());
  steps(1);
  EXPECT_EQ(physics.stats().touchingPairs, 0u);

  // A dynamic body is always followed: Bullet pushes it.
  GameObject& c = ball("C", {0, 3, 0}, 0.5f, false);
  steps(1);
  c.transform().setPosition({0, 0.8f, 0});
  steps(1);
  EXPECT_EQ(physics.stats().touchingPairs, 1u);
}

TEST_F(ContactTest, ADisabledBehaviourHearsNoContact) {
  GameObject& wall = box("Wall", {0, 0, 0});
  GameObject& probe = ball("Probe", {3, 0, 0});
  ContactLog& wallLog = listen(wall);
  listen(probe);
  wallLog.enabled = false;
  steps(1);
  probe.transform().setPosition({0.9f, 0, 0});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Probe<-Wall"}));

  journal.clear();
  probe.transform().setPosition({3, 0, 0});
  steps(1);
  wallLog.enabled = true;
  probe.transform().setPosition({0.9f, 0, 0});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Wall<-Probe", "Probe<-Wall"}));
}

class DestroyingHandler : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Run under AddressSanitizer: the handler frees both objects of the contact (at once, or at the
// end of the frame), and the step's other contact is still pending.
TEST_P(DestroyingHandler, DestroyingTheOtherAndItselfIsSafe) {
  const bool immediate = GetParam();
  GameObject& meteor = ball("Meteor", {10, 0, 0}, 0.3f);
  box("X", {0, 0, 0});
  box("Y", {0, 0, 0.8f});
  listen(*scene.find("X"));
  listen(*scene.find("Y"));
  listen(meteor).react = [this, immediate](GameObject& self, GameObject& other) {
    if (immediate) {
      scene.destroyImmediate(other);
      scene.destroyImmediate(self);
    } else {
      scene.destroy(other);
      scene.destroy(self);
    }
  };
  steps(1);
  meteor.transform().setPosition({0, 0, 0.4f});
  steps(1);
  EXPECT_EQ(journal, (Journal{"Meteor<-X"}));
  EXPECT_EQ(scene.find("Meteor"), nullptr);
  EXPECT_EQ(scene.find("X"), nullptr);
  ASSERT_NE(scene.find("Y"), nullptr);
  steps(3);
  EXPECT_EQ(physics.stats().bodies, 0u);
  EXPECT_EQ(physics.stats().touchingPairs, 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, DestroyingHandler, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Immediate" : "Deferred"; });

TEST_F(ContactTest, ColliderBelowABodyReportsToTheBodyAndIgnoresItsOwnBody) {
  GameObject& ship = ball("Ship", {0, 0, 0});
  GameObject& wing = scene.create("Wing", ship);
  wing.transform().setLocalPosition({0.6f, 0, 0});  // overlaps the ship's own sphere
  wing.add<BoxCollider>(Vector3(0.5f));
  GameObject& wall = box("Wall", {3, 0, 0});
  listen(ship);
  listen(wing);
  listen(wall);
  steps(2);
  EXPECT_TRUE(journal.empty());

  ship.transform().setPosition({1.7f, 0, 0});  // the wing reaches the wall, the sphere does not
  steps(1);
  EXPECT_EQ(journal, (Journal{"Ship<-Wall", "Wall<-Wing"}));
}

}  // namespace
}  // namespace orb::test
