/*
 * Drives a chunk streamer by moving a viewer object, stepping frames and reading back which chunks
 * exist, which are shown and which bodies they hold. In the Streaming fixture, streamer() has to
 * run before moveTo(), because it sets the viewer pointer. A move steps one frame, in which the
 * streamer may refresh: it creates chunks around the viewer, shows those in range and hides the
 * others, and hidden chunks are dropped after a second of game time. What a chunk is filled with
 * depends on the static score, so tests set that before the move that first shows the chunk.
 */
#include <gtest/gtest.h>

#include <set>

#include "generation/GenerationFixture.h"
#include "generation/ObjectGenerator.h"
#include "generation/TerrainGenerator.h"
#include "player/PlayerMove.h"

namespace orb::test {
namespace {

TEST(ChunkCoordinates, NearestWholeNumberWithHalvesToEven) {
  const struct {
    float v, rounded;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {0.49f, 0}, {-2.6f, -3}, {7, 7}};
  for (const auto& c : cases) {
    const float r = TerrainGenerator::roundHalfToEven(c.v);
    EXPECT_EQ(r, c.rounded) << c.v;
    // The comparison above cannot catch this, since -0.0f == 0.0f is true. The -0.5 case is where
    // rounding to even naturally yields -0, so the sign bit is tested separately.
    EXPECT_FALSE(std::signbit(r) && r == 0) << "-0 would hash apart from 0";
  }
  // 25 / 10 = 2.5 goes down to 2 and 35 / 10 = 3.5 goes up to 4, so a position exactly on a border
  // belongs to the even one of its two chunks.
  EXPECT_EQ(TerrainGenerator::chunkCoordOf({25, 35}, 10), Vector2(2, 4));
}

class Streaming : public GenerationTest {
 protected:
  // The score is static and outlives the test object, so it is reset at both ends: no test
  // inherits a score or leaves one behind.
  Streaming() { PlayerMove::score = 0; }
  ~Streaming() override { PlayerMove::score = 0; }

  // A streamer at the origin with S = 10 and a view distance that gives n = 0 (only the
  // viewer's own chunk is examined), so each jump of the viewer shows one chunk.
  TerrainGenerator& streamer(float maxViewDst = 4.0f, int chunkSize = 10) {
    viewer = &scene.create("Viewer");
    background = &scene.create("Background");
    GameObject& map = scene.create("MapGenerator");
    // The object stays inactive while its fields are filled in, so the creation step in the frame
    // below works from the finished set-up.
    map.setActive(false);
    auto& t = map.add<TerrainGenerator>();
    t.viewer = viewer->ref();
    t.chunkSize = chunkSize;
    t.maxViewDst = maxViewDst;
    t.objectPlacingListOriginal = rules;
    t.background = background->ref();
    map.setActive(true);
    frames(1);  // its creation step
    return t;
  }

  // The height comes last and defaults to 0, because chunk coordinates use x and z alone. The one
  // frame gives the streamer its chance to notice the move.
  void moveTo(float x, float z, float y = 0) {
    viewer->transform().setPosition({x, y, z});
    frames(1);
  }

  // Uses find, since operator[] would insert an empty entry for a missing coordinate and spoil the
  // size checks. The dictionary owns the chunk, so the pointer dies with the entry.
  static Chunk* chunkAt(TerrainGenerator& t, Vector2 c) {
    auto it = t.chunkDictionary.find(c);
    return it == t.chunkDictionary.end() ? nullptr : it->second.get();
  }
  // Returns Refs and not pointers, so that a test can still ask whether a body exists after its
  // chunk has been destroyed. A chunk without a container gives an empty list.
  static std::vector<Ref<GameObject>> bodiesOf(const Chunk& c) {
    std::vector<Ref<GameObject>> out;
    if (GameObject* container = c.displayedObjectsParent.get()) {
      for (GameObject* b : container->children())
        out.push_back(b->ref());
    }
    return out;
  }

