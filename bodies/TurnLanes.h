#pragma once
// GLM's quaternion product p * q and turn of a vector q * v worked out four lanes at a time: each
// lane makes the same products and sums, in the same order, as GLM's scalar code (a - b as
// a + (-b), and -(a b) as (-a) b, which are the same operations), so the results are GLM's bit
// for bit, signed zeros included. Only the sign of a NaN result may differ. For the bodies that
// turn every frame.
#include "engine/core/Math.h"

namespace orb {

inline Quaternion lanesProduct(const Quaternion& p, const Quaternion& q) {
  using Lanes = float __attribute__((vector_size(16)));
  // Lanes x, y, z, w; GLM's w is p.w q.w - p.x q.x - p.y q.y - p.z q.z, its x
  // p.w q.x + p.x q.w + p.y q.z - p.z q.y, and so on round.
  const Lanes a = Lanes{q.x, q.y, q.z, q.w} * p.w;
  const Lanes b = Lanes{p.x, p.y, p.z, -p.x} * Lanes{q.w, q.w, q.w, q.x};
  const Lanes c = Lanes{p.y, p.z, p.x, -p.y} * Lanes{q.z, q.x, q.y, q.y};
  const Lanes d = Lanes{-p.z, -p.x, -p.y, -p.z} * Lanes{q.y, q.z, q.x, q.z};
  const Lanes r = ((a + b) + c) + d;
  Quaternion out;
  out.x = r[0];
  out.y = r[1];
  out.z = r[2];
  out.w = r[3];
  return out;
}

// q * v as GLM has it: u = (q.x, q.y, q.z), v + ((cross(u, v) q.w) + cross(u, cross(u, v))) 2.
inline Vector3 lanesRotate(const Quaternion& q, const Vector3& v) {
  using Lanes = float __attribute__((vector_size(16)));
  // GLM's cross(x, y): (x.y y.z - y.y x.z, x.z y.x - y.z x.x, x.x y.y - y.x x.y).
  auto cross = [](const Lanes& x, const Lanes& y) {
    return Lanes{x[1], x[2], x[0], 0.0f} * Lanes{y[2], y[0], y[1], 0.0f} -
           Lanes{y[1], y[2], y[0], 0.0f} * Lanes{x[2], x[0], x[1], 0.0f};
  };
  const Lanes u{q.x, q.y, q.z, 0.0f};
  const Lanes w{v.x, v.y, v.z, 0.0f};
  const Lanes uv = cross(u, w);
  const Lanes uuv = cross(u, uv);
  const Lanes r = w + ((uv * q.w) + uuv) * 2.0f;
  return Vector3(r[0], r[1], r[2]);
}

}  // namespace orb
