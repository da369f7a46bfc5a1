#pragma once
// The ad manager's settings, read from assets/ads.json at start-up (content/assets/AdAssets):
// the two ad unit ids and the back-off of the retries after a failed load.
#include <string>

namespace orb {

struct AdSettings {
  std::string extraLifeCode = "orbitfall-rewarded-extra-life";
  std::string doubleCoinsCode = "orbitfall-rewarded-double-coins";
  // After a failed load the advertisement is requested again after firstRetrySeconds, then
  // twice as long after each further failure, never longer than maxRetrySeconds.
  float firstRetrySeconds = 5.0f;
  float maxRetrySeconds = 60.0f;

  // What the managers created from now on use.
  static const AdSettings& current();
  static void set(AdSettings settings);
};

}  // namespace orb
