#pragma once
// Sine and cosine of a float angle together, as accurate as the C library's float versions
// (within half a unit in the last place, plus a hair, of the exact value) and much cheaper: the
// angle is brought into [-pi/4, pi/4] in double precision, both series are summed there in double
// and rounded once. No calls, no tables and no branches, so a loop over many angles turns into
// vector code.
//
// Meant for angles up to some thousands of radians (the reduction uses one double-precision
// pi/2); beyond 1e6 it loses accuracy. The angle must be finite.
#include <bit>
#include <cstdint>

namespace orb {

inline void sinCos(float angle, float& sine, float& cosine) {
  constexpr double kTwoOverPi = 0.63661977236758134308;
  constexpr double kHalfPiHi = 1.57079632673412561417;  // pi/2 = hi + lo, hi with 33 bits
  constexpr double kHalfPiLo = 6.07710050650619224932e-11;
  // Adding 1.5 * 2^52 rounds to an integer, which then sits in the low bits of the sum.
  constexpr double kRound = 6755399441055744.0;
  const double a = angle;
  // The nearest multiple q of pi/2, and the remainder r in [-pi/4, pi/4].
  const double rounded = a * kTwoOverPi + kRound;
  const std::int64_t q = std::bit_cast<std::int64_t>(rounded);
  const double qd = rounded - kRound;
  const double r = (a - qd * kHalfPiHi) - qd * kHalfPiLo;
  const double r2 = r * r;
  // Taylor series to r^11 and r^12: the first term left out is below 1e-10 of the result.
  const double s =
      r + r * r2 *
              (-1.0 / 6 + r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800)))));
  const double c =
      1.0 +
      r2 * (-0.5 + r2 * (1.0 / 24 +
                         r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                                      r2 * (1.0 / 479001600))))));
  // Quadrant q: sin(a) = sin(r + q pi/2) is s, c, -s, -c for q = 0, 1, 2, 3 (mod 4), and
  // cos(a) is c, -s, -c, s. Chosen with bit masks rather than branches.
  const std::uint64_t odd = 0 - static_cast<std::uint64_t>(q & 1);
  const std::uint64_t sb = std::bit_cast<std::uint64_t>(s), cb = std::bit_cast<std::uint64_t>(c);
  const std::uint64_t sinAbs = (cb & odd) | (sb & ~odd);
  const std::uint64_t cosAbs = (sb & odd) | (cb & ~odd);
  const std::uint64_t sinSign = static_cast<std::uint64_t>(q & 2) << 62;
  const std::uint64_t cosSign = static_cast<std::uint64_t>((q + 1) & 2) << 62;
  sine = static_cast<float>(std::bit_cast<double>(sinAbs ^ sinSign));
  cosine = static_cast<float>(std::bit_cast<double>(cosAbs ^ cosSign));
}

}  // namespace orb
