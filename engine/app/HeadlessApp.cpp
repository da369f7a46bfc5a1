#include "engine/app/HeadlessApp.h"

#include <chrono>
#include <cstdio>

#include "engine/app/CommandLine.h"
#include "engine/render/RenderSystem.h"

namespace orb {

std::string RunSummary::line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "headless run: %llu frames, %.3f s simulated, %.3f s wall",
                static_cast<unsigned long long>(frames), simulatedSeconds, wallSeconds);
  return buf;
}

RunSummary runHeadless(Engine& engine, const HeadlessRun& run, FrameDriver* driver) {
  RunSummary s;
  // Nothing draws here: particles need not move (what decides their ends still runs).
  if (RenderSystem* rs = engine.system<RenderSystem>()) rs->setDrawing(false);
  const auto start = std::chrono::steady_clock::now();
  // The command line keeps seconds within range; anything else runs no frame rather than a
  // conversion the language leaves undefined.
  const bool inRange = run.seconds >= 0 && run.seconds <= kMaxSeconds;
  const std::uint64_t limit =
      run.maxFrames ? run.maxFrames : (inRange ? framesFor(run.seconds, run.dt) : 0);
  for (; run.unlimited || s.frames < limit; ++s.frames) {
    float dt = run.dt;
    if (driver) {
      if (driver->finished()) break;
      dt = driver->beforeFrame(engine, dt);
      if (driver->finished()) break;
    }
    engine.runFrame(dt);
    s.simulatedSeconds += dt;
    if (driver) driver->afterFrame(engine);
  }
  s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return s;
}

}  // namespace orb
