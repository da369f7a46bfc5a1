#pragma once
// The render demo, shown in the window until the game's own scene exists: the camera above a
// small solar system (a glowing sun, a lit planet on its orbit circle), a lumpy rock tumbling
// past, a meteor flying a loop with a particle trail, and stars far below.
//   orbitfall --scene RenderDemo
//   orbitfall --scene RenderDemo --screenshot shot.png --at 2 --seconds 2
// Everything moves by frame time alone, so a run of fixed steps is the same on every machine.
#include "engine/scene/Behaviour.h"

namespace orb {
class Scene;
}

namespace orb::sandbox {

inline constexpr const char* kRenderDemoScene = "RenderDemo";

void registerRenderDemo();
// Builds the demo's objects into a scene (the builder registered above does only this).
void buildRenderDemo(Scene& scene);

// Turns its object about the world's vertical axis through its parent's origin.
class DemoOrbit : public Behaviour {
  ORB_COMPONENT(DemoOrbit)
 public:
  float degreesPerSecond = 40.0f;
  void Update() override;
};

// Turns its object about its own axes.
class DemoTumble : public Behaviour {
  ORB_COMPONENT(DemoTumble)
 public:
  Vector3 degreesPerSecond{0.0f, 30.0f, 0.0f};
  void Update() override;
};

// Flies its object round a circle on the plane, facing where it goes.
class DemoLoop : public Behaviour {
  ORB_COMPONENT(DemoLoop)
 public:
  Vector3 center{0.0f};
  float radius = 2.5f;
  float degreesPerSecond = 60.0f;
  float startDegrees = 0.0f;
  void Start() override;
  void Update() override;

 private:
  void place();
  float angle_ = 0.0f;
};

}  // namespace orb::sandbox
