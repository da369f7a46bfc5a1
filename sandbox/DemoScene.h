#pragma once
// A small scene for the headless app until the game's own scene exists: a few spinning objects and
// one that blinks a light on and off from a timed routine.
#include "engine/scene/Behaviour.h"

namespace orb {
class Scene;
}

namespace orb::sandbox {

inline constexpr const char* kDemoScene = "Demo";

// Turns its object about the world's vertical axis.
class DemoSpinner : public Behaviour {
  ORB_COMPONENT(DemoSpinner)
 public:
  float degreesPerSecond = 90.0f;
  void Update() override;
};

// Every `interval` seconds flips its first child on or off and counts the flips.
class DemoBlinker : public Behaviour {
  ORB_COMPONENT(DemoBlinker)
 public:
  float interval = 0.5f;
  int flips = 0;
  void Start() override;

 private:
  Routine Blink();
};

void registerDemoScene(Scene& scene);

}  // namespace orb::sandbox
