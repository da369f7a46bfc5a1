#pragma once
// Moments of a run staged to look at (and take screenshots of): "MainScene" straight into a run,
// and when the moment comes a body set in the meteor's path, three units ahead:
//   --scene Moment:Smash    a planet the meteor smashes, with its "+N"
//   --scene Moment:Freeze   an ice pick-up
//   --scene Moment:Boost    a speed boost pick-up
//   --scene Moment:Lost     a bomb, then the loss menu
//   --scene Moment:Level    a teleporter, then the next level's opening
//   --scene Moment:Swallow  a black hole, then the loss menu
//   --scene Moment:Danger   a solar system too large to smash, ringed by its size cue
//   --scene Moment:Sun      a large sun to fly over (the meteor draws over it)
//   --scene Moment:Opening  nothing staged: the field as a run opens on it
// Run them with a fresh --data-dir, so no tutorial comes first.
#include <string>

#include "engine/scene/Behaviour.h"

namespace orb::sandbox {

class MomentDirector : public Behaviour {
  ORB_COMPONENT(MomentDirector)
 public:
  void Update() override;

  std::string moment;
  float at = 0.6f;  // real seconds after the scene load

 private:
  float waited_ = 0.0f;
  int stage_ = 0;
  Ref<GameObject> placed_;
};

void registerRunMoments();

}  // namespace orb::sandbox
