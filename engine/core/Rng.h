#pragma once
// Small, fast pseudo-random generator (xoshiro128++, seeded through splitmix64) with the game's
// draw conventions:
//   range(a, b) for integers gives a up to b - 1, and a when b == a (b < a gives b + 1 up to a);
//   range(a, b) for floats is uniform with both ends possible;
//   value() is range(0.0f, 1.0f).
#include <cstdint>

namespace orb {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { reseed(seed); }

  void reseed(std::uint64_t seed);

  std::uint32_t nextU32() {
    const std::uint32_t result = rotl(s_[0] + s_[3], 7) + s_[0];
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
  }

  // Uniform in [0, bound), bound > 0, without modulo bias (Lemire's method).
  std::uint32_t below(std::uint32_t bound) {
    std::uint64_t m = std::uint64_t(nextU32()) * bound;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      const std::uint32_t threshold = (0u - bound) % bound;
      while (low < threshold) {
        m = std::uint64_t(nextU32()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

  int range(int a, int b) {
    if (a == b) return a;
    if (a < b) return static_cast<int>(static_cast<std::int64_t>(a) + below(span(a, b)));
    return static_cast<int>(static_cast<std::int64_t>(b) + 1 + below(span(b, a)));
  }

  float range(float a, float b) {
    const float r = a + (b - a) * unit();
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
  }

  float value() { return unit(); }

  // Uniform in [0, 1], both ends possible: 24 random bits over 2^24 - 1 steps.
  float unit() { return unitFromBits(nextU32()); }
  static float unitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
  }

 private:
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  static std::uint32_t span(int lo, int hi) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
  }
  std::uint32_t s_[4];
};

// The shared generator every game draw uses. Seeded from the system at start-up unless the command
// line gives --seed.
class Random {
 public:
  static Rng& shared();
  static void seed(std::uint64_t seed) { shared().reseed(seed); }
  static void seedFromSystem();
  static int range(int a, int b) { return shared().range(a, b); }
  static float range(float a, float b) { return shared().range(a, b); }
  static float value() { return shared().value(); }
};

}  // namespace orb
