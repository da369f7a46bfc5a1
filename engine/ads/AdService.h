#pragma once
// The advertising network as the game sees it: initialise, then create rewarded advertisements
// for ad unit ids. One service serves the whole program, across scene loads (the game keeps its
// advertisements in statics), so it is installed once at start-up and found through current().
//
// Today the one implementation is SimulatedAdNetwork, a local network that behaves like a real
// one; a real network's SDK plugs in behind the same interface.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/RewardedAd.h"

namespace orb {

class AdService {
 public:
  virtual ~AdService() = default;

  // Starts the network; `onComplete` runs on the network's thread once it is ready. Calling it
  // again (every scene load does) is harmless.
  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;

  // The program's service; null until one is installed.
  static AdService* current();
  // Installs `service` (null removes it) and returns the one it replaces.
  static std::shared_ptr<AdService> install(std::shared_ptr<AdService> service);
};

}  // namespace orb
