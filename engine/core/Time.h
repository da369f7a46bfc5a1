#pragma once
// Engine time, read and set by the game. Seconds throughout.
#include <cstdint>

namespace orb {

struct Time {
  float timeScale = 1.0f;
  // Scaled frame time; inside FixedUpdate and the physics step it reads fixedDeltaTime.
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  // Length of one physics step in scaled time.
  float fixedDeltaTime = 0.02f;
  // Longest frame time the loop accepts; a longer real frame (a hitch, a breakpoint) counts as
  // this.
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0.0;          // scaled seconds since the engine started
  double unscaledTime = 0.0;  // real seconds since the engine started
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
  // How far the frame is between the last fixed step and the next, 0..1 (the time accumulated past
  // the last step, in steps): objects moved in steps are drawn this far along their last step.
  float fixedStepFraction = 0.0f;
  // Program settings: frames per second the loop waits for (-1: none) and vertical sync (0: off).
  int targetFrameRate = -1;
  int vSyncCount = 0;
};

}  // namespace orb
