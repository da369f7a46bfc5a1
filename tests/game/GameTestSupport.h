#pragma once
// Helpers shared by the game tests: private settings and data folders for a test's lifetime, and a
// fixture that plays the real screens by their object names.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Paths.h"
#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"
#include "tests/engine/core/TempConfigDir.h"

namespace orb::test {

// Private data and settings folders, a player who has played before, and the next loads of
// "MainScene" go straight into a run (as after a restart) instead of the menu; the controller's
// statics are put back afterwards. The meteor's score starts at 0 as at a program start, so a
// run does not fly over a field placed for the score an earlier test left.
class StraightIntoRun {
 public:
  StraightIntoRun() : data_(freshTempDir("data")) {
    Paths::setDataDirOverride(data_);
    // A player who has seen the tutorial: a run starts at once.
    if (!SaveSystem::SaveData(PlayerData(0, 0, true), "player.dta")) ADD_FAILURE();
    GeneralGameControl::haveLost = true;
    PlayerMove::score = 0;
  }
  ~StraightIntoRun() {
    GeneralGameControl::haveLost = false;
    GeneralGameControl::playerData.reset();
    GeneralGameControl::unsavedRecord.reset();
    GeneralGameControl::playerFileUnreadable = false;
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

 private:
  TempConfigDir config_;
  std::filesystem::path data_;
};

// Runs without the enemy waves, for tests of flying and streaming that a death would cut short.
class WithoutEnemies {
 public:
  WithoutEnemies() { GeneralGameControl::enemyActive = false; }
  ~WithoutEnemies() { GeneralGameControl::enemyActive = true; }
};

// "MainScene" loaded into `engine` with what a flight needs and nothing it does not: the renderer's
// system (the camera, drawn positions) and physics, no sound or ads.
inline void loadMainSceneToFly(Engine& engine) {
  engine.addSystem<RenderSystem>();
  engine.addSystem<PhysicsWorld>();
  content::registerAll(engine.scene);
  engine.scene.loadSceneNow(content::kMainScene);
}

// A fixture over a running game whose objects it finds, reads and presses by their object names,
// as scripts and players know them. The fixture names the engine (`game`); one with more to do
// after each frame (a network to wait for) runs its frames its own way.
class ByNameTest : public ::testing::Test {
 protected:
  virtual Engine& game() = 0;
  // n frames of 1/60 s.
  virtual void frames(int n) {
    for (int i = 0; i < n; ++i)
      game().runFrame(1.0f / 60.0f);
  }

  GameObject& find(const std::string& name) {
    GameObject* o = game().scene.find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  bool shown(const std::string& name) {
    const GameObject* o = game().scene.find(name);
    return o && o->activeInHierarchy();
  }
  // Presses a button the player can see and may press, then lets a frame pass.
  void press(const std::string& name) {
    GameObject& o = find(name);
    ASSERT_TRUE(o.activeInHierarchy()) << name << " is not on screen";
    Button* b = o.get<Button>();
    ASSERT_NE(b, nullptr) << name << " is no button";
    ASSERT_TRUE(b->interactable) << name << " is greyed out";
    b->press();
    frames(1);
  }
  std::string text(const std::string& name) { return find(name).get<Text>()->text; }
  GeneralGameControl& ctrl() { return *find("GameControl").get<GeneralGameControl>(); }

  // The loss menu's advertisement buttons: whether one may be pressed, and the line under it
  // that says why not.
  bool offered(const std::string& button) { return find(button).get<Button>()->interactable; }
  std::string reason(const std::string& button) {
    return find(button).parent()->findChild("Reason")->findChild("Text")->get<Text>()->text;
  }

  // Puts a copy of the template a little ahead of the flying meteor, in its path.
  GameObject& ahead(const char* templateName, float scale = 1.0f) {
    const Transform& m = PlayerMove::flying()->transform();
    GameObject& copy = game().scene.instantiate(*game().scene.findTemplate(templateName),
                                                m.position() + m.forward() * 2.5f, Quaternion());
    copy.transform().setLocalScale(scale);
    return copy;
  }
  // A bomb in the meteor's path, then frames until the loss menu shows.
  void dieByBomb() {
    ahead("Bomb");
    for (int i = 0; i < 600 && !shown("LostMenu"); ++i)
      frames(1);
    ASSERT_TRUE(shown("LostMenu"));
  }
};

}  // namespace orb::test
