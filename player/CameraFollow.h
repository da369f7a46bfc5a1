#pragma once
// The game camera: hangs `height` above its target and looks straight down, so world +x is screen
// right and world +z screen up. It moves in LateUpdate, after the meteor's physics step and the
// routines of the frame, so it never lags a frame behind and never jitters; it follows where the
// target is drawn (see Interpolated), so an interpolated target stays still on screen.
#include "engine/scene/Behaviour.h"

namespace orb {

class CameraFollow : public Behaviour {
  ORB_COMPONENT(CameraFollow)
 public:
  Ref<GameObject> target;
  float height = 40.0f;  // world units above the target

  void Start() override;
  void LateUpdate() override;
};

}  // namespace orb
