#include <gtest/gtest.h>

#include "generation/GenerationFixture.h"
#include "generation/ObjectGenerator.h"
#include "generation/PoissonDiscSampling.h"

namespace orb::test {
namespace {

using Kind = ObjectData::TypeOfStelarObject;

class Population : public GenerationTest {
 protected:
  // An inactive container, as a chunk's is when it is populated.
  GameObject& container() {
    GameObject& chunk = scene.create("Chunk");
    chunk.setActive(false);
    return scene.create("displayedObjectsParent", chunk);
  }
};

TEST_F(Population, CopiesSitAtTheChunkCornerPlusTheSampledPoints) {
  const float S = 40;
  const Vector2 coord(2, -3);  // corner (60, -140)
  ObjectData r = rule();
  r.radius = 6;
  Random::seed(99);
  const auto points = PoissonDiscSampling::GeneratePoints(6, {S, S}, 30);
  ASSERT_GT(points.size(), 5u);

  // Under a parent that is moved and scaled, the copies still keep their world placement.
  GameObject& parent = container();
  parent.parent()->transform().setPosition({5, 1, 5});
  parent.parent()->transform().setLocalScale(2.0f);
  Random::seed(99);
  ObjectGenerator::GenerateObjectsInGame(*listOf({r}), S, parent, coord, 0);

  ASSERT_EQ(parent.childCount(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const Transform& t = parent.child(i).transform();
    const Vector3 expected(60 + points[i].x, 0, -140 + points[i].y);
    EXPECT_NEAR(glm::length(t.position() - expected), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::length(t.lossyScale() - Vector3(1.0f)), 0.0f, 1e-6f) << "template's scale";
    EXPECT_EQ(parent.child(i).name(), "Body");
  }
}

TEST_F(Population, ScalableBodiesShrinkWithTheScoreDownToMinScale) {
  ObjectData r = rule();
  r.minScoreToAppear = 0;
  r.maxScoreToAppear = 100;
  r.offsetScoreForScale = 100;
  r.initialScale = 2;
  r.minScale = 0.5f;
  r.scalable = true;
  const struct {
    int score;
    bool infinitely;
    float scale;
  } cases[] = {{0, false, 2.0f},  {50, false, 1.5f}, {100, false, 1.0f},
               {180, true, 0.5f}, {200, true, 0.5f}, {250, true, 0.5f}};
  for (const auto& c : cases) {
    r.appearInfinitely = c.infinitely;
    GameObject& parent = container();
    ObjectGenerator::GenerateObjectsInGame(*listOf({r}), 20, parent, {1, 1}, c.score);
    ASSERT_GT(parent.childCount(), 0u) << c.score;
    for (GameObject* body : parent.children()) {
      EXPECT_EQ(body->transform().localScale(), Vector3(c.scale)) << "score " << c.score;
    }
    // Woken only now, by showing the chunk: the creation hooks see the final scale.
    parent.parent()->setActive(true);
    frames(1);
    EXPECT_EQ(parent.child(0).get<ScaleProbe>()->scaleAtAwake, Vector3(c.scale));
    EXPECT_EQ(parent.child(0).get<ScaleProbe>()->scaleAtStart, Vector3(c.scale));
  }
}

TEST_F(Population, AppliesTheRulesInPlayInListOrder) {
  GameObject& other = scene.createTemplate("Other");
  ObjectData first = rule("first");
  ObjectData second = rule("second");
  second.objectParent = other.ref();
  ObjectData late = rule("late");  // not in play until 20
  late.minScoreToAppear = 20;
  ObjectData planet = rule("planet");  // sampled, places nothing
  planet.typeOfStelarObject = Kind::Planet;
  ObjectData star = rule("Star");  // a Star rule in its window populates like any other
  star.maxScoreToAppear = 19;
  star.appearInfinitely = false;

  GameObject& parent = container();
  ObjectGenerator::GenerateObjectsInGame(*listOf({first, planet, second, late, star}), 20, parent,
                                         {0, 1}, 19);
  std::vector<std::string> names;
  for (GameObject* c : parent.children()) {
    if (names.empty() || names.back() != c->name()) names.push_back(c->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "Other", "Body"}));
}

TEST_F(Population, PlanetRulesCreateNothingButDrawTheirPoints) {
  ObjectData planet = rule();
  planet.typeOfStelarObject = Kind::Planet;
  GameObject& parent = container();
  Random::seed(5);
  ObjectGenerator::GenerateObjectsInGame(*listOf({planet}), 20, parent, {1, 0}, 0);
  const std::uint32_t after = Random::shared().nextU32();
  EXPECT_EQ(parent.childCount(), 0u);

  Random::seed(5);
  PoissonDiscSampling::GeneratePoints(planet.radius, {20, 20}, planet.rejectionSamples);
  EXPECT_EQ(after, Random::shared().nextU32());
}

// A border between a chunk filled at score 0 (west) and one filled at 50, softened over half the
// chunk: a rule in play only at 0 thins out across the band, one in play only from 50 thickens,
// each from its density on one side to its density on the other.
TEST_F(Population, BlendedBorderChangesTheFieldGraduallyAcrossTheBand) {
  GameObject& late = scene.createTemplate("Late");
  ObjectData early = rule("early");
  early.maxScoreToAppear = 0;
  early.appearInfinitely = false;
  early.radius = 1.5f;
  ObjectData fromFifty = rule("late");
  fromFifty.objectParent = late.ref();
  fromFifty.minScoreToAppear = 50;
  fromFifty.radius = 1.5f;
  const auto rules = listOf({early, fromFifty});
  const float S = 40, band = 20, strip = 5;
  const std::vector<NeighbourFill> west = {{-1, 0, ObjectGenerator::fillOf(*rules, 0)}};

  // Bodies per strip of x (5 units wide, chunk-local), over several chunks.
  struct Strips {
    int early[8] = {}, late[8] = {};
  } blended, plain0, plain50;
  const auto count = [&](Strips& into, int score, const std::vector<NeighbourFill>& around,
                         float width) {
    for (int k = 0; k < 8; ++k) {
      GameObject& parent = container();
      ObjectGenerator::GenerateObjectsBlended(*rules, S, parent, {1, float(k)}, score, around,
                                              width);
      for (const GameObject* b : parent.children()) {
        const int i = static_cast<int>((b->transform().position().x - 20.0f) / strip);
        (b->name() == "Late" ? into.late : into.early)[i]++;
      }
    }
  };
  count(blended, 50, west, band);
  count(plain0, 0, {}, band);
  count(plain50, 50, west, 0.0f);  // a hard border: only the chunk's own rules
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(plain50.early[i], 0) << "hard border, strip " << i;

  const int full = plain0.early[2] + plain0.early[3] + plain0.early[4] + plain0.early[5];
  ASSERT_GT(full, 200) << "dense enough to read a trend";
  // At the border the field is nearly the neighbour's; deeper in, less and less of it, none
  // beyond the band.
  EXPECT_GT(blended.early[0] * 4, full * 3 / 5);
  for (int i = 0; i + 1 < 4; ++i) {
    EXPECT_GT(blended.early[i], blended.early[i + 1]) << "strip " << i;
    EXPECT_LT(blended.late[i], blended.late[i + 1]) << "strip " << i;
  }
  EXPECT_LT(blended.early[3] * 4, full / 5);
  EXPECT_LT(blended.late[0] * 4, full * 2 / 5);
  int beyond = 0, own = 0;
  for (int i = 4; i < 8; ++i) {
    EXPECT_EQ(blended.early[i], 0) << "strip " << i;
    beyond += blended.late[i];
    own += plain50.late[i];
  }
  EXPECT_NEAR(beyond, own, own / 10) << "beyond the band, the chunk's own field";
}

// Neighbours filled alike (or no softening) change nothing: the draws are the plain population's.
TEST_F(Population, BlendingWithoutADifferentNeighbourIsThePlainPopulation) {
  ObjectData scalable = rule();
  scalable.scalable = true;
  scalable.maxScoreToAppear = 100;
  auto rules = listOf({rule("first"), scalable});
  const std::vector<NeighbourFill> alike = {{-1, 0, ObjectGenerator::fillOf(*rules, 30)},
                                            {1, 1, ObjectGenerator::fillOf(*rules, 30)}};
  const auto positions = [&](bool blended, const std::vector<NeighbourFill>& around, float w) {
    Random::seed(77);
    GameObject& parent = container();
    if (blended) {
      ObjectGenerator::GenerateObjectsBlended(*rules, 20, parent, {2, 1}, 30, around, w);
    } else {
      ObjectGenerator::GenerateObjectsInGame(*rules, 20, parent, {2, 1}, 30);
    }
    std::vector<Vector3> out;
    for (const GameObject* b : parent.children())
      out.push_back(b->transform().position() + b->transform().localScale());
    return out;
  };
  const auto plain = positions(false, {}, 0);
  ASSERT_GT(plain.size(), 10u);
  EXPECT_EQ(positions(true, alike, 10), plain);
  std::vector<NeighbourFill> other = alike;
  other[0].fill.score = 0;
  EXPECT_EQ(positions(true, other, 0), plain) << "no softening";
  EXPECT_NE(positions(true, other, 10), plain);
}

TEST_F(Population, StarFieldUsesTheFirstStarRuleBelowThePlane) {
  ObjectData star = rule("Star");
  star.minScoreToAppear = 1;  // never in play in chunks: the star field ignores the window
  star.maxScoreToAppear = 0;
  star.appearInfinitely = false;
  star.scalable = true;  // and the scale values
  star.initialScale = 5;
  ObjectData second = star;
  second.radius = 1;

  GameObject& background = scene.create("Background");
  ObjectGenerator::GenerateStarsInGame(*listOf({rule("Other"), star, second}), 30, background,
                                       {0, 0});
  ASSERT_GT(background.childCount(), 10u);
  EXPECT_LT(background.childCount(), 200u);  // radius 3 over 30 x 30, not radius 1
  for (GameObject* s : background.children()) {
    const Vector3 p = s->transform().position();
    EXPECT_EQ(p.y, -7.0f);
    EXPECT_TRUE(p.x >= -15 && p.x < 15 && p.z >= -15 && p.z < 15) << p.x << "," << p.z;
    EXPECT_EQ(s->transform().localScale(), Vector3(1.0f));
  }
}

TEST_F(Population, NoStarFieldWithoutASingleAstroObjectStarRule) {
  GameObject& background = scene.create("Background");
  ObjectData star = rule("star");  // the name is case-sensitive
  ObjectGenerator::GenerateStarsInGame(*listOf({star}), 30, background, {0, 0});
  ObjectGenerator::GenerateStarsInGame(*listOf({}), 30, background, {0, 0});
  star.nombre = "Star";
  star.typeOfStelarObject = Kind::SolarSystem;
  ObjectGenerator::GenerateStarsInGame(*listOf({star}), 30, background, {0, 0});
  EXPECT_EQ(background.childCount(), 0u);
}

}  // namespace
}  // namespace orb::test
