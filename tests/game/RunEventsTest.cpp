#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "save/SaveSystem.h"
#include "tests/player/RunFixture.h"

namespace orb::test {
namespace {

class RunEventsTest : public RunTest {
 protected:
  RunEventsTest() {
    // What the reloads load; the scene's own content is not under test here.
    Scene::registerBuilder("MainScene", [](Scene&) {});
  }
  void lose(PlayerMove& p) {
    touch(p, pickup("Bomb"));
    play(1.5);  // a second of slow motion at 0.8
  }
};

TEST_F(RunEventsTest, ScoringWidensTheViewUpToItsLimit) {
  GeneralGameControl::playerData = PlayerData(40, 0, true);
  control->UpdateScore(5);
  EXPECT_EQ(control->scoreText->text, "45");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.1f);
  camera->fieldOfView = 59.95f;
  control->UpdateScore(1);
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  control->UpdateScore(1);
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(GeneralGameControl::playerData->getScore(), 47);
  control->GiveCoin();
  EXPECT_EQ(control->coinText->text, "5");
}

TEST_F(RunEventsTest, LossSlowsThenStopsAndOpensTheMenuWithTheAdButtonsItMayOffer) {
  GeneralGameControl::extraLifeGived = true;  // an extra life was taken since the last loss
  PlayerMove& p = meteor(1.0f);
  touch(p, pickup("Bomb"));
  EXPECT_EQ(engine.time.timeScale, 0.8f);
  EXPECT_FALSE(control->onDeadMenu->activeSelf());
  play(1.5);
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_TRUE(control->onDeadMenu->activeSelf());
  EXPECT_FALSE(control->pauseButton->activeSelf());
  // No ad manager in this scene: neither advertisement is offered, each says why.
  EXPECT_FALSE(buttonOf(control->showExtraLifeAdBtn).interactable);
  EXPECT_FALSE(buttonOf(control->doubleCoinsAdBtn).interactable);
  const LostMenu& menu = *control->onDeadMenu->get<LostMenu>();
  EXPECT_EQ(menu.extraLifeReason->text, "used this run");
  EXPECT_EQ(menu.doubleCoinsReason->text, "no ad ready");
  EXPECT_FALSE(GeneralGameControl::extraLifeGived);  // the next loss may offer it again
}

TEST_F(RunEventsTest, ClaimButtonsReplaceTheLossMenu) {
  PlayerMove& p = meteor(1.0f);
  lose(p);
  control->ShowDoubleCoinsBtn();
  EXPECT_TRUE(control->receiveDoubleCoinsBtn->activeSelf());
  EXPECT_FALSE(control->onDeadMenu->activeSelf());
  control->ShowExtraLifeBtn();
  EXPECT_TRUE(control->receiveExtraLifeBtn->activeSelf());
}

// After double coins the pause menu was the only screen, and its resume button hid it while the
// meteor lay dead at time scale 0: no screen at all. It now offers restart and menu only.
TEST_F(RunEventsTest, DoubleCoinsDoublesTheRunsCoinsAndOffersNoResume) {
  GeneralGameControl::playerData = PlayerData(12, 7, true);
  PlayerMove& p = meteor(1.0f);
  lose(p);
  control->ShowDoubleCoinsBtn();
  control->GiveDoubleCoins();
  EXPECT_EQ(control->coinText->text, "14");
  EXPECT_EQ(GeneralGameControl::playerData->getCoins(), 14);
  EXPECT_FALSE(control->receiveDoubleCoinsBtn->activeSelf());
  GameObject& pause = *control->onPauseMenu;
  EXPECT_TRUE(pause.activeSelf());
  EXPECT_FALSE(pause.findChild(GeneralGameControl::kResumeButton)->activeSelf());
  EXPECT_TRUE(pause.findChild("PauseRestartButton")->activeSelf());
  EXPECT_EQ(engine.time.timeScale, 0.0f);
}

TEST_F(RunEventsTest, ExtraLifeKeepsTheRunAndReloadsIntoIt) {
  GeneralGameControl::playerData = PlayerData(120, 15, true);
  GeneralGameControl::level = 2;
  PlayerMove& p = meteor(2.0f);
  touch(p, asteroid(3));
  lose(p);
  camera->fieldOfView = 55.5f;
  const std::uint64_t loads = scene.loadCount();
  control->ShowExtraLifeBtn();
  control->ExtraLife();
  EXPECT_EQ(Log::count("LOADING SCENE"), 1);
  frames(1);
  EXPECT_EQ(scene.loadCount(), loads + 1);
  EXPECT_TRUE(GeneralGameControl::haveLost);
  EXPECT_TRUE(GeneralGameControl::extraLife);
  EXPECT_TRUE(GeneralGameControl::extraLifeGived);
  EXPECT_EQ(GeneralGameControl::cameraSize, 55.5f);
  EXPECT_EQ(GeneralGameControl::playerData, PlayerData(123, 15, true));
  EXPECT_EQ(GeneralGameControl::level, 2);
  EXPECT_EQ(PlayerMove::score, 3);
}

TEST_F(RunEventsTest, TeleporterPassesTheLevelAndStartsTheMeteorsScoreAgain) {
  GeneralGameControl::playerData = PlayerData(30, 5, true);
  PlayerMove& p = meteor(2.0f);
  touch(p, asteroid(3));
  const std::uint64_t loads = scene.loadCount();
  touch(p, hole("Teleporter"));
  EXPECT_EQ(engine.time.timeScale, 0.8f);
  EXPECT_FALSE(p.alive);
  play(1.0);  // 0.8 s of game time: not yet
  EXPECT_EQ(GeneralGameControl::level, 0);
  play(0.5);
  EXPECT_EQ(scene.loadCount(), loads + 1);
  EXPECT_EQ(GeneralGameControl::level, 1);
  EXPECT_EQ(PlayerMove::score, 0);
  EXPECT_TRUE(GeneralGameControl::passLevel);
  EXPECT_TRUE(GeneralGameControl::haveLost);
  EXPECT_EQ(GeneralGameControl::playerData, PlayerData(33, 5, true));  // the run goes on
}

TEST_F(RunEventsTest, LossMenuShowsTheRunAndANewBest) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(50, 100, true), "player.dta"));
  GameObject& banner = scene.create("NewBest", *control->onDeadMenu);
  LostMenu& menu = *control->onDeadMenu->get<LostMenu>();
  menu.newBest = banner.ref();
  menu.Show(40, 5, 50, "", "");
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_EQ(menu.scoreLabel->text, "40");
  GeneralGameControl::playerData = PlayerData(60, 5, true);
  PlayerMove& p = meteor(1.0f);
  lose(p);
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_EQ(menu.scoreLabel->text, "60");
}

// The loss menu's title says how the run ended: swallowed by a black hole, or broken up by what
// killed the meteor.
struct Ending {
  const char* name;
  bool hole;  // a black hole, else a bomb
  const char* title;
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class LossTitle : public RunEventsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(LossTitle, SaysHowTheRunEnded) {
  PlayerMove& p = meteor(1.0f);
  touch(p, GetParam().hole ? hole("BlackHole") : pickup("Bomb"));
  play(3.0);  // the pull at half speed, then the loss routine's slow motion
  ASSERT_TRUE(control->onDeadMenu->activeSelf());
  EXPECT_EQ(control->onDeadMenu->get<LostMenu>()->titleLabel->text, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Endings, LossTitle,
                         ::testing::Values(Ending{"Bomb", false, "DESTROYED"},
                                           Ending{"BlackHole", true, "SWALLOWED"}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orb::test
