#pragma once
// A width x height grid of noise values indexed [x, y]. Stored column by column (x major), so
// one x's column is contiguous: the order in which the generator fills it.
#include <cstddef>
#include <vector>

namespace orb {

struct NoiseMap {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  NoiseMap() = default;
  NoiseMap(int w, int h)
      : width(w), height(h), values(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f) {}

  float& at(int x, int y) { return values[index(x, y)]; }
  float at(int x, int y) const { return values[index(x, y)]; }
  float* column(int x) { return values.data() + index(x, 0); }

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y);
  }
};

}  // namespace orb
