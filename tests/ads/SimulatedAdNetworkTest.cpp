#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/AdsFixture.h"

namespace orb::test {
namespace {

// What one advertisement reported, and on which thread.
struct Journal {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void note(const std::string& what) {
    std::lock_guard lock(mutex);
    events.push_back(what);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> read() {
    std::lock_guard lock(mutex);
    return events;
  }
};

std::shared_ptr<RewardedAd> journaled(AdService& ads, Journal& j) {
  auto ad = ads.createRewardedAd("unit");
  ad->onUserEarnedReward([&j](const RewardedAd&, const Reward&) { j.note("earned"); });
  ad->onAdClosed([&j](const RewardedAd&, const AdEventArgs&) { j.note("closed"); });
  ad->onAdFailedToLoad([&j](const RewardedAd&, const AdError&) { j.note("failed"); });
  return ad;
}

using SimulatedAdNetworkTest = AdsTest;

TEST_F(SimulatedAdNetworkTest, NormalLoadsTakeOneToThreeSecondsAndFillNineInTen) {
  SimulatedAdNetwork& n = network(AdNetworkMode::Normal);
  std::vector<Journal> journals(200);
  std::vector<std::shared_ptr<RewardedAd>> ads;
  for (auto& j : journals) {
    ads.push_back(journaled(n, j));
    ads.back()->load({});
  }
  advanceClock(0.999);
  n.waitIdle();
  for (size_t i = 0; i < ads.size(); ++i) {
    EXPECT_FALSE(ads[i]->isLoaded()) << i;
    EXPECT_TRUE(journals[i].read().empty()) << i;
  }
  advanceClock(2.002);
  n.waitIdle();
  int filled = 0;
  for (size_t i = 0; i < ads.size(); ++i) {
    const bool failed = journals[i].read() == std::vector<std::string>{"failed"};
    EXPECT_NE(ads[i]->isLoaded(), failed) << i;  // every load has ended, one way or the other
    filled += ads[i]->isLoaded() ? 1 : 0;
  }
  EXPECT_GT(filled, 165);  // 90 % of 200, with room for the draw
  EXPECT_LT(filled, 195);
}

// Each of the two ad units loads four times, their loads taking turns: a flaky network fails and
// fills each unit in turn, so neither waits for ever while the other always fills.
TEST_F(SimulatedAdNetworkTest, ModesDecideEachLoadOfEachAdUnit) {
  struct Case {
    AdNetworkMode mode;
    std::vector<bool> loaded;  // of each unit's four loads
  };
  const Case cases[] = {
      {AdNetworkMode::Instant, {true, true, true, true}},
      {AdNetworkMode::Never, {false, false, false, false}},
      {AdNetworkMode::Flaky, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SimulatedAdNetwork& n = network(c.mode);
    const char* const units[] = {"ExtraLife", "DoubleCoins"};
    std::vector<bool> loaded[2];
    for (int i = 0; i < 4; ++i) {
      for (int u = 0; u < 2; ++u) {
        auto ad = n.createRewardedAd(units[u]);
        ad->load({});
        n.waitIdle();  // no time passes: these modes answer at once
        loaded[u].push_back(ad->isLoaded());
      }
    }
    for (int u = 0; u < 2; ++u)
      EXPECT_EQ(loaded[u], c.loaded) << adNetworkModeName(c.mode) << " " << units[u];
    EXPECT_EQ(n.loadsRequested(), 8);
  }
}

TEST_F(SimulatedAdNetworkTest, WatchedToTheEndEarnsThenClosesOnTheNetworkThread) {
  SimulatedAdNetwork& n = network(AdNetworkMode::Instant);
  struct Case {
    float watched;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {5.0f, {"earned", "closed"}},
      {4.9f, {"closed"}},  // closed early: nothing earned
      {0.0f, {"closed"}},
  };
  for (const Case& c : cases) {
    Journal j;
    auto ad = journaled(n, j);
    ad->load({});
    n.waitIdle();
    ad->show();
    ASSERT_TRUE(n.showing());
    EXPECT_EQ(n.showingAdUnitId(), "unit");
    EXPECT_FALSE(ad->isLoaded());
    n.advance(c.watched / 2);
    n.advance(c.watched / 2);
    EXPECT_FLOAT_EQ(n.secondsLeft(), 5.0f - c.watched);
    n.closeAd();
    EXPECT_FALSE(n.showing());
    n.waitIdle();
    EXPECT_EQ(j.read(), c.events) << c.watched;
    for (std::thread::id t : j.threads)
      EXPECT_NE(t, std::this_thread::get_id());
    ad->show();  // a closed advertisement never shows again
    EXPECT_FALSE(n.showing());
  }
}

TEST_F(SimulatedAdNetworkTest, OnlyALoadedAdShowsAndOneAtATime) {
  SimulatedAdNetwork& n = network(AdNetworkMode::Normal);
  auto first = n.createRewardedAd("first");
  auto second = n.createRewardedAd("second");
  first->show();  // not loaded yet
  EXPECT_FALSE(n.showing());
  first->load({});
  second->load({});
  first->load({});  // a second load of the same advertisement does nothing
  EXPECT_EQ(n.loadsRequested(), 2);
  advanceClock(3.0);
  n.waitIdle();
  std::shared_ptr<RewardedAd> a = first->isLoaded() ? first : second;
  std::shared_ptr<RewardedAd> b = a == first ? second : first;
  ASSERT_TRUE(a->isLoaded());  // seed 7 fills at least one of the two
  a->show();
  EXPECT_EQ(n.showingAdUnitId(), a->adUnitId());
  b->show();
  EXPECT_EQ(n.showingAdUnitId(), a->adUnitId());
}

TEST_F(SimulatedAdNetworkTest, AnAdThatOutlivesItsNetworkNeverLoadsNorReports) {
  Journal j;
  std::shared_ptr<RewardedAd> ad;
  {
    SimulatedAdNetwork& n = network(AdNetworkMode::Normal);
    ad = journaled(n, j);
    ad->load({});
    AdService::install(nullptr);  // the network goes with its pending load
  }
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_TRUE(j.read().empty());
}

}  // namespace
}  // namespace orb::test
