#pragma once
// The UI demo: the render demo's 3D scene with a screen over it, as the game's menus will be
// built. A rounded panel with a title, three buttons (the last one disabled), a toggle and a
// scrolling list of 20 items; a score label at the top that counts up every frame; every press
// plays the click and says what was pressed in the status line.
//   orbitfall --scene UiDemo
//   orbitfall --scene UiDemo --screenshot shot.png --at 1 --seconds 1 --window-size 1280x720
#include "engine/scene/Behaviour.h"

namespace orb {
class Scene;
}

namespace orb::sandbox {

inline constexpr const char* kUiDemoScene = "UiDemo";

void registerUiDemo();
// The screen alone, under a new canvas (tests build it without the 3D scene).
GameObject& buildUiDemoScreen(Scene& scene);

// Counts its label up by `pointsPerSecond` every frame: a text that changes all the time.
class UiDemoScore : public Behaviour {
  ORB_COMPONENT(UiDemoScore)
 public:
  float pointsPerSecond = 37.0f;
  void Update() override;

 private:
  float score_ = 0.0f;
};

}  // namespace orb::sandbox
