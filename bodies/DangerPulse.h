#pragma once
// The beat of a mark on something that kills on contact: its object swells and shrinks by
// `amplitude` (a fraction of its own scale) `rate` times a second, and lies flat in the game plane
// with its top towards the top of the screen however its parent spins, so a glyph on it stays
// readable; `lift` (in the parent's units) holds it straight above its parent's centre, towards
// the camera, whichever way the parent is turned.
#include "engine/scene/Behaviour.h"

namespace orb {

class DangerPulse : public Behaviour {
  ORB_COMPONENT(DangerPulse)
 public:
  float amplitude = 0.18f;
  float rate = 2.2f;
  float lift = 0.0f;

  void Start() override;
  // The beat is only seen: it stands still while nothing draws.
  void LateUpdate() override;
  bool lateUpdateOnlyLooks() const override { return true; }

  // The scale factor at a phase in seconds: 1 at the beat's start, 1 + amplitude at its peak.
  float factorAt(float seconds) const;

 private:
  Vector3 baseScale_{1.0f};
  float seconds_ = 0.0f;
};

}  // namespace orb