  std::shared_ptr<ObjectPlacingList> rules = listOf({rule()});
  GameObject* viewer = nullptr;  // scene objects of this test, alive for its whole length
  GameObject* background = nullptr;
};

TEST_F(Streaming, CreationBuildsTheOriginChunksAndTheStarField) {
  ObjectData star = rule("Star");
  star.appearInfinitely = false;
  // The range from 1 to 0 is empty: no score is both at least 1 and at most 0.
  star.minScoreToAppear = 1;
  star.maxScoreToAppear = 0;
  rules->objectsSettings.push_back(star);
  TerrainGenerator& t = streamer(20.0f);  // n = 2, and the corners lie beyond the view distance

  EXPECT_EQ(t.chunksVisibleInViewDst, 2);
  EXPECT_EQ(t.chunkDictionary.size(), 25u);
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x)
      EXPECT_NE(chunkAt(t, {x, y}), nullptr) << x << "," << y;
  }
  // Chunk objects sit at their centres under the streamer; the corners lie beyond view.
  Chunk* corner = chunkAt(t, {2, -2});
  // The second chunk coordinate maps to z, so (2, -2) times the chunk size 10 gives (20, 0, -20).
  EXPECT_EQ(corner->chunkObject->transform().localPosition(), Vector3(20, 0, -20));
  EXPECT_EQ(corner->chunkObject->parent(), &t.gameObject());
  EXPECT_FALSE(corner->chunkObject->activeSelf());
  // 25 chunks less the 4 corners. The box of a corner chunk starts at 15 on both axes, so its
  // nearest point is sqrt(15^2 + 15^2) = 21.2 away, past the 20 in view, while chunk (2, 1) is
  // sqrt(15^2 + 5^2) = 15.8 away and is shown.
  EXPECT_EQ(t.visibleChunks.size(), 21u);
  EXPECT_TRUE(bodiesOf(*corner).empty()) << "not populated while out of range";

  Chunk* origin = chunkAt(t, {0, 0});
  EXPECT_FALSE(origin->displayedObjectsParent) << "(0, 0) has no container";
  EXPECT_EQ(origin->chunkObject->childCount(), 0u);
  EXPECT_TRUE(origin->chunkObject->activeSelf());
  EXPECT_FALSE(bodiesOf(*chunkAt(t, {1, 0})).empty());
  EXPECT_GT(background->childCount(), 0u) << "stars";
  EXPECT_EQ(background->child(0).transform().position().y, -7.0f);
}

TEST_F(Streaming, ExaminedSquareFollowsTheViewDistanceInChunks) {
  const struct {
    float maxViewDst;
    int n;
  } cases[] = {{4.9f, 0}, {5.0f, 0}, {15.0f, 2}, {25.0f, 2}, {35.0f, 4}};  // halves to even
  // The distance divided by the chunk size 10 is rounded: 15 gives 1.5 and 25 gives 2.5, and both
  // become 2. Each pass adds another streamer with its own viewer and dictionary, so the counts do
  // not mix.
  for (const auto& c : cases) {
    TerrainGenerator& t = streamer(c.maxViewDst);
    EXPECT_EQ(t.chunksVisibleInViewDst, c.n) << c.maxViewDst;
    // The square has 2n + 1 chunks a side, so n = 4 gives 81. The count has to be read straight
    // after creation, before the chunks out of range are dropped.
    EXPECT_EQ(t.chunkDictionary.size(), size_t((2 * c.n + 1) * (2 * c.n + 1))) << c.maxViewDst;
  }
}

TEST_F(Streaming, ViewDistanceBelowHalfAChunkExaminesOnlyTheViewersChunk) {
  TerrainGenerator& t = streamer(4.9f);
  EXPECT_EQ(t.chunksVisibleInViewDst, 0);
  EXPECT_EQ(t.chunkDictionary.size(), 1u);
  moveTo(25, 0);  // x / S = 2.5: column 2
  EXPECT_NE(chunkAt(t, {2, 0}), nullptr);
  // The 0.5 in z matters: from (25, 0) a move to (35, 0) would be exactly 10 units, which does not
  // refresh, while this one is about 10.01.
  moveTo(35, 0.5f);  // 3.5: column 4
  EXPECT_NE(chunkAt(t, {4, 0}), nullptr);
  EXPECT_EQ(chunkAt(t, {3, 0}), nullptr);
}

TEST_F(Streaming, RefreshesOnlyPastTenUnitsOfMovement) {
  TerrainGenerator& t = streamer();
  const auto before = t.refreshCount();
  moveTo(10, 0);
  EXPECT_EQ(t.refreshCount(), before) << "exactly 10 units";
  // The distance counts from the last refresh point and not from the previous position, which is
  // only about 8.9 away. Neither move so far has shifted that point.
  moveTo(6, 8);  // also 10 from the last refresh point, (0, 0)
  EXPECT_EQ(t.refreshCount(), before);
  moveTo(10.001f, 0);
  EXPECT_EQ(t.refreshCount(), before + 1);
  EXPECT_EQ(t.viewerPositionOld, Vector2(10.001f, 0));
  moveTo(15, 0);  // 5 from the new reference point
  EXPECT_EQ(t.refreshCount(), before + 1);
}

