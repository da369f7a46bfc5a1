#pragma once
// A fresh engine and a simulated ad network on a fake clock for each test. The network still runs
// its own worker thread: settle() waits for what is due to be delivered, then runs a frame.
#include <atomic>
#include <memory>

#include "engine/ads/AdService.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {

class AdsTest : public EngineTest {
 protected:
  ~AdsTest() override { AdService::install(nullptr); }

  SimulatedAdNetwork& network(AdNetworkMode mode) {
    SimulatedAdNetwork::Options o;
    o.mode = mode;
    o.seed = 7;
    o.clock = [this] { return clock_.load(); };
    auto n = std::make_shared<SimulatedAdNetwork>(o);
    AdService::install(n);
    return *n;
  }
  SimulatedAdNetwork& net() { return *SimulatedAdNetwork::current(); }

  void advanceClock(double seconds) {
    clock_.store(clock_.load() + seconds);
    net().wake();
  }
  // Everything due delivered, then `n` frames of `dt`, each followed by the deliveries it caused.
  void settle(int n = 1, float dt = 1.0f / 60.0f) {
    net().waitIdle();
    for (int i = 0; i < n; ++i) {
      frames(1, dt);
      net().waitIdle();
    }
  }

 private:
  std::atomic<double> clock_{0.0};
};

}  // namespace orb::test
