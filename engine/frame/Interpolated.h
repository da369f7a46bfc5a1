#pragma once
// Marks an object that moves in fixed steps (in FixedUpdate or by the physics) to be drawn at the
// pose blended between its last two steps by Time::fixedStepFraction, so it glides at any frame
// rate instead of standing still on frames without a step. Only the picture moves: its transform,
// the physics and the game logic keep the exact stepped pose. Its descendants are drawn carried
// along. Moving the object outside a fixed step (a teleport in Update) shows the new pose at once.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace orb {

class Interpolated : public Component {
  ORB_COMPONENT(Interpolated)
 public:
  Interpolated() = default;
  Interpolated(const Interpolated& other)
      : Component(other), maxBlendDistance(other.maxBlendDistance) {}

  // A step that moves the object farther than this (world units) is a jump: drawn at once.
  float maxBlendDistance = 10.0f;

  // From now on the current pose is drawn as it is, until the next step.
  void snap() { recorded_ = false; }

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class Interpolation;
  Vector3 previousPosition_{0.0f};
  Vector3 position_{0.0f};
  Quaternion previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t version_ = 0;  // the transform's worldVersion when the step pose was taken
  bool recorded_ = false;
};

}  // namespace orb
