#pragma once
// Loads the two rewarded advertisements, "ExtraLife" and "DoubleCoins", tells the game controller
// whether each is ready, shows one on request and hands an earned reward to the game controller
// on the next frame. One manager sits on an object of every load of "MainScene"; the handles and
// the pending flags are static, so an advertisement loaded before a reload stays ready and a
// reward earned while the scene is replaced reaches the next manager.
//
// The network's events arrive on its own thread. The handlers are static (they may run after the
// manager that subscribed them is gone) and only set atomic flags; everything else (the handles,
// new requests, the game controller) is touched on the logic thread, in Update.
//
// A failed load is requested again after a back-off (AdSettings), with a log line; a loading or
// loaded advertisement is never requested twice.
#include <atomic>
#include <memory>
#include <string>

#include "engine/ads/RewardedAd.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class GeneralGameControl;

class AdManager : public Behaviour {
  ORB_COMPONENT(AdManager)
 public:
  // Takes the ad unit ids from AdSettings::current().
  AdManager();
  AdManager(const AdManager& other) = default;

  void Awake() override;
  void Update() override;

  std::shared_ptr<RewardedAd> RequestAndLoadRewardedAd(const std::string& adUnitId,
                                                       const std::string& adName);
  AdRequest CreateAdRequest();
  // "ExtraLife" / "DoubleCoins": whether that advertisement is loaded; any other name: true.
  bool RewardedAdIsLoaded(const std::string& adName);
  // Shows the named advertisement when it is loaded; otherwise, or for another name, nothing.
  void ShowRewardedAd(const std::string& adName);

  // The network's events (on its thread). They ignore their arguments.
  static void HandleUserEarnedLife(const RewardedAd& sender, const Reward& reward);
  static void HandleUserEarnedCoins(const RewardedAd& sender, const Reward& reward);
  static void HandleOnRewardedAdExtraLifeClosed(const RewardedAd& sender, const AdEventArgs& args);
  static void HandleOnRewardedAdDoubleCoinsClosed(const RewardedAd& sender,
                                                  const AdEventArgs& args);
  static void HandleOnRewardedAdExtraLifeFailedToLoad(const RewardedAd& sender,
                                                      const AdError& error);
  static void HandleOnRewardedAdDoubleCoinsFailedToLoad(const RewardedAd& sender,
                                                        const AdError& error);

  // Design time.
  Ref<GeneralGameControl> generalGC;

  // Kept across scene loads. The handles are read and replaced on the logic thread only.
  static std::shared_ptr<RewardedAd> extraLifeAd;
  static std::shared_ptr<RewardedAd> doubleCoinAd;
  static std::atomic<bool> giveExtraLife;
  static std::atomic<bool> giveDoubleCoins;

  // Back to the state of program start (tests; a new network).
  static void resetStatics();

 private:
  // What the handlers report for one advertisement, and when it is tried again after a failure.
  struct Slot {
    std::atomic<bool> closed{false};
    std::atomic<bool> failed{false};
    int failures = 0;       // in a row, since the last successful load
    double retryAt = -1.0;  // unscaled engine seconds; < 0: no retry waiting
  };
  static Slot extraLifeSlot;
  static Slot doubleCoinsSlot;

  void mend(Slot& slot, std::shared_ptr<RewardedAd>& ad, const std::string& adUnitId,
            const char* adName);

  std::string doubleCoinsCode;
  std::string extraLifeCode;
};

}  // namespace orb
