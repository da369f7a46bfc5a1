/*
 * Runs the ad manager in a small scene against the simulated ad network and checks when ads are
 * requested, which names show, and how earned rewards reach the controller's buttons. The
 * network's worker thread delivers loads, rewards and closes, and a frame of the scene then acts
 * on them. The tests rely on that gap: watch() stops after the delivery, settle() also runs
 * frames. Ads and pending rewards sit in statics that outlive a scene load, so the fixture resets
 * them around each test. Requests and offers are counted by their log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "engine/scene/Scene.h"
#include "game/GeneralGameControl.h"
#include "tests/ads/AdsFixture.h"

namespace orb::test {
namespace {

constexpr const char* kScene = "AdManagerTestScene";

// What wakes first of the claim buttons: their Awake runs when the controller activates them.
std::vector<std::string> gJournal;

// The manager and a controller with the loss menu and the two claim buttons. The controller's
// object stays inactive: only the two operations the manager calls run.
void buildScene(Scene& s) {
  GameObject& control = s.create("GameControl");
  control.setActive(false);
  auto& gc = control.add<GeneralGameControl>();
  GameObject& lost = s.create("LostMenu");
  GameObject& extra = s.create("ReceiveExtraLife");
  GameObject& coins = s.create("ReceiveDoubleCoins");
  for (GameObject* b : {&extra, &coins}) {
    // Switched off before the recorder goes on, so that building the scene journals no Awake; a
    // test relies on the journal being empty until the rewards are handed over.
    b->setActive(false);
    b->add<Recorder>(&gJournal);
  }
  gc.onDeadMenu = lost.ref();
  gc.receiveExtraLifeBtn = extra.ref();
  gc.receiveDoubleCoinsBtn = coins.ref();
  s.create("AdManager").add<AdManager>().generalGC = Ref<GeneralGameControl>(gc);
}

// The manager's statics as at program start, for each test.
class AdManagerTest : public AdsTest {
 protected:
  AdManagerTest() {
    AdManager::resetStatics();
    AdSettings::set(AdSettings{});
    Scene::registerBuilder(kScene, buildScene);
    gJournal.clear();
  }
  ~AdManagerTest() override {
    // The base destructor uninstalls the network too, but it runs after this body, when the
    // statics would already have been reset.
    AdService::install(nullptr);  // joins the worker before the statics are reset
    AdManager::resetStatics();
  }
  void load() { scene.loadSceneNow(kScene); }
  AdManager& manager() { return *scene.find("AdManager")->get<AdManager>(); }
  bool active(const char* name) { return scene.find(name)->activeSelf(); }
  int requests() { return Log::count("Requesting RewardedAd Ad."); }
  // Shows the named advertisement through the manager and closes it after `watched` seconds.
  void watch(AdManager& m, const char* adName, float watched) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    m.ShowRewardedAd(adName);
    ASSERT_TRUE(net().showing()) << adName;
    net().advance(watched);
    net().closeAd();
    // Waits for the worker's deliveries but runs no frame, so callers can look at the state
    // between the close and the manager's reaction to it.
    net().waitIdle();
  }
};

TEST_F(AdManagerTest, EachAdIsRequestedOnceAtStartAndOnceMoreAtEachClose) {
  network(AdNetworkMode::Instant);
  load();
  settle();
  EXPECT_EQ(requests(), 2);
  EXPECT_EQ(Log::count("Requesting new ad"), 2);
  EXPECT_TRUE(manager().RewardedAdIsLoaded("ExtraLife"));
  EXPECT_TRUE(manager().RewardedAdIsLoaded("DoubleCoins"));

  // Kept for comparison: the same ad must still be in place after the reloads, and a different one
  // after it has been watched and closed.
  const auto extraLife = AdManager::extraLifeAd;
  for (int i = 0; i < 2; ++i) {  // reloads with both loaded request nothing
    load();
    settle();
  }
  EXPECT_EQ(requests(), 2);
  EXPECT_EQ(net().loadsRequested(), 2);
  EXPECT_EQ(AdManager::extraLifeAd, extraLife);
  EXPECT_TRUE(manager().RewardedAdIsLoaded("ExtraLife"));

  watch(manager(), "ExtraLife", 5.0f);
  EXPECT_FALSE(manager().RewardedAdIsLoaded("ExtraLife"));  // closed, not yet replaced
  settle();
  // Two requests at start plus one replacement; the early close of the other ad below makes it
  // four.
  EXPECT_EQ(requests(), 3);
  EXPECT_NE(AdManager::extraLifeAd, extraLife);
  EXPECT_TRUE(manager().RewardedAdIsLoaded("ExtraLife"));

  watch(manager(), "DoubleCoins", 1.0f);  // closed early: replaced all the same
  settle(3);
  EXPECT_EQ(requests(), 4);
  EXPECT_EQ(net().loadsRequested(), 4);
  EXPECT_TRUE(manager().RewardedAdIsLoaded("DoubleCoins"));
}

TEST_F(AdManagerTest, ARewardEarnedDuringAReloadReachesTheNextControllerOnItsFirstFrame) {
  network(AdNetworkMode::Instant);
  load();
  settle();
  watch(manager(), "ExtraLife", 5.0f);  // earned and closed before the old scene's next frame
  EXPECT_TRUE(AdManager::giveExtraLife);
  // No frame has run since the reward was earned, so the old scene goes without offering it and
  // only the static flag carries it over. Loading alone does not offer it either; the frame after
  // it does.
  load();
  EXPECT_FALSE(active("ReceiveExtraLife"));
  frames(1);
  EXPECT_TRUE(active("ReceiveExtraLife"));
  EXPECT_FALSE(active("LostMenu"));
  // Handing the reward over clears the flag, so later frames do not offer it again.
  EXPECT_FALSE(AdManager::giveExtraLife);
  EXPECT_FALSE(active("ReceiveDoubleCoins"));
  EXPECT_EQ(Log::count("extra life setted true"), 1);
}

TEST_F(AdManagerTest, BothRewardsPendingInOneFrameOfferExtraLifeFirst) {
  network(AdNetworkMode::Instant);
  load();
  settle();
  watch(manager(), "ExtraLife", 6.0f);
  // No frame runs between the two watches, which leaves both rewards pending for the same one.
  // Exactly 5 seconds is enough to earn, as is the 6 of the first ad.
  watch(manager(), "DoubleCoins", 5.0f);
  EXPECT_TRUE(gJournal.empty());
  frames(1);
  std::vector<std::string> woke;
  for (const std::string& e : gJournal) {
    if (e.rfind("Awake ", 0) == 0) woke.push_back(e);
  }
  EXPECT_EQ(woke, (std::vector<std::string>{"Awake ReceiveExtraLife", "Awake ReceiveDoubleCoins"}));
  EXPECT_FALSE(active("LostMenu"));
  EXPECT_EQ(Log::count("extra life setted true"), 1);
  EXPECT_EQ(Log::count("double coins setted true"), 1);
}

TEST_F(AdManagerTest, OnlyTheTwoNamesShowAndOnlyDoubleCoinsSaysSo) {
  network(AdNetworkMode::Instant);
  load();
  settle();
  struct Case {
    const char* name;
    bool shows;
    int entraLines;  // "entra " lines written
  };
  // The names that show nothing come first, while both ads from the start are still loaded. The
  // match is exact: "extralife" in lower case is turned away.
  const Case cases[] = {
      {"Other", false, 0},      {"", false, 0},         {"extralife", false, 0},
      {"DoubleCoins", true, 1}, {"ExtraLife", true, 0},
  };
  for (const Case& c : cases) {
    Log::clear();
    if (!c.shows) {
      // The names that are neither ad's read as loaded too, so this answer alone does not tell
      // that a call will show something.
      EXPECT_TRUE(manager().RewardedAdIsLoaded(c.name)) << c.name;
    }
    manager().ShowRewardedAd(c.name);
    EXPECT_EQ(net().showing(), c.shows) << c.name;
    EXPECT_EQ(Log::count("entra "), c.entraLines) << c.name;
    // The EXPECT above does not stop the test, so the emptiness check keeps back() off an empty
    // list when the line is missing.
    if (c.entraLines && !Log::lines().empty()) {
      EXPECT_EQ(Log::lines().back(), "entra DoubleCoins");
    }
    net().closeAd();
    // Lets the manager replace a closed ad before the next name is tried.
    settle();
  }
}

TEST_F(AdManagerTest, ClosingEarlyEarnsNothingAndTheLossMenuStays) {
  network(AdNetworkMode::Instant);
  load();
  settle();
  // A tenth of a second short of the 5 that earn the reward.
  watch(manager(), "ExtraLife", 4.9f);
  settle(2);
  EXPECT_FALSE(active("ReceiveExtraLife"));
  EXPECT_TRUE(active("LostMenu"));
  EXPECT_EQ(Log::count("extra life setted true"), 0);
  EXPECT_TRUE(manager().RewardedAdIsLoaded("ExtraLife"));  // a fresh one, ready to try again
}

TEST_F(AdManagerTest, NeverModeKeepsBothUnavailableAndRetriesWithAGrowingBackOff) {
  network(AdNetworkMode::Never);
  load();
  // Long enough for six retries: the waits 5 + 10 + 20 + 40 + 60 + 60 add up to 195 s, which
  // leaves 5 s for the frames by which each retry may come late.
  settle(800, 0.25f);  // 200 s
  EXPECT_FALSE(manager().RewardedAdIsLoaded("ExtraLife"));
  EXPECT_FALSE(manager().RewardedAdIsLoaded("DoubleCoins"));

  std::vector<std::string> waits;
  const std::string prefix = "ads: ExtraLife failed to load; requesting it again in ";
  for (const std::string& line : Log::lines()) {
    if (line.rfind(prefix, 0) == 0) waits.push_back(line.substr(prefix.size()));
  }
  ASSERT_GE(waits.size(), 6u);
  // The sixth retry fails as well and may log a seventh wait, so only the first six are compared.
  // They double from 5 s and stop at 60, where a further doubling would give 80.
  waits.resize(6);
  EXPECT_EQ(waits, (std::vector<std::string>{"5 s", "10 s", "20 s", "40 s", "60 s", "60 s"}));
  EXPECT_GE(Log::count("ads: requesting ExtraLife again"), 6);

  Log::clear();
  manager().ShowRewardedAd("ExtraLife");
  manager().ShowRewardedAd("DoubleCoins");
  EXPECT_FALSE(net().showing());
  // Even DoubleCoins, which logs this line when it shows, writes nothing while its ad is not
  // loaded.
  EXPECT_EQ(Log::count("entra "), 0);
}

TEST_F(AdManagerTest, FlakyModeRecoversAndALoadedAdIsNeverRequestedAgain) {
  network(AdNetworkMode::Flaky);
  load();
  // Far more than the 5 s before a first retry, so both ads have recovered by the end.
  settle(240, 0.25f);  // 60 s
  EXPECT_TRUE(manager().RewardedAdIsLoaded("ExtraLife"));
  EXPECT_TRUE(manager().RewardedAdIsLoaded("DoubleCoins"));
  // Each ad's first load fails and its retry loads.
  EXPECT_EQ(net().loadsRequested(), 4);
  load();
  // Another 100 s after a reload, in which a needless request or a leftover retry would raise the
  // counts.
  settle(400, 0.25f);
  EXPECT_EQ(net().loadsRequested(), 4);
  // Retries write the request line too: two first requests and two retries.
  EXPECT_EQ(requests(), 4);
}

}  // namespace
}  // namespace orb::test
