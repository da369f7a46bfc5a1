/*
 * Puts a meteor of a given size in touch with tagged bodies and checks what each contact does to
 * its life, the run, the score and the coins. A table drives one parameterised test, a row for
 * each rule or edge, and the tests after it cover what a row cannot hold: break-up over time, the
 * size cue, grouped satellites, overlapping bodies and incomplete ones. The usual order is
 * meteor(), then a body builder, then touch(), with leave() before the next contact so that it
 * counts as a new one.
 */
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "player/SizeCue.h"
#include "tests/player/RunFixture.h"

namespace orb::test {
namespace {

using ContactRulesTest = RunTest;

// The size test at its edge, computed as the rules compute it.
const float kPlanetEdge = 0.15f + 0.5f * 1.0f;
// Satellites have no 0.15 margin: 0.5 * 2 = 1, while the planet edge is 0.15 + 0.5 * 1 = 0.65.
const float kSatelliteEdge = 0.5f * 2.0f;
// Gives the next float up, the smallest size that differs from the edge. Equal size kills and one
// step more smashes, so the pair of rows pins down which side equality falls on.
float above(float edge) {
  return std::nextafter(edge, 10.0f);
}

// One row of the table. The body is a function and not an object, because it has to be built in
// the scene of the running test, which does not exist when the table is initialised.
struct ContactCase {
  const char* name;
  float size;
  bool frozenFirst;
  std::function<GameObject&(RunTest&)> body;
  bool alive;
  bool ended;
  int score;
  int coins;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContactCase. Failures then show the row's name and not its raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
  *os << c.name;
}

// The table's lambdas are not members, so they reach the builders through the public using lines
// here. Their cast from RunTest holds because RuleOfTheTag passes itself, and it is a
// ContactCases.
class ContactCases : public RunTest, public ::testing::WithParamInterface<ContactCase> {
 public:
  // The fixture's builders, for the table.
  using RunTest::asteroid;
  using RunTest::astronaut;
  using RunTest::enemy;
  using RunTest::hole;
  using RunTest::pickup;
  using RunTest::planet;
  using RunTest::satellite;
  using RunTest::tagged;
};

TEST_P(ContactCases, RuleOfTheTag) {
  const ContactCase& c = GetParam();
  PlayerMove& p = meteor(c.size);
  GameObject& body = c.body(*this);
  // Ice clears alive without ending the run. Leaving it first makes the body under test a separate
  // contact, met by a meteor that is already frozen.
  if (c.frozenFirst) {
    touch(p, pickup("Ice"));
    leave(p);
    ASSERT_FALSE(p.alive);
  }
  touch(p, body);
  EXPECT_EQ(p.ended(), c.ended);
  // In frozen rows alive was already false before the contact and says nothing about it, so those
  // rows rely on ended.
  if (!c.frozenFirst) {
    EXPECT_EQ(p.alive, c.alive);
  }
  EXPECT_EQ(PlayerMove::score, c.score);
  // The score is kept in two places, the static member and the player data, and both have to
  // agree.
  EXPECT_EQ(GeneralGameControl::playerData->getScore(), c.score);
  EXPECT_EQ(GeneralGameControl::playerData->getCoins(), c.coins);
  // No row may produce the complaint kept for incomplete bodies. An unknown tag is passed over
  // silently too.
  EXPECT_EQ(Log::count("ignored"), 0);
}

// clang-format off
const ContactCase kCases[] = {
  {"PlanetAtTheEdgeKills", kPlanetEdge, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).planet(1.0f, 0.5f); },
   false, true, 0, 0},
  {"PlanetJustSmallerIsSmashed", above(kPlanetEdge), false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).planet(1.0f, 0.5f); },
   true, false, 10, 0},
  {"SatelliteAtTheEdgeKills", kSatelliteEdge, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).satellite(2.0f, 0.5f); },
   false, true, 0, 0},
  {"SatelliteJustSmallerIsSmashed", above(kSatelliteEdge), false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).satellite(2.0f, 0.5f); },
   true, false, 7, 0},
  {"AsteroidNeverKills", 0.1f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).asteroid(); },
   true, false, 3, 0},
  {"HugeAstronautNeverKills", 0.1f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).astronaut(20.0f); },
   true, false, 4, 0},
  {"CoinGivesFive", 1.0f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).pickup("Coin"); },
   true, false, 0, 5},
  {"BombKills", 1.0f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).pickup("Bomb"); },
   false, true, 0, 0},
  {"BombWhileFrozenDoesNotKill", 1.0f, true,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).pickup("Bomb"); },
   false, false, 0, 0},
  {"PlanetTooLargeWhileFrozenDoesNotKill", 0.1f, true,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).planet(1.0f, 0.5f); },
   false, false, 0, 0},
  {"BlackHoleWhileFrozenSwallows", 1.0f, true,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).hole("BlackHole"); },
   false, true, 0, 0},
  {"TeleporterWhileFrozenCarriesOn", 1.0f, true,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).hole("Teleporter"); },
   false, true, 0, 0},
  {"SingleEnemyKills", 5.0f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).enemy(false); },
   false, true, 0, 0},
  {"GroupEnemyMemberKills", 5.0f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).enemy(true); },
   false, true, 0, 0},
  {"UnknownTagDoesNothing", 1.0f, false,
   [](RunTest& t) -> GameObject& { return static_cast<ContactCases&>(t).tagged("Comet"); },
   true, false, 0, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Contacts, ContactCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactRulesTest, SmashSwapsThePlanetForItsFragmentsAndBreaksItUp) {
  PlayerMove& p = meteor(1.0f);
  GameObject& complete = planet(1.0f, 0.5f);
  // Held as a Ref because the whole group is destroyed by the end of the test.
  const Ref<GameObject> group = complete.parent()->ref();
  touch(p, complete);
  EXPECT_FALSE(complete.activeSelf());
  EXPECT_TRUE(group->child(1).activeSelf());
  EXPECT_TRUE(p.receivingImpulse);
  EXPECT_EQ(camera->fieldOfView, 50.1f);
  // Ten steps of 0.15 s take 1.5 s, so 2 s leaves some room.
  play(2.0f);  // ten shrink steps of 0.15 s take the group away
  EXPECT_FALSE(group);
}

