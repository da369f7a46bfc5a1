#include "engine/app/WindowApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace orb {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr double kTimeEpsilon = 1e-6;

// Sleeps most of the way, then yields the last stretch: plain sleeps overshoot by up to a
// millisecond or so, which at 60 frames per second would show as uneven frames.
void waitUntil(Clock::time_point deadline) {
  const auto coarse = deadline - std::chrono::milliseconds(1);
  if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
  while (Clock::now() < deadline)
    std::this_thread::yield();
}

}  // namespace

std::string WindowResult::line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "window run: %llu frames, %.3f s",
                static_cast<unsigned long long>(frames), seconds);
  return buf;
}

WindowResult runWindow(Engine& engine, const WindowRun& run) {
  WindowResult result;
  RenderSystem* rs = engine.system<RenderSystem>();
  if (!rs) {
    result.error = "the engine has no RenderSystem";
    return result;
  }
  SdlWindow window;
  if (!window.open(run.window)) {
    result.error = window.error();
    return result;
  }
  GlRenderer gl;
  if (!gl.init(window.isGles())) {
    result.error =
        "the GL context cannot run the renderer's shaders (" + GlRenderer::describe() + ")";
    return result;
  }
  result.opened = true;
  Log::line("window: " + GlRenderer::describe());

  Time& time = engine.time;
  if (time.targetFrameRate <= 0) time.targetFrameRate = 60;
  // The summary counts the frame time the engine ran, which a stop signal or a hitch longer than
  // Time::maximumDeltaTime does not stretch.
  const double startTime = time.unscaledTime;
  bool shotPending = !run.screenshotPath.empty();
  bool shotFailed = false;
  auto last = Clock::now();

  AudioSystem* audio = engine.system<AudioSystem>();
  while (window.pollEvents()) {
    // Minimised: no frames, and the sounds hold where they are until the window comes back.
    const bool minimized = window.minimized();
    if (audio && audio->paused() != minimized) audio->setPaused(minimized);
    if (minimized) {
      window.waitEvents(100);
      last = Clock::now();
      continue;
    }
    const auto frameStart = Clock::now();
    float dt = std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    if (shotPending) dt = kFixedStep;

    window.fillInput(engine.input, dt);
    engine.runFrame(dt);
    ++result.frames;
    result.seconds = time.unscaledTime - startTime;

    gl.render(*rs, window.drawableWidth(), window.drawableHeight());
    if (shotPending && time.unscaledTime + kTimeEpsilon >= run.screenshotAt) {
      const int w = window.drawableWidth(), h = window.drawableHeight();
      const std::string err = Screenshot::writePng(run.screenshotPath, w, h, gl.readPixels(w, h));
      if (err.empty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %.3f s (frame %llu, %dx%d)", time.unscaledTime,
                      static_cast<unsigned long long>(time.frameCount), w, h);
        Log::line("screenshot: wrote " + run.screenshotPath + buf);
      } else {
        Log::line(err);
        result.error = err;
        shotFailed = true;
      }
      shotPending = false;
      last = Clock::now();  // real time starts now, not with the fast-forwarded frames
    }
    window.setVSync(time.vSyncCount > 0);
    window.swap();

    if (run.maxFrames && result.frames >= run.maxFrames) break;
    if (run.seconds > 0 && time.unscaledTime + kTimeEpsilon >= run.seconds) break;
    if (!shotPending && time.targetFrameRate > 0 && time.vSyncCount <= 0) {
      waitUntil(frameStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / time.targetFrameRate)));
    }
  }
  if (shotPending) {
    result.error = "screenshot: the run ended before " + std::to_string(run.screenshotAt) + " s";
    shotFailed = true;
  }
  result.ok = !shotFailed;
  return result;
}

}  // namespace orb
