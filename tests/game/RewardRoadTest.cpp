// The rewarded advertisements through the real "MainScene" and the local ad network, buttons
// pressed by their object names: from a loss to the claim and on, the ad card over a stopped,
// silent game, and the loss menu's buttons following what the network holds.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "ads/AdManager.h"
#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"
#include "game/LostMenu.h"
#include "game/MenuNavigation.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

// Loads take two seconds of a clock the test moves and always fill.
class RewardRoadTest : public ByNameTest {
 protected:
  RewardRoadTest() {
    AdManager::resetStatics();
    SimulatedAdNetwork::Options o;
    o.minLoadSeconds = o.maxLoadSeconds = 2.0f;
    o.fillRate = 1.0f;
    o.seed = 7;
    o.clock = [this] { return clock_.load(); };
    network_ = std::make_shared<SimulatedAdNetwork>(o);
    AdService::install(network_);
    GeneralGameControl::playerData = PlayerData(40, 6, true);
    PlayerMove::score = 4;
    content::installSystems(engine, false);
    content::registerAll(engine.scene);
    engine.scene.loadSceneNow(content::kMainScene);
    frames(2);
  }
  ~RewardRoadTest() override {
    AdService::install(nullptr);  // the worker goes before the statics it reports to
    AdManager::resetStatics();
    GeneralGameControl::extraLife = GeneralGameControl::extraLifeGived = false;
    GeneralGameControl::cameraSize = 0.0f;
    PlayerMove::score = 0;
  }

  Engine& game() override { return engine; }
  // Each frame followed by what the network delivers by then.
  void frames(int n) override {
    for (int i = 0; i < n; ++i) {
      engine.runFrame(1.0f / 60.0f);
      network_->waitIdle();
    }
  }
  void loadsComplete() {
    clock_.store(clock_.load() + 2.0);
    network_->wake();
    network_->waitIdle();
    frames(1);
  }
  // Presses the advertisement button, lets the card count for `watched` seconds, closes it.
  void watch(const char* button, float watched) {
    press(button);
    ASSERT_TRUE(shown("AdCard"));
    frames(static_cast<int>(watched * 60.0f));
    press("AdCloseButton");
    frames(1);
  }

  StraightIntoRun run_;  // before the engine: the scene loads straight into a run
  Engine engine;
  std::atomic<double> clock_{0.0};
  std::shared_ptr<SimulatedAdNetwork> network_;
};

TEST_F(RewardRoadTest, AnExtraLifeContinuesTheRunOnceAndTheNextLossOffersNoOther) {
  loadsComplete();
  dieByBomb();
  ASSERT_TRUE(offered("ExtraLifeAdButton"));
  press("ExtraLifeAdButton");
  ASSERT_TRUE(shown("AdCard"));
  frames(5 * 60 + 1);  // the game stands still, silent, while the card counts
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_TRUE(AudioSystem::current()->paused());
  EXPECT_EQ(ctrl().onDeadMenu->get<LostMenu>()->scoreLabel->text, "40");
  press("AdCloseButton");
  frames(1);
  EXPECT_FALSE(shown("AdCard"));
  EXPECT_FALSE(AudioSystem::current()->paused());
  EXPECT_TRUE(shown("ExtraLifeClaim"));
  EXPECT_FALSE(shown("LostMenu"));

  press("ClaimExtraLifeButton");
  frames(2);
  ASSERT_TRUE(PlayerMove::flying());
  EXPECT_FALSE(shown("LostMenu"));
  EXPECT_EQ(engine.time.timeScale, 1.0f);
  EXPECT_EQ(ctrl().scoreText->text, "40");
  EXPECT_EQ(ctrl().coinText->text, "6");
  EXPECT_EQ(PlayerMove::score, 4);
  const Vector3 from = PlayerMove::flying()->transform().position();
  frames(30);
  EXPECT_GT(glm::length(PlayerMove::flying()->transform().position() - from), 0.5f);  // flies on

  loadsComplete();  // the watched advertisement's replacement
  dieByBomb();
  EXPECT_FALSE(offered("ExtraLifeAdButton"));
  EXPECT_EQ(reason("ExtraLifeAdButton"), "used this run");
  EXPECT_TRUE(offered("DoubleCoinsAdButton"));
  EXPECT_EQ(Log::count("extra life setted true"), 1);
}

TEST_F(RewardRoadTest, DoubleCoinsDoublesTheRunsCoinsAndTheBalanceTakesThemWhenTheRunIsLeft) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(90, 100, true), "player.dta"));
  loadsComplete();
  dieByBomb();
  watch("DoubleCoinsAdButton", 5.1f);
  EXPECT_TRUE(shown("DoubleCoinsClaim"));
  press("ClaimDoubleCoinsButton");
  EXPECT_EQ(ctrl().coinText->text, "12");
  EXPECT_TRUE(shown("PauseMenu"));
  EXPECT_FALSE(shown(GeneralGameControl::kResumeButton));
  press("MenuButton");
  frames(2);
  const auto saved = SaveSystem::LoadData<PlayerData>("player.dta");
  ASSERT_TRUE(saved && saved.value());
  EXPECT_EQ(saved.value()->getCoins(), 112);
}

TEST_F(RewardRoadTest, ButtonsWakeWhenTheirAdLoadsAndAnAdClosedEarlyGivesNothing) {
  dieByBomb();  // both still loading
  for (const char* b : {"ExtraLifeAdButton", "DoubleCoinsAdButton"}) {
    EXPECT_FALSE(offered(b)) << b;
    EXPECT_EQ(reason(b), "no ad ready") << b;
  }
  loadsComplete();
  for (const char* b : {"ExtraLifeAdButton", "DoubleCoinsAdButton"}) {
    EXPECT_TRUE(offered(b)) << b;
    EXPECT_EQ(reason(b), "") << b;
  }

  watch("ExtraLifeAdButton", 3.0f);
  EXPECT_TRUE(shown("LostMenu"));
  EXPECT_FALSE(shown("ExtraLifeClaim"));
  EXPECT_EQ(engine.time.timeScale, 0.0f);      // still the loss menu's stopped game
  EXPECT_FALSE(offered("ExtraLifeAdButton"));  // its replacement is loading
  EXPECT_TRUE(offered("DoubleCoinsAdButton"));
  loadsComplete();
  EXPECT_TRUE(offered("ExtraLifeAdButton"));

  // Keys reach the card only: the focus lands on its close button, and Escape closes it unearned.
  press("DoubleCoinsAdButton");
  MenuNavigation& nav = *find("GameControl").get<MenuNavigation>();
  engine.input.pressButton(InputButton::Down);
  frames(2);
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->name(), "AdCloseButton");
  engine.input.pressButton(InputButton::Cancel);
  frames(2);
  EXPECT_FALSE(shown("AdCard"));
  EXPECT_TRUE(shown("LostMenu"));
  EXPECT_FALSE(shown("DoubleCoinsClaim"));
  EXPECT_EQ(Log::count("extra life setted true") + Log::count("double coins setted true"), 0);
}

}  // namespace
}  // namespace orb::test