TEST_F(ContactRulesTest, SizeCueShowsExactlyWhileTheBodyWouldKillAndLiesFlat) {
  PlayerMove& p = meteor(kPlanetEdge);
  GameObject& complete = planet(1.0f, 0.5f);
  // Tilts the planet's group, so the cue lies flat only if it cancels the rotation it inherits.
  complete.parent()->transform().setLocalRotation(euler(30.0f, 40.0f, 50.0f));
  GameObject& cue = scene.create("SizeCue", complete);
  MeshRenderer& ring = cue.add<MeshRenderer>(Meshes::box(), Material::unlit({1, 0, 0, 1}));
  cue.add<SizeCue>();
  frames(1);
  EXPECT_TRUE(ring.enabled);
  // The dot product with the identity rotation is 1 or -1 when there is no rotation left; the
  // absolute value is needed because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(cue.transform().rotation(), Quaternion(1, 0, 0, 0))), 1.0f, 1e-5f);
  p.transform().setLocalScale(above(kPlanetEdge));  // the meteor grew past the planet
  frames(1);
  EXPECT_FALSE(ring.enabled);
  p.transform().setLocalScale(kPlanetEdge);
  frames(1);
  EXPECT_TRUE(ring.enabled);
  // Undrawn, the rings wait; they are right again on the first frame that draws.
  scene.setDrawing(false);
  p.transform().setLocalScale(above(kPlanetEdge));
  frames(3);
  scene.setDrawing(true);
  frames(1);
  EXPECT_FALSE(ring.enabled);
  p.transform().setLocalScale(kPlanetEdge);
  frames(1);
  EXPECT_TRUE(ring.enabled);
  // The body's side changes as well: its system shrinks, its group grows back, it loses its tag.
  GameObject& group = *complete.parent();
  GameObject& system = *group.parent();
  // The meteor is 0.65 across here. The planet's side falls to 0.15 + 0.5 * 0.9 = 0.6, so it would
  // be smashed and the ring goes off.
  system.transform().setLocalScale(0.9f);
  frames(1);
  EXPECT_FALSE(ring.enabled);
  // 0.15 + 0.6 * 0.9 = 0.69 is above 0.65 again, so the planet kills and the ring returns.
  group.transform().setLocalScale(0.6f);
  frames(1);
  EXPECT_TRUE(ring.enabled);
  // Without its tag the body falls under no killing rule, whatever its size.
  complete.setTag("Untagged");
  frames(1);
  EXPECT_FALSE(ring.enabled);
  complete.setTag("CompletePlanet");
  frames(1);
  EXPECT_TRUE(ring.enabled);
  GameObject& elsewhere = scene.create("Elsewhere");
  elsewhere.transform().setLocalScale(0.1f);
  // Passing false keeps the local scale, so the new parent's scale counts: 0.15 + 0.6 * 0.1 =
  // 0.21, far below the meteor.
  group.setParent(&elsewhere, false);  // under a small root the planet is small enough
  frames(1);
  EXPECT_FALSE(ring.enabled);
  // Puts back the first arrangement, whose edge is exactly 0.65, so the contact below is decided
  // at equality.
  group.setParent(&system, false);
  system.transform().setLocalScale(1.0f);
  group.transform().setLocalScale(0.5f);
  frames(1);
  EXPECT_TRUE(ring.enabled);
  touch(p, complete);  // and the rule agrees: the meteor dies
  EXPECT_TRUE(p.ended());
}

