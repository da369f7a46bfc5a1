/*
 * Fills the generator's 128-bit state from a 64-bit seed, and owns the one generator the static
 * draws share, built on first use with the default seed until reseeded.
 */
#include "engine/core/Rng.h"

#include <chrono>
#include <random>

namespace orb {

void Rng::reseed(std::uint64_t seed) {
  // splitmix64 spreads any seed (0 included) over the whole state.
  auto next = [&seed]() {
    std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  const std::uint64_t a = next(), b = next();
  // Low half first, then high: another order would change the sequence that a given seed replays.
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

Rng& Random::shared() {
  static Rng rng;
  return rng;
}

void Random::seedFromSystem() {
  std::random_device rd;
  const auto now = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  shared().reseed((std::uint64_t(rd()) << 32) ^ rd() ^ now);
}

}  // namespace orb
