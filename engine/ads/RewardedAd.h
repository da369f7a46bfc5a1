#pragma once
// One rewarded advertisement of an advertising network, for one ad unit id. Its life:
//   created -> loading -> loaded | failed;  loaded -> showing -> closed.
// A failed or closed advertisement stays so; the game creates a new one to try again.
//
// Threads: create, subscribe, load, isLoaded and show are called on the game's logic thread.
// Subscribe before load. The events arrive on the network's own thread, as real networks deliver
// them, so a handler must only hand what it learns over (atomics) and touch no scene object; it
// may run after the scene that subscribed it is gone, so it must not reach into that scene either.
#include <functional>
#include <string>

#include "engine/ads/AdRequest.h"

namespace orb {

// What the player earned by watching to the end.
struct Reward {
  std::string type;
  double amount = 0.0;
};

// Arguments of the closed event (none today; kept for the shape of the event).
struct AdEventArgs {};

// Why a load failed.
struct AdError {
  int code = 0;
  std::string message;
};

class RewardedAd {
 public:
  using EarnedHandler = std::function<void(const RewardedAd& sender, const Reward& reward)>;
  using ClosedHandler = std::function<void(const RewardedAd& sender, const AdEventArgs& args)>;
  using FailedHandler = std::function<void(const RewardedAd& sender, const AdError& error)>;

  virtual ~RewardedAd() = default;

  virtual const std::string& adUnitId() const = 0;

  // The player watched long enough: the reward is theirs. Delivered before the closed event.
  virtual void onUserEarnedReward(EarnedHandler handler) = 0;
  // The advertisement went off the screen, watched to the end or not.
  virtual void onAdClosed(ClosedHandler handler) = 0;
  // The load ended without an advertisement (no fill, no network).
  virtual void onAdFailedToLoad(FailedHandler handler) = 0;

  // Starts loading; the answer comes later. A second load of the same advertisement does nothing.
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Puts the advertisement on the screen if it is loaded; otherwise does nothing.
  virtual void show() = 0;
};

}  // namespace orb
