/*
 * Checks what drawing a placement list leaves in the scene: a container holding the copies, and
 * objetos, which keeps one list of refs per rule. Each test sets fields on the MapPreview made by
 * the Preview constructor, draws through DrawMap, DrawMapInEditor or OnValuesUpdated, then
 * inspects the container and often the record. Expected positions come from replaying the shared
 * random stream from the same seed. The gameIsRunning flag is static, so a value set in one test
 * outlives it and must be put back to false.
 */
#include "generation/MapPreview.h"

#include <gtest/gtest.h>

#include "generation/GenerationFixture.h"
#include "generation/PoissonDiscSampling.h"

namespace orb::test {
namespace {

using Kind = ObjectData::TypeOfStelarObject;

class Preview : public GenerationTest {
 protected:
  Preview() {
    GameObject& o = scene.create("Map Preview");
    o.transform().setPosition({7, 0, -3});  // the container keeps the world origin regardless
    preview = &o.add<MapPreview>();
    // The drawn square is centred on the origin, so with size 40 a sampled coordinate in 0..40
    // lands in -20..20.
    preview->chunkSize = 40;
  }
  // A missing container counts as zero copies, so tests that must tell it from an empty one check
  // displayedObjects() as well.
  size_t shown() const {
    const GameObject* c = preview->displayedObjects();
    return c ? c->childCount() : 0;
  }
  MapPreview* preview;  // lives as long as the test's scene
};

TEST_F(Preview, CopiesFillTheSquareAroundTheOriginAtTheirTemplatesScale) {
  ObjectData bodies = rule();
  bodies.radius = 6;
  bodies.scalable = true;  // the preview ignores the score's scaling
  bodies.initialScale = 3;
  ObjectData planets = rule("Planets");
  planets.typeOfStelarObject = Kind::Planet;
  bodyTemplate->transform().setLocalScale(1.5f);
  preview->objectPlacingList = listOf({bodies, planets});
  preview->actualScore = 500;

  Random::seed(7);
  const auto points = PoissonDiscSampling::GeneratePoints(6, {40, 40}, 30);
  // Both rules draw from one stream in list order, so these points must be sampled after the
  // bodies' points. Radius 3 is the default from rule().
  const auto planetPoints = PoissonDiscSampling::GeneratePoints(3, {40, 40}, 30);
  Random::seed(7);
  preview->DrawMapInEditor();

  GameObject* container = preview->displayedObjects();
  ASSERT_TRUE(container);
  EXPECT_EQ(container->name(), MapPreview::kContainerName);
  EXPECT_EQ(container->parent(), &preview->gameObject());
  EXPECT_TRUE(container->activeInHierarchy());
  EXPECT_NEAR(glm::length(container->transform().position()), 0.0f, 1e-5f);
  ASSERT_EQ(preview->objetos.size(), 2u);
  ASSERT_EQ(preview->objetos[0].size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* copy = preview->objetos[0][i].get();
    ASSERT_TRUE(copy) << i;
    EXPECT_EQ(copy->parent(), container);
    // The sampled y becomes world z: a point (5, 30) is expected at (-15, 0, 10).
    const Vector3 expected(points[i].x - 20, 0, points[i].y - 20);
    EXPECT_NEAR(glm::length(copy->transform().position() - expected), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::length(copy->transform().lossyScale() - Vector3(1.5f)), 0.0f, 1e-5f);
  }
  // A Planet rule samples its points but fills none of its slots.
  ASSERT_EQ(preview->objetos[1].size(), planetPoints.size());
  for (const Ref<GameObject>& slot : preview->objetos[1])
    EXPECT_FALSE(slot);
  EXPECT_EQ(shown(), points.size());
}

TEST_F(Preview, ThePlainScoreWindowDecidesEvenWithAppearInfinitely) {
  ObjectData r = rule();
  r.minScoreToAppear = 0;
  r.maxScoreToAppear = 50;
  r.appearInfinitely = true;
  preview->objectPlacingList = listOf({r});
  for (const auto& [score, expectShown] : {std::pair{0, true}, {50, true}, {51, false}}) {
    preview->actualScore = score;
    preview->DrawMap();
    EXPECT_EQ(shown() > 0, expectShown) << "score " << score;
    // A rule outside the window still gets its own entry, only an empty one; at(0) would throw if
    // the entry were absent.
    EXPECT_EQ(preview->objetos.at(0).empty(), !expectShown) << "score " << score;
  }
}

TEST_F(Preview, RedrawsReplaceTheContainerAndDeleteChildsRemovesItAtOnce) {
  preview->objectPlacingList = listOf({rule()});
  preview->DrawMapInEditor();
  // A Ref tests false once its object is destroyed, whereas a raw pointer would dangle after the
  // redraw.
  const Ref<GameObject> first = preview->displayedObjects()->ref();
  preview->DrawMapInEditor();
  EXPECT_FALSE(first) << "the old container is destroyed at once";
  ASSERT_TRUE(preview->displayedObjects());
  EXPECT_EQ(preview->gameObject().childCount(), 1u);

  preview->drawMode = MapPreview::DrawMode::DeleteChilds;
  preview->DrawMapInEditor();
  EXPECT_FALSE(preview->displayedObjects());
  EXPECT_EQ(preview->gameObject().childCount(), 0u);
}

TEST_F(Preview, WithAutoGenerateClearNeitherModeChangesAnything) {
  preview->objectPlacingList = listOf({rule()});
  preview->DrawMap();
  const Ref<GameObject> container = preview->displayedObjects()->ref();
  // The count covers the whole scene, so objects created or left outside the container would show
  // up too.
  const size_t objects = scene.objectCount();
  preview->autoGenerate = false;
  for (MapPreview::DrawMode mode :
       {MapPreview::DrawMode::Map, MapPreview::DrawMode::DeleteChilds}) {
    preview->drawMode = mode;
    preview->DrawMapInEditor();
    preview->OnValuesUpdated();
    EXPECT_TRUE(container);
    EXPECT_EQ(preview->displayedObjects(), container.get());
    EXPECT_EQ(scene.objectCount(), objects);
  }
}

TEST_F(Preview, AssetChangesRedrawOnlyWhileTheGameIsNotRunning) {
  preview->objectPlacingList = listOf({rule()});
  MapPreview::gameIsRunning = true;
  preview->OnValuesUpdated();
  EXPECT_FALSE(preview->displayedObjects());
  MapPreview::gameIsRunning = false;
  preview->OnValuesUpdated();
  EXPECT_GT(shown(), 0u);
}

TEST_F(Preview, AnEmptyListKeepsTheLastCopiesRecordButEmptiesTheContainer) {
  // Two rules make the kept record recognisable: its size stays 2, where one rebuilt from the
  // empty list would have size 0. The record's size therefore does not tell what is on display.
  preview->objectPlacingList = listOf({rule(), rule()});
  preview->DrawMap();
  preview->objectPlacingList = listOf({});
  preview->DrawMap();
  EXPECT_EQ(preview->objetos.size(), 2u) << "an empty list leaves the record as it was";
  EXPECT_EQ(shown(), 0u);
}

}  // namespace
}  // namespace orb::test
