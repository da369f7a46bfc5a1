#pragma once
// A local advertising network that behaves like a real one, so that the game's handling of every
// real-world case is built and tested: loads take time and can fail, and the events arrive on the
// network's own worker thread. Its advertisements are obviously ours: a placeholder card with a
// countdown, drawn by the game's overlay (content/scenes/AdOverlay), never a fake product.
//
// Modes (the "--ads MODE" option, or "mode" in assets/ads.json):
//   normal   loads take minLoadSeconds..maxLoadSeconds and fill at fillRate (1-3 s, 90 %)
//   instant  loads complete at once and always fill
//   never    every load fails
//   flaky    every other load of each ad unit fails, starting with its first
//
// Showing: show() of a loaded advertisement puts it on the screen. The overlay drives it on the
// logic thread: advance() by the real frame time, secondsLeft() for its countdown, closeAd() for
// its close button. Closing once the countdown has run out earns the reward (the earned event,
// then the closed event); closing before earns nothing (the closed event only).
//
// Threads: createRewardedAd, load and the presentation calls belong to the logic thread; the
// worker thread completes loads and delivers every event. Destroying the network stops the worker;
// events still waiting are dropped and advertisements left over never load. A web build without
// threads has no worker: browser timers complete the loads and deliver the events between frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdService.h"

namespace orb {

enum class AdNetworkMode { Normal, Instant, Never, Flaky };

// "normal", "instant", "never", "flaky"; nothing for anything else.
std::optional<AdNetworkMode> parseAdNetworkMode(std::string_view text);
const char* adNetworkModeName(AdNetworkMode mode);

class SimulatedAdNetwork : public AdService {
 public:
  struct Options {
    AdNetworkMode mode = AdNetworkMode::Normal;
    float minLoadSeconds = 1.0f;  // normal mode
    float maxLoadSeconds = 3.0f;
    float fillRate = 0.9f;
    float countdownSeconds = 5.0f;  // of a shown advertisement, before closing earns the reward
    std::uint64_t seed = 0;         // of the delays and the fill; 0: from the system
    // Seconds on any steady scale; empty: the system's steady clock. A fake clock that is moved
    // by hand is followed by a call to wake().
    std::function<double()> clock;
  };

  explicit SimulatedAdNetwork(Options options);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // The installed service when it is a simulated network; null otherwise.
  static SimulatedAdNetwork* current();

  void initialize(std::function<void()> onComplete) override;
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

  AdNetworkMode mode() const;
  float countdownSeconds() const;

  // The advertisement on the screen (logic thread).
  bool showing() const;
  std::string showingAdUnitId() const;
  float secondsLeft() const;
  void advance(float realSeconds);
  void closeAd();

  // The fake clock moved: look again at what is due.
  void wake();
  // Blocks until every event due by now has been delivered (tests).
  void waitIdle();
  // Loads asked for so far.
  int loadsRequested() const;

  struct Core;
  class Ad;

 private:
  void present(std::shared_ptr<Ad> ad);

  std::shared_ptr<Core> core_;
  // The presentation, logic thread only.
  std::shared_ptr<Ad> shown_;
  float shownSeconds_ = 0.0f;
};

}  // namespace orb
