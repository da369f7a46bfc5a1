#pragma once
// The game camera: hangs `height` above its target and looks straight down. It moves in
// LateUpdate, after the meteor's physics step and the routines of the frame, so it never lags a
// frame behind and never jitters; it follows where the target is drawn (see Interpolated), so an
// interpolated target stays still on screen.
//
// By default the view turns with the target's heading, smoothly, so the direction of flight is
// always screen-up and "left" on the screen is the meteor's left; and it looks ahead: the target
// sits `lookAhead` of the screen's height below the centre, leaving the screen to what is coming.
// With `turnWithHeading` off the view stays north-up (world +z up, +x right), still looking ahead.
#include "engine/scene/Behaviour.h"

namespace orb {

class CameraFollow : public Behaviour {
  ORB_COMPONENT(CameraFollow)
 public:
  Ref<GameObject> target;
  float height = 40.0f;         // world units above the target
  bool turnWithHeading = true;  // false: a fixed, north-up view
  float lookAhead = 0.25f;      // share of the screen's height the target sits below the centre
  float turnTime = 0.25f;       // seconds in which the view takes about 63 % of a turn

  void Start() override;
  void LateUpdate() override;

  // The view's heading as an angle about world y: 0 looks along +z, positive turns towards +x.
  float viewYaw() const { return yaw_; }

 private:
  float targetYaw() const;
  void place(float dt);

  float yaw_ = 0.0f;
};

}  // namespace orb