TEST_F(Streaming, ChunkIsVisibleUpToExactlyTheViewDistanceFromItsBox) {
  GameObject& parent = scene.create("Map");
  GameObject& eye = scene.create("Eye");
  auto list = listOf({});
  // Chunk (1, 0) spans x 5..15, y -5..5, z -5..5.
  Chunk chunk({1, 0}, parent, eye.ref(), list, 20.0f, 10);
  // Collects one entry for each notification, to be compared with the number of changes the table
  // implies.
  std::vector<bool> events;
  chunk.onVisibilityChanged.push_back([&](Chunk& c, bool visible, RoutineHandle) {
    EXPECT_EQ(&c, &chunk);
    events.push_back(visible);
  });
  const struct {
    Vector3 at;
    bool visible;
  } table[] = {
      {{10, 0, 0}, true},
      {{35, 0, 0}, true},
      {{35.01f, 0, 0}, false},
      {{10, 25, 0}, true},
      {{10, 25.01f, 0}, false},
      {{27, 17, 0}, true},    // (12, 12, 0) from the nearest corner
                              // edge: 16.97
      {{31, 17, 17}, false},  // (16, 12, 12): 23.3
  };
  // Starts as false because the chunk counts as hidden before its first update. The first row is
  // visible, so that update has to send an event too; the seven rows make six changes in all.
  bool last = false;
  size_t changes = 0;
  for (const auto& c : table) {
    eye.transform().setPosition(c.at);
    // Called directly, with no streamer involved, so each row tests the chunk's own distance
    // check.
    chunk.UpdateChunk();
    EXPECT_EQ(chunk.chunkObject->activeSelf(), c.visible)
        << c.at.x << "," << c.at.y << "," << c.at.z;
    if (c.visible != last) ++changes;
    last = c.visible;
  }
  EXPECT_EQ(events.size(), changes) << "an event on every change, and only then";
}

TEST_F(Streaming, OriginChunkIsNeverPopulated) {
  TerrainGenerator& t = streamer();
  // Each jump of 20 passes the ten-unit threshold, so the origin chunk is hidden and shown again
  // in every round. It returns well within the second, so it is the same chunk throughout.
  for (int i = 0; i < 3; ++i) {
    moveTo(20, 0);
    moveTo(0, 0);
  }
  Chunk* origin = chunkAt(t, {0, 0});
  ASSERT_NE(origin, nullptr);
  EXPECT_TRUE(origin->chunkObject->activeSelf());
  EXPECT_EQ(origin->chunkObject->childCount(), 0u);
  EXPECT_FALSE(origin->objectsGenerated);
}

TEST_F(Streaming, ChunkKeepsItsFirstPopulationWhenShownAgain) {
  rules->objectsSettings[0].scalable = true;
  rules->objectsSettings[0].maxScoreToAppear = 100;
  rules->objectsSettings[0].offsetScoreForScale = 100;
  TerrainGenerator& t = streamer();
  PlayerMove::score = 40;
  moveTo(20, 0);
  Chunk* chunk = chunkAt(t, {2, 0});
  ASSERT_NE(chunk, nullptr);
  const auto bodies = bodiesOf(*chunk);
  ASSERT_FALSE(bodies.empty());
  const Vector3 scale = bodies[0]->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, 0.8f);  // 1 - 40 / 200

  // Changed before the chunk is shown again, so that a second filling would be noticed: at 90 the
  // same sum gives 1 - 90 / 200 = 0.55 and not 0.8.
  PlayerMove::score = 90;
  moveTo(0, 0);  // hidden
  EXPECT_FALSE(chunk->chunkObject->activeSelf());
  frames(30);
  moveTo(20, 0);  // shown again within the second
  ASSERT_EQ(chunkAt(t, {2, 0}), chunk);
  EXPECT_TRUE(chunk->chunkObject->activeSelf());
  // Compares the Refs themselves, so the bodies must be the same objects and not equal-looking new
  // ones.
  EXPECT_EQ(bodiesOf(*chunk), bodies);
  EXPECT_EQ(bodies[0]->transform().localScale(), scale);
  frames(120);  // the destruction that was pending is cancelled
  EXPECT_EQ(chunkAt(t, {2, 0}), chunk);
  EXPECT_TRUE(bodies[0]);
}

