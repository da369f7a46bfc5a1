/*
 * Ramps a stored key value by elapsed time, rescales the stick afresh on each call, and keeps
 * whichever is larger in magnitude; on a tie the keys win.
 */
#include "engine/input/AxisFilter.h"

#include <algorithm>
#include <cmath>

namespace orb {

float AxisFilter::update(int keys, float stick, float seconds) {
  const AxisSettings& s = settings;
  const float dt = std::max(seconds, 0.0f);
  const float target = static_cast<float>(std::clamp(keys, -1, 1));
  if (target != 0.0f) {
    if (s.snap && keys_ * target < 0.0f) keys_ = 0.0f;
    keys_ = target > 0 ? std::min(keys_ + s.sensitivity * dt, 1.0f)
                       : std::max(keys_ - s.sensitivity * dt, -1.0f);
  } else if (keys_ > 0.0f) {
    keys_ = std::max(keys_ - s.gravity * dt, 0.0f);
  } else {
    keys_ = std::min(keys_ + s.gravity * dt, 0.0f);
  }
  float analog = std::clamp(stick, -1.0f, 1.0f);
  // The 0.99 cap keeps the divisor below above zero. With a dead zone of 0.19, a stick at 0.595
  // gives 0.405 / 0.81 = 0.5.
  const float dead = std::clamp(s.deadZone, 0.0f, 0.99f);
  analog = std::fabs(analog) <= dead
               ? 0.0f
               : std::copysign((std::fabs(analog) - dead) / (1.0f - dead), analog);
  value_ = std::fabs(analog) > std::fabs(keys_) ? analog : keys_;
  return value_;
}

}  // namespace orb
