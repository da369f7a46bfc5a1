#pragma once
// The window backend's main loop. Each pass:
//   1. events: window, keyboard, mouse, touch, controllers (F11: full screen);
//   2. minimised: the game is paused (no frames run) until the window is back, and the time spent
//      away does not count as frame time;
//   3. input: axes, touches and screen size filled into engine.input;
//   4. engine.runFrame(real frame time), the steps of Engine.h;
//   5. render: GlRenderer draws the RenderSystem (3D, then overlays); a pending screenshot is
//      read back here, before the swap;
//   6. swap, then wait for the target frame rate (Time::targetFrameRate, 60 unless set; vertical
//      sync follows Time::vSyncCount, off unless set).
// Until a requested screenshot is taken, frames use a fixed 1/60 s and no waiting, so the picture
// at a given time is the same on every machine, fast or slow.
#include <cstdint>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/app/SdlWindow.h"
#include "engine/frame/Engine.h"

namespace orb {

struct WindowRun {
  WindowOptions window;
  double seconds = 0.0;         // stop after this much frame time; 0: when the window closes
  std::uint64_t maxFrames = 0;  // stop after this many frames; 0: no limit
  std::string screenshotPath;   // write the frame at screenshotAt seconds here (PNG)
  double screenshotAt = 0.0;
};

struct WindowResult {
  bool opened = false;  // false: no window could be made (error says why)
  bool ok = false;      // ran and did what was asked (a screenshot that failed is not ok)
  std::string error;
  std::uint64_t frames = 0;
  double seconds = 0.0;  // frame time run
  std::string line() const;
};

// Needs a RenderSystem in the engine (added before the scene was loaded). driver: may be null; it
// sees every frame after the window filled the input, and its screenshots are written here.
WindowResult runWindow(Engine& engine, const WindowRun& run, FrameDriver* driver = nullptr);

}  // namespace orb
