/*
 * Evaluates random colours, curves and gradients. Both evaluate methods scan for the first key at
 * or after t and blend from the key before it, so keys must be sorted.
 */
#include "engine/render/ParticleCurves.h"

#include <algorithm>

namespace orb {

namespace {
Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

Color MinMaxColor::pick(Rng& rng) const {
  // MinMaxColor::skip tests the same condition; change both together or the random sequences drift
  // apart.
  return isConstant() ? min : mix(min, max, rng.value());
}

float Curve::evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const auto& [t0, v0] = keys[i - 1];
      const auto& [t1, v1] = keys[i];
      const float span = t1 - t0;
      // Keys (0, 1) and (1, 3) at t = 0.25 give 1 + 2 * 0.25 / 1 = 1.5.
      return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
    }
  }
  return keys.back().second;
}

Color Gradient::evaluate(float t) const {
  if (keys.empty()) return Color{};
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    // With two keys at 0.5, t = 0.5 gives the earlier colour.
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return span > 0.0f ? mix(keys[i - 1].color, keys[i].color, (t - keys[i - 1].time) / span)
                         : keys[i].color;
    }
  }
  return keys.back().color;
}

}  // namespace orb
