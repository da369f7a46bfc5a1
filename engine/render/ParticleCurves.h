#pragma once
// Values that particle settings take: a constant or a random pick between two, and curves and
// gradients over a particle's life (t from 0 at birth to 1 at death, linear between keys).
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rng.h"

namespace orb {

// A constant (min == max) or a uniform draw between min and max. Converts from a float, so a
// setting takes a constant as `main.startSize = 0.5f`.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT: a constant is one
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  bool isConstant() const { return min == max; }
  float constant() const { return max; }
  // Draws only when there is something to choose.
  float pick(Rng& rng) const { return isConstant() ? min : rng.range(min, max); }
  // Makes the draw pick would make, for a value nobody reads.
  void skip(Rng& rng) const {
    if (!isConstant()) rng.nextU32();
  }
};

// A colour, or a random blend between two (one draw for all four channels).
struct MinMaxColor {
  Color min{1, 1, 1, 1};
  Color max{1, 1, 1, 1};
  MinMaxColor() = default;
  MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT
  MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
  bool isConstant() const { return min == max; }
  Color pick(Rng& rng) const;
  // Makes the draw pick would make, for a colour nobody reads.
  void skip(Rng& rng) const {
    if (!isConstant()) rng.nextU32();
  }
};

// Piecewise linear over t in 0..1, clamped at the ends.
struct Curve {
  std::vector<std::pair<float, float>> keys{{0.0f, 1.0f}};  // (t, value), sorted by t
  static Curve constant(float value) { return Curve{{{0.0f, value}}}; }
  static Curve linear(float from, float to) { return Curve{{{0.0f, from}, {1.0f, to}}}; }
  float evaluate(float t) const;
};

struct GradientKey {
  float time = 0.0f;
  Color color;
};

// Colour and alpha over t in 0..1, linear between keys, clamped at the ends.
struct Gradient {
  std::vector<GradientKey> keys{{0.0f, Color{}}};  // sorted by time
  static Gradient fade(Color from, Color to) { return Gradient{{{0.0f, from}, {1.0f, to}}}; }
  Color evaluate(float t) const;
};

// Component-wise product: a tint applied to a colour.
inline Color tint(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace orb
