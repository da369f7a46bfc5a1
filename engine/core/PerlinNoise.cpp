#include "engine/core/PerlinNoise.h"

#include <cstdint>

namespace orb {

namespace {
// Beyond 2^24 a float has no fraction left, so every sample there is a lattice point (value
// 0.5) whatever its cell; clamping far below the int range keeps the conversion defined (NaN
// lands on the lower bound) without changing any value.
constexpr float kLimit = 1073741824.0f;

inline float clampCoordinate(float v) {
  v = v > -kLimit ? v : -kLimit;
  return v < kLimit ? v : kLimit;
}

// floor() as a conversion and a compare, which vectorises without SSE4.
inline std::int32_t floorToInt(float v) {
  const std::int32_t i = static_cast<std::int32_t>(v);
  return i - static_cast<std::int32_t>(v < static_cast<float>(i));
}

inline float fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The lattice point's hash: its column's part (taken once per column) mixed with its row's.
constexpr std::uint32_t kColumnPrime = 0x8DA6B343u;
constexpr std::uint32_t kRowPrime = 0xD8163841u;
inline std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Dot product with the diagonal gradient (+-1, +-1) that two bits of the hash pick: the signs
// come from the bits arithmetically, so there is no branch and no lookup.
inline float gradient(std::uint32_t h, float dx, float dy) {
  const float sx = static_cast<float>(static_cast<std::int32_t>(h & 1u) * 2 - 1);
  const float sy = static_cast<float>(static_cast<std::int32_t>((h >> 1) & 1u) * 2 - 1);
  return sx * dx + sy * dy;
}

// With diagonal gradients the raw noise lies in [-1, 1]; mapped to [0, 1] and clamped so the
// rounding of the last bits can never leave the range.
inline float toUnit(float n) {
  const float v = 0.5f * n + 0.5f;
  const float lo = v > 0.0f ? v : 0.0f;
  return lo < 1.0f ? lo : 1.0f;
}

struct ColumnPart {
  std::uint32_t h0, h1;  // hashes of the cell's two lattice columns
  float dx0, dx1;        // offsets from them
  float u;               // faded offset
};

inline ColumnPart columnPart(float x) {
  x = clampCoordinate(x);
  const std::int32_t ix = floorToInt(x);
  const float fx = x - static_cast<float>(ix);
  const std::uint32_t cx = static_cast<std::uint32_t>(ix);
  return {cx * kColumnPrime, (cx + 1u) * kColumnPrime, fx, fx - 1.0f, fade(fx)};
}

inline float sampleAt(const ColumnPart& c, float y) {
  y = clampCoordinate(y);
  const std::int32_t iy = floorToInt(y);
  const float fy = y - static_cast<float>(iy);
  const std::uint32_t r0 = static_cast<std::uint32_t>(iy) * kRowPrime;
  const std::uint32_t r1 = r0 + kRowPrime;
  const float v = fade(fy);
  const float n00 = gradient(mix(c.h0 ^ r0), c.dx0, fy);
  const float n10 = gradient(mix(c.h1 ^ r0), c.dx1, fy);
  const float n01 = gradient(mix(c.h0 ^ r1), c.dx0, fy - 1.0f);
  const float n11 = gradient(mix(c.h1 ^ r1), c.dx1, fy - 1.0f);
  const float a = n00 + c.u * (n10 - n00);
  const float b = n01 + c.u * (n11 - n01);
  return toUnit(a + v * (b - a));
}
}  // namespace

float PerlinNoise::sample(float x, float y) {
  return sampleAt(columnPart(x), y);
}

void PerlinNoise::sampleColumn(float x, const float* ys, float* out, int count) {
  const ColumnPart c = columnPart(x);
  for (int i = 0; i < count; ++i)
    out[i] = sampleAt(c, ys[i]);
}

}  // namespace orb