TEST_F(ContactRulesTest, SatellitesReleaseTheirGroupAndExplodeOncePerHalfSecond) {
  PlayerMove& p = meteor(2.0f);
  GameObject& first = satellite(1.0f, 1.0f);
  GameObject* group = first.parent();
  touch(p, first);
  // Touching one satellite frees its siblings as well, so every body in the group has to be
  // non-kinematic.
  for (const GameObject* s : group->children())
    EXPECT_FALSE(s->get<Rigidbody>()->isKinematic()) << s->name();
  // An explosion would appear as another child of the meteor, so an unchanged count after the
  // second contact shows that none was added.
  const size_t children = p.gameObject().childCount();
  leave(p);
  touch(p, group->child(1));  // within half a second: points, no explosion of its own
  // Two satellites at 7 points each: the half-second limit holds back the explosion but not the
  // points.
  EXPECT_EQ(PlayerMove::score, 14);
  EXPECT_EQ(p.gameObject().childCount(), children);
}

TEST_F(ContactRulesTest, TwoContactsInOneStepSeeEachOthersState) {
  PlayerMove& p = meteor(2.0f);
  GameObject& a = asteroid();
  GameObject& b = pickup("Bomb");
  // Pickups are moved through their parent, the collectible around them. Bomb and ice end up 0.2
  // either side of the asteroid, so one touch meets all three.
  b.parent()->transform().setPosition(a.transform().position() + Vector3(0.2f, 0, 0));
  GameObject& ice = pickup("Ice");
  ice.parent()->transform().setPosition(a.transform().position() - Vector3(0.2f, 0, 0));
  touch(p, a);
  // Whichever came first, the meteor is dead or frozen, and it died only if the bomb came first.
  EXPECT_EQ(PlayerMove::score, 3);
  // If the bomb comes first the run ends; if the ice comes first the bomb can no longer kill. Both
  // orders leave alive false, and the asteroid's 3 points count in either.
  EXPECT_TRUE(p.isFreezed || p.ended());
  EXPECT_FALSE(p.alive);
}

TEST_F(ContactRulesTest, MisshapenBodiesAreLoggedOnceAndIgnored) {
  PlayerMove& p = meteor(5.0f);
  GameObject& loosePlanet = tagged("CompletePlanet");  // no group, no system
  GameObject& looseAsteroid = tagged("Asteroid");      // no field
  GameObject& orphanPickup = tagged("Bomb");           // no collectible around it
  GameObject& plainHole = tagged("BlackHole");         // no BlackHole behaviour
  GameObject& satNoBody = satellite(1.0f, 1.0f);
  // Strips the sibling and not the satellite that is touched, so the fault lies elsewhere in the
  // group. Immediate destruction makes sure the body is gone before the contact.
  satNoBody.scene().destroyImmediate(*satNoBody.parent()->child(1).get<Rigidbody>());
  for (GameObject* o : {&loosePlanet, &looseAsteroid, &orphanPickup, &plainHole, &satNoBody}) {
    // Each body is touched twice, yet five messages are expected in all: one for each body and not
    // one for each contact.
    for (int again = 0; again < 2; ++again) {
      touch(p, *o);
      leave(p);
    }
  }
  EXPECT_EQ(Log::count("ignored"), 5);
  EXPECT_EQ(Log::count("\"Thing\" (tag CompletePlanet) ignored"), 1);
  // An incomplete body must leave no trace: even the bomb does not kill, no points are given and
  // time runs at its normal rate.
  EXPECT_TRUE(p.alive);
  EXPECT_FALSE(p.ended());
  EXPECT_EQ(PlayerMove::score, 0);
  EXPECT_EQ(engine.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace orb::test
