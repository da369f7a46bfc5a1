#pragma once
// A monkey at the screen: presses whatever is pressable at random, with random keys (the menu,
// pause and steering keys, held for a moment) and random touches between the presses, until it
// has made its number of presses. It looks for crashes, hangs and leaks, not for good play.
#include <cstdint>

#include "content/drive/Agent.h"
#include "engine/core/Rng.h"

namespace orb::content {

class Monkey : public Agent {
 public:
  Monkey(std::uint64_t presses, std::uint64_t seed)
      : target_(presses), rng_(seed ^ 0x6d6f6e6b6579ull) {}

  void act(Engine& engine, GameProbe& probe, DrivenInput& hands) override;
  bool done() const override { return presses_ >= target_; }
  std::uint64_t presses() const { return presses_; }

 private:
  void press(Engine& engine, DrivenInput& hands);
  void key(DrivenInput& hands);
  void touch(Engine& engine, DrivenInput& hands);

  std::uint64_t target_;
  std::uint64_t presses_ = 0;
  Rng rng_;
  const char* heldKey_ = nullptr;
  int keyFrames_ = 0;
  bool fingerDown_ = false;
};

}  // namespace orb::content
