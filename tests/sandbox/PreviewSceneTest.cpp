// The preview scene driven through its buttons, and its live reload of the placement rules.
#include "sandbox/PreviewScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "content/Content.h"
#include "engine/core/Rng.h"
#include "generation/MapPreview.h"
#include "sandbox/PlacementWatcher.h"
#include "sandbox/Sandbox.h"
#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// One rule, always in play up to `max`, whose coins fill a 40-unit square.
std::string rules(bool autoUpdate, int max) {
  // Only autoUpdate and the top of the score range vary. The range starts at 0, so at score 0 a
  // max of 100 puts the rule in play and a max of -1 leaves it out.
  return std::string(R"({"autoUpdate": )") + (autoUpdate ? "true" : "false") +
         R"(, "objectsSettings": [{
    "nombre": "OnlyCoins", "minScoreToAppear": 0, "maxScoreToAppear": )" +
         std::to_string(max) + R"(, "appearInfinitely": true,
    "generationMode": "PDS", "typeOfStelarObject": "SingleAstroObject", "objectParent": "Coin",
    "radius": 5, "minRadius": 1, "rejectionSamples": 30, "radiusIncremment": 0,
    "radiusDecremment": 0, "scalable": false, "initialScale": 1, "offsetScoreForScale": 0,
    "minScale": 1}]})";
}

// Each test gets a freshly loaded scene whose watcher reads a rules file the test can rewrite.
class PreviewScene : public UiTest {
 protected:
  PreviewScene() {
    Log::setEchoToStderr(false);
    screen(540, 960);
    Random::seed(5);
    content::registerAll(scene);
    sandbox::registerAll(scene, false);
    // The folder and a valid rules file must exist before frames run, since the watcher looks at
    // the path while they do.
    fs::create_directories(dir);
    write(rules(true, 100));
    scene.loadSceneNow(sandbox::kPreviewScene);
    watcher()->path = file;  // before its first look
    frames(2);
  }
  // The echo setting outlives the fixture, so it is put back for the tests that follow in this
  // process.
  ~PreviewScene() override {
    fs::remove_all(dir);
    Log::setEchoToStderr(true);
  }

  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next frame can look at it.
  void write(const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
  MapPreview* preview() { return scene.find("Map Preview")->get<MapPreview>(); }
  sandbox::PlacementWatcher* watcher() {
    return scene.find("Preview Tools")->get<sandbox::PlacementWatcher>();
  }
  GameObject* ui(const char* name) { return scene.find(sandbox::kPreviewCanvas)->findChild(name); }
  // The text sits on the first child of the named object, for buttons and readouts alike.
  std::string text(const char* name) { return ui(name)->child(0).get<Text>()->text; }
  void press(const char* name) { tap(ui(name)->get<RectTransform>()->screenRect().center()); }
  // A preview that displays nothing may have no container at all, which counts as 0 here.
  size_t shown() {
    const GameObject* c = preview()->displayedObjects();
    return c ? c->childCount() : 0;
  }
  // A little over the watcher's interval, in frames.
  void waitForALook() { frames(70); }

  // The process id keeps parallel runs apart. This member must stay above `file`, which is built
  // from it.
  fs::path dir = fs::temp_directory_path() / ("orbitfall-preview-" + std::to_string(::getpid()));
  fs::path file = dir / "placement.json";
};

TEST_F(PreviewScene, ButtonsStepTheScoreAndSwitchTheDrawMode) {
  EXPECT_GT(shown(), 0u) << "the shipped rules at score 0";
  EXPECT_EQ(text("Score"), "Score 0");
  press("Score +10");
  press("Score +1");
  EXPECT_EQ(preview()->actualScore, 11);
  EXPECT_EQ(text("Score"), "Score 11");
  // The score goes from 11 to 1, and the second press would give -9, so it stops at 0.
  press("Score -10");
  press("Score -10");
  EXPECT_EQ(preview()->actualScore, 0) << "the score does not go below 0";

  press("Draw Mode");
  EXPECT_EQ(preview()->drawMode, MapPreview::DrawMode::DeleteChilds);
  EXPECT_FALSE(preview()->displayedObjects());
  EXPECT_NE(text("Detail").find("DeleteChilds"), std::string::npos);
  press("Draw Mode");
  EXPECT_GT(shown(), 0u);
}

TEST_F(PreviewScene, AChangedFileRedrawsAndABadOneKeepsTheLastGoodAsset) {
  // Assets are compared by pointer: a different pointer shows that the file was loaded again, even
  // where the rules are equal.
  const auto shipped = preview()->objectPlacingList;
  write(rules(true, 100));  // the same text: a new time stamp on disk
  // Moving the stamp on by a full second makes the change visible even where file times are
  // coarse.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
  waitForALook();
  const auto good = preview()->objectPlacingList;
  ASSERT_NE(good, shipped);
  ASSERT_EQ(good->objectsSettings.size(), 1u);
  EXPECT_GT(shown(), 3u);
  for (size_t i = 0; i < shown(); ++i)
    EXPECT_EQ(preview()->displayedObjects()->child(i).name(), "Coin");

  // The negative radius makes the asset invalid. The status text must then name both the file and
  // the entry at fault, index 0.
  write(R"({"autoUpdate": true, "objectsSettings": [{"nombre": "Broken", "radius": -1}]})");
  waitForALook();
  EXPECT_EQ(preview()->objectPlacingList, good);
  EXPECT_GT(shown(), 3u) << "the last good preview stays on screen";
  EXPECT_NE(text("Status").find("placement.json"), std::string::npos) << text("Status");
  EXPECT_NE(text("Status").find("objectsSettings[0]"), std::string::npos) << text("Status");

  // A good file again: the preview follows it (nothing in play at score 0 with max -1).
  write(rules(true, -1));
  waitForALook();
  EXPECT_NE(preview()->objectPlacingList, good);
  EXPECT_EQ(shown(), 0u);

  // With autoUpdate clear a change is not shown.
  const auto last = preview()->objectPlacingList;
  // These rules would show coins at score 0, so a count still at 0 proves they were not applied.
  write(rules(false, 100));
  waitForALook();
  EXPECT_EQ(preview()->objectPlacingList, last);
  EXPECT_EQ(shown(), 0u);
}

}  // namespace
}  // namespace orb::test