TEST_F(Streaming, HiddenChunksGoAfterOneSecondAndARevisitRepopulates) {
  TerrainGenerator& t = streamer();
  moveTo(20, 0);
  const auto first = bodiesOf(*chunkAt(t, {2, 0}));
  // Taken now because the Chunk pointer is no longer valid once the dictionary drops the entry;
  // the Ref can still be tested then.
  const Ref<GameObject> firstObject = chunkAt(t, {2, 0})->chunkObject;
  moveTo(0, 0);
  frames(58);  // 59 frames of 1/60 s after hiding: still there
  EXPECT_NE(chunkAt(t, {2, 0}), nullptr);
  // Takes the count from 59 to 62 frames, just past the 60 that make a second.
  frames(3);
  EXPECT_EQ(chunkAt(t, {2, 0}), nullptr);
  EXPECT_FALSE(firstObject);
  for (const auto& b : first)
    EXPECT_FALSE(b) << "bodies go with their chunk";
  EXPECT_EQ(t.visibleChunks.size(), 1u);

  PlayerMove::score = 7;
  moveTo(20, 0);
  Chunk* again = chunkAt(t, {2, 0});
  ASSERT_NE(again, nullptr);
  const auto second = bodiesOf(*again);
  ASSERT_FALSE(second.empty());
  // A Ref to a destroyed body must not match any newly made one.
  for (const auto& b : second)
    EXPECT_EQ(std::count(first.begin(), first.end(), b), 0);
}

TEST_F(Streaming, AChunkFilledAtAnotherScoreBlendsTowardItsFilledNeighbour) {
  ObjectData early = rule();  // "Body", in play at 0 only
  early.maxScoreToAppear = 0;
  early.appearInfinitely = false;
  early.radius = 1;
  GameObject& lateTemplate = scene.createTemplate("Late");
  ObjectData late = rule("late");  // from 1 on
  late.objectParent = lateTemplate.ref();
  late.minScoreToAppear = 1;
  late.radius = 1;
  // Replaces the fixture's list, so it has to come before streamer(), which hands the list over.
  rules = listOf({early, late});
  TerrainGenerator& t = streamer();
  // Setting this after creation is early enough: the creation step has shown the origin chunk
  // alone, and that one is never populated.
  t.seamBlend = 5;
  moveTo(20, 0);  // (2, 0) filled at 0
  PlayerMove::score = 1;
  // Chunk (3, 0) spans x 25 to 35. The viewer at 31 is 6 from the west chunk's edge at 25, beyond
  // the view distance of 4, so that chunk is hidden but has most of its second left.
  moveTo(31, 0);  // (3, 0) filled at 1, its west neighbour hidden but still there
  ASSERT_NE(chunkAt(t, {2, 0}), nullptr);
  Chunk* east = chunkAt(t, {3, 0});
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(east->fill.score, 1);
  int earlyBodies = 0, lateBodies = 0;
  // The name tells the two rules apart. At score 1 the early rule is out of play, so its bodies
  // can come only from blending with the neighbour filled at 0, and the band of 5 ends at 25 + 5 =
  // 30.
  for (const auto& b : bodiesOf(*east)) {
    if (b->name() == "Late") {
      ++lateBodies;
      continue;
    }
    ++earlyBodies;
    EXPECT_LT(b->transform().position().x, 30.0f) << "only within the band by the border at 25";
  }
  EXPECT_GT(earlyBodies, 3);
  EXPECT_GT(lateBodies, earlyBodies);
}

TEST_F(Streaming, OutOfRangeChunksCreatedByARefreshGoTooButNeverGetBodies) {
  TerrainGenerator& t = streamer(20.0f);  // n = 2: the corners are beyond the view distance
  Chunk* corner = chunkAt(t, {2, 2});
  const Ref<GameObject> object = corner->chunkObject;
  // One frame more than a second, so the corners that were never in range have run out their
  // delay.
  frames(61);
  EXPECT_FALSE(object);
  EXPECT_EQ(chunkAt(t, {2, 2}), nullptr);
  EXPECT_EQ(t.chunkDictionary.size(), 21u);
}

