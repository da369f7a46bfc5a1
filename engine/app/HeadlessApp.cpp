#include "engine/app/HeadlessApp.h"

#include <chrono>
#include <cstdio>

namespace orb {

std::string RunSummary::line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "headless run: %llu frames, %.3f s simulated, %.3f s wall",
                static_cast<unsigned long long>(frames), simulatedSeconds, wallSeconds);
  return buf;
}

RunSummary runHeadless(Engine& engine, const HeadlessRun& run) {
  RunSummary s;
  const auto start = std::chrono::steady_clock::now();
  const auto limit =
      run.maxFrames ? run.maxFrames : static_cast<std::uint64_t>(run.seconds / run.dt + 0.5);
  for (; s.frames < limit; ++s.frames) {
    engine.runFrame(run.dt);
    s.simulatedSeconds += run.dt;
  }
  s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return s;
}

}  // namespace orb
