#pragma once
// "Gallery:Characters": every character of the shop's catalogue dressed as it flies (its model,
// trail, sparks and glow), at the run's zoom and speed, beside the bodies it must not be taken
// for: a coin, a sun, an astronaut, a rocky planet and an enemy meteor.
//   orbitfall --scene Gallery:Characters --screenshot heroes.png --at 1 --seconds 1
#include "engine/scene/Behaviour.h"

namespace orb::sandbox {

// Carries its object forward (world +z) at a steady speed.
class Cruise : public Behaviour {
  ORB_COMPONENT(Cruise)
 public:
  void Update() override;
  float speed = 9.0f;  // world units per second
};

void registerHeroGallery();

}  // namespace orb::sandbox
