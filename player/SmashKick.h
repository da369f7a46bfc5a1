#pragma once
// A small jolt of the picture on every smash, so a hit is felt as well as seen: the drawn view
// lurches ahead along the screen's up, as if it carried on while the meteor struck, and springs
// back without overshoot (a critically damped spring: the peak, kickDistance, comes kickTime
// after the hit, and after ten kickTimes less than a thousandth of it is left). Smashes in quick
// succession add up to at most kickMax.
//
// It changes the look alone: it sets the camera's drawOffset (see Camera), never a transform, so
// steering, screen points, game time and seeded runs are exactly as without it. A smash is a rise
// of PlayerMove::score, which only smashes raise. It runs on unscaled time, so a pause or a slowed
// black hole never holds a jolt on screen.
#include "engine/scene/Behaviour.h"

namespace orb {

class SmashKick : public Behaviour {
  ORB_COMPONENT(SmashKick)
 public:
  float kickDistance = 0.3f;  // world units: one smash's peak; 0 turns the jolt off
  float kickTime = 0.05f;     // seconds from the smash to the peak
  float kickMax = 0.6f;       // world units: the most any run of smashes reaches

  void Start() override;
  void LateUpdate() override;

  // One smash's jolt (strength 1), on top of what is left of earlier ones.
  void kick(float strength = 1.0f);
  // Advances the jolt by `seconds`.
  void settle(float seconds);
  // The jolt now, world units along the screen's up.
  float offset() const { return x_; }

 private:
  float rate() const;  // the spring's rate, 1 / kickTime

  float x_ = 0.0f;  // world units
  float v_ = 0.0f;  // world units per second
  int seenScore_ = 0;
};

}  // namespace orb
