#pragma once
// Two-dimensional gradient (Perlin) noise with values in [0, 1]: 0.5 on every lattice point, a
// smooth hill or dip in between. Fixed hashing and single-precision arithmetic in a fixed order,
// so the same coordinates give the same value on every run and every machine.
//
// Written for speed: one 2D cell per sample, a hashed gradient picked from the four diagonals
// without a branch or a table, and a column form whose loop the compiler turns into vector code.
namespace orb {

class PerlinNoise {
 public:
  static float sample(float x, float y);
  // out[i] = sample(x, ys[i]) for i < count: a column of a map at one x.
  static void sampleColumn(float x, const float* ys, float* out, int count);
};

}  // namespace orb
