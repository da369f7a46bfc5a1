// The run's stakes through the real "MainScene": a smash shows its points, a bomb opens the loss
// menu with the run's numbers, and its buttons, pressed by their object names, leave the run.
#include <gtest/gtest.h>

#include <memory>

#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "enemies/Enemy.h"
#include "enemies/MenuEnemy.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

class LostMenuFlowTest : public ByNameTest {
 protected:
  LostMenuFlowTest() {
    GeneralGameControl::playerData.reset();
    content::installSystems(engine, false);
    content::registerAll(engine.scene);
    engine.scene.loadSceneNow(content::kMainScene);
    frames(2);
  }
  ~LostMenuFlowTest() override { PlayerMove::score = 0; }

  Engine& game() override { return engine; }
  // A label of the loss menu.
  std::string lost(const char* name) {
    GameObject* o = find("LostMenu").findChild(name);
    if (!o) throw std::runtime_error(std::string("no loss menu label ") + name);
    return o->get<Text>()->text;
  }

  StraightIntoRun run;  // before the engine: the scene loads straight into a run
  Engine engine;
};

TEST_F(LostMenuFlowTest, ABombOpensTheLossMenuWithTheRunAndItsWaysOut) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(50, 10, true), "player.dta"));
  GeneralGameControl::playerData = PlayerData(64, 5, true);
  dieByBomb();
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_FALSE(shown("PauseButton"));
  EXPECT_EQ(lost("LostScoreText"), "64");
  EXPECT_EQ(lost("CoinsText"), "5");
  EXPECT_EQ(lost("BestText"), "Best 64");
  EXPECT_TRUE(shown("NewBest"));
  // No advertisement is loaded in this scene: both buttons are greyed out and say why.
  EXPECT_FALSE(offered("ExtraLifeAdButton"));
  EXPECT_FALSE(offered("DoubleCoinsAdButton"));
  EXPECT_EQ(reason("ExtraLifeAdButton"), "no ad ready");

  press("LostRestartButton");
  frames(2);
  EXPECT_TRUE(shown("Player"));
  EXPECT_FALSE(shown("LostMenu"));
  EXPECT_EQ(engine.time.timeScale, 1.0f);
  EXPECT_EQ(PlayerMove::score, 0);
  const auto saved = SaveSystem::LoadData<PlayerData>("player.dta");
  ASSERT_TRUE(saved && saved.value());
  EXPECT_EQ(*saved.value(), PlayerData(64, 15, true));

  dieByBomb();
  press("LostMenuButton");
  frames(2);
  EXPECT_TRUE(shown("MainMenu"));
  EXPECT_FALSE(shown("Player"));
}

TEST_F(LostMenuFlowTest, ASmashShowsItsPointsOverTheBody) {
  ahead("SolarSystem", 0.3f);
  frames(1);  // its planets are built; move the first onto the meteor's path
  PlayerMove& meteor = *PlayerMove::flying();
  for (int i = 0; i < 120 && PlayerMove::score == 0; ++i) {
    for (GameObject* root : engine.scene.roots()) {
      if (root->name() != "SolarSystem") continue;
      GameObject& planet = root->child(1);
      root->transform().setPosition(root->transform().position() + meteor.transform().position() -
                                    planet.transform().position());
    }
    frames(1);
  }
  ASSERT_GT(PlayerMove::score, 0);
  GameObject& layer = find("ScorePopups");
  ASSERT_EQ(layer.childCount(), 1u);
  EXPECT_EQ(layer.child(0).get<Text>()->text, "+" + std::to_string(PlayerMove::score));
  EXPECT_EQ(find("ScoreText").get<Text>()->text, std::to_string(PlayerMove::score));  // the HUD
  frames(60);  // it fades away
  EXPECT_EQ(layer.childCount(), 0u);
}

// The run's waves come from the meteor-enemy object that the start of a run wakes, and one of its
// rocks kills by contact; the menu's backdrop flies behind the main menu only.
TEST_F(LostMenuFlowTest, EnemiesComeInTheRunKillByContactAndDriftBehindTheMenu) {
  EXPECT_TRUE(shown("MeteorEnemy"));
  EXPECT_FALSE(shown("MenuEnemy"));
  const Enemy& spawner = *find("MeteorEnemy").get<Enemy>();
  for (int i = 0; i < 600 && !spawner.currentEnemy(); ++i)
    frames(1);
  ASSERT_TRUE(spawner.currentEnemy());
  ASSERT_TRUE(PlayerMove::flying()->alive);
  // Move the rock (or the group, by its first member) onto the meteor.
  GameObject& enemy = *spawner.currentEnemy().get();
  GameObject& rock =
      enemy.childCount() > 0 && !enemy.compareTag("MeteorEnemy") ? enemy.child(0) : enemy;
  ASSERT_TRUE(rock.compareTag("MeteorEnemy"));
  enemy.transform().setPosition(enemy.transform().position() +
                                PlayerMove::flying()->transform().position() -
                                rock.transform().position());
  frames(1);
  EXPECT_TRUE(PlayerMove::flying()->ended());
  for (int i = 0; i < 600 && !shown("LostMenu"); ++i)
    frames(1);
  ASSERT_TRUE(shown("LostMenu"));

  press("LostMenuButton");
  frames(2);
  ASSERT_TRUE(shown("MainMenu"));
  EXPECT_FALSE(shown("MeteorEnemy"));
  ASSERT_TRUE(shown("MenuEnemy"));
  const MenuEnemy& backdrop = *find("MenuEnemy").get<MenuEnemy>();
  ASSERT_TRUE(backdrop.currentEnemy());
  EXPECT_EQ(backdrop.aimPoint(), backdrop.destinyPosition);
}

}  // namespace
}  // namespace orb::test