TEST_F(Streaming, NothingIsDestroyedWhileTimeStands) {
  TerrainGenerator& t = streamer();
  moveTo(20, 0);
  moveTo(0, 0);
  engine.time.timeScale = 0;
  // Five seconds' worth of frames, but the delay counts scaled time, which does not advance at a
  // scale of 0. Once the scale is 1 again, 61 frames are enough.
  frames(300);
  ASSERT_NE(chunkAt(t, {2, 0}), nullptr);
  EXPECT_TRUE(chunkAt(t, {2, 0})->chunkObject);
  engine.time.timeScale = 1;
  frames(61);
  EXPECT_EQ(chunkAt(t, {2, 0}), nullptr);
}

TEST_F(Streaming, VisibleChunksMatchTheShownChunkObjects) {
  TerrainGenerator& t = streamer(12.0f);  // n = 1, and the diagonal neighbours are in range
  const Vector2 path[] = {{0, 0}, {11, 3}, {24, 9}, {30, 25}, {12, 33}, {-5, 20}, {-20, 0}};
  for (const Vector2& p : path) {
    moveTo(p.x, p.y);
    // With the frame in moveTo each stop lasts 21 frames, about a third of a second. Chunks hidden
    // early on the path are therefore destroyed while the walk goes on, and the list is checked
    // against that as well.
    frames(20);
    std::set<const Chunk*> shown;
    for (const auto& [coord, chunk] : t.chunkDictionary) {
      if (chunk->chunkObject->activeSelf()) shown.insert(chunk.get());
      EXPECT_EQ(chunk->coord, coord);
    }
    EXPECT_EQ(std::set<const Chunk*>(t.visibleChunks.begin(), t.visibleChunks.end()), shown);
    // The set above swallows duplicates, so the sizes are compared too.
    EXPECT_EQ(t.visibleChunks.size(), shown.size()) << "no chunk listed twice";
  }
}

// Stands in for the meteor's set-up: at its Start it advances whatever rules it holds.
class MeteorSetup : public Behaviour {
  ORB_COMPONENT(MeteorSetup)
 public:
  void Start() override {
    auto* meteor = gameObject().get<PlayerMove>();
    ObjectGenerator::modifyAllPlacementValues(*meteor->objPlacingList, PlayerMove::score);
  }
  // Takes the same order as PlayerMove, so that this Start falls where the meteor's own would.
  int executionOrder() const override { return PlayerMove().executionOrder(); }
};

TEST_F(Streaming, StreamerStartsBeforeTheMeteorSoOnlyTheWorkingCopyChanges) {
  rules->objectsSettings[0].scalable = true;
  rules->objectsSettings[0].radius = 5;
  rules->objectsSettings[0].radiusDecremment = 1;
  ASSERT_LT(TerrainGenerator::kExecutionOrder, PlayerMove().executionOrder());

  // Two runs share one design-time list. If the first changed it from 5 to 4, the second would
  // start from 4 and end at 3, and the radius check would fail.
  for (int run = 0; run < 2; ++run) {
    // The game controller activates the player's objects before the map generator.
    GameObject& player = scene.create("Player");
    player.setActive(false);
    auto& meteor = player.add<PlayerMove>();
    meteor.objPlacingList = rules;  // the design-time reference
    meteor.enabled = false;  // its whole set-up needs a character; the stand-in does its first step
    player.add<MeteorSetup>();
    GameObject& map = scene.create("MapGenerator");
    map.setActive(false);
    auto& t = map.add<TerrainGenerator>();
    t.viewer = player.ref();
    t.chunkSize = 10;
    t.maxViewDst = 4;
    t.objectPlacingListOriginal = rules;
    t.playerScript = Ref<PlayerMove>(meteor);
    // The player is activated first on purpose: the streamer must still start earlier, by
    // execution order, and swap in its working copy before MeteorSetup advances the list.
    player.setActive(true);
    map.setActive(true);
    frames(1);

    ASSERT_NE(meteor.objPlacingList, rules);
    EXPECT_EQ(meteor.objPlacingList, t.objectPlacingList);
    // 5 - 1 = 4: the working copy was advanced by exactly one step.
    EXPECT_EQ(t.objectPlacingList->objectsSettings[0].radius, 4.0f) << "run " << run;
    EXPECT_EQ(rules->objectsSettings[0].radius, 5.0f) << "design-time rules untouched";
    // The copy duplicates the rule values but still refers to the same template object.
    EXPECT_EQ(t.objectPlacingList->objectsSettings[0].objectParent, bodyTemplate) << "shared";
    scene.destroy(player);
    scene.destroy(map);
    frames(1);
  }
}

}  // namespace
}  // namespace orb::test
