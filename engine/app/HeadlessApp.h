#pragma once
// The headless backend: frames at a fixed dt, as fast as the machine allows, no window, no GL.
#include <cstdint>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/frame/Engine.h"

namespace orb {

struct HeadlessRun {
  float dt = 1.0f / 60.0f;
  double seconds = 10.0;        // stop after this much frame time (unscaled)...
  std::uint64_t maxFrames = 0;  // ...or after this many frames, when non-zero
  bool unlimited = false;       // ...or only when the driver is finished
};

struct RunSummary {
  std::uint64_t frames = 0;
  double simulatedSeconds = 0;  // frame time handed to the engine
  double wallSeconds = 0;
  std::string line() const;
};

// driver: may be null. Drawing is off in the RenderSystem for the run (nothing draws).
RunSummary runHeadless(Engine& engine, const HeadlessRun& run, FrameDriver* driver = nullptr);

}  // namespace orb
