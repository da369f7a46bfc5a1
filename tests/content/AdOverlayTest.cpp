/*
 * Plays an advertisement card through the real UI and audio systems with a simulated network and
 * touches. A test loads an advertisement, shows it, lets frames pass for the countdown and taps
 * the close button, then reads the counters that the advertisement's callbacks raise. Showing and
 * closing reach the card a frame later, so a frame is run before its state is read.
 */
#include "content/screens/AdOverlay.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ads/AdsFixture.h"

namespace orb::test {
namespace {

// The card as a player meets it: shown over the game, counting down, closed with its button.
class AdOverlayTest : public AdsTest {
 protected:
  AdOverlayTest() {
    engine.addSystem<UiSystem>();
    engine.addSystem<AudioSystem>(AudioOutput::Silent);
    engine.input.setScreenSize(1080, 1920);
    content::buildAdOverlay(scene);
  }

  // A loaded advertisement that counts what it reports.
  std::shared_ptr<RewardedAd> loadedAd() {
    auto ad = net().createRewardedAd("unit");
    ad->onUserEarnedReward([this](const RewardedAd&, const Reward&) { ++earned; });
    ad->onAdClosed([this](const RewardedAd&, const AdEventArgs&) { ++closed; });
    ad->load({});
    net().waitIdle();
    return ad;
  }
  bool cardShown() { return scene.find(content::kAdCard)->activeInHierarchy(); }
  std::string countdown() { return scene.find(content::kAdCountdown)->child(0).get<Text>()->text; }
  // A finger down and up on the named object's middle, one frame each.
  void tap(const char* name) {
    // Looks up the position at the time of the tap, so a changed layout does not break the tests.
    const Vector2 p = scene.find(name)->get<RectTransform>()->screenRect().center();
    engine.input.setTouches({Touch{0, p, TouchPhase::Began}});
    frames(1);
    engine.input.setTouches({Touch{0, p, TouchPhase::Ended}});
    frames(1);
    engine.input.setTouches({});
    net().waitIdle();
  }

  std::atomic<int> earned{0};
  std::atomic<int> closed{0};
};

TEST_F(AdOverlayTest, CountsDownOverAStoppedSilentGameAndGivesBothBackWhenClosed) {
  network(AdNetworkMode::Instant);
  // Not the usual 1, so that restoring the earlier speed can be told from simply setting it to 1.
  engine.time.timeScale = 0.8f;
  auto ad = loadedAd();
  frames(1);
  EXPECT_FALSE(cardShown());

  ad->show();
  frames(1);
  EXPECT_TRUE(cardShown());
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_TRUE(AudioSystem::current()->paused());
  // A resume from elsewhere must not bring the sound back while the card is up.
  AudioSystem::current()->setPaused(false);  // the window came back from being minimised
  EXPECT_TRUE(AudioSystem::current()->paused());
  EXPECT_EQ(countdown(), "Advertisement \u2014 reward in 5 s");
  // Two seconds at 60 frames a second take the countdown from 5 to 3, although the time scale is
  // zero: the card counts in unscaled time.
  frames(120);
  EXPECT_EQ(countdown(), "Advertisement \u2014 reward in 3 s");

  tap(content::kAdCloseButton);  // early: nothing earned
  EXPECT_FALSE(net().showing());
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(closed, 1);
  frames(1);
  EXPECT_FALSE(cardShown());
  EXPECT_EQ(engine.time.timeScale, 0.8f);
  EXPECT_FALSE(AudioSystem::current()->paused());
}

TEST_F(AdOverlayTest, WatchedToTheEndTheCloseButtonEarnsTheReward) {
  network(AdNetworkMode::Instant);
  auto ad = loadedAd();
  ad->show();
  // 300 frames are the full five seconds, and one more lets the card show the end of the
  // countdown.
  frames(5 * 60 + 1);
  EXPECT_EQ(countdown(), "Advertisement \u2014 reward earned");
  tap(content::kAdCloseButton);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdOverlayTest, TheCardTakesEveryTouchSoNothingUnderItCanBePressed) {
  network(AdNetworkMode::Instant);
  auto ad = loadedAd();
  ad->show();
  frames(1);
  // The middle of the 1080 by 1920 screen and two points near its corners, to cover places away
  // from the card's centre.
  for (const Vector2 p : {Vector2{10, 10}, Vector2{540, 960}, Vector2{1070, 10}}) {
    EXPECT_TRUE(UiSystem::current()->isPointerOverUi(p));
  }
}

}  // namespace
}  // namespace orb::test
