#include "engine/app/WindowApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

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

namespace {

// One run of the window loop; the desktop calls pass() in a loop, the browser once per
// animation frame (it cannot block: the page would freeze).
class WindowLoop {
 public:
  WindowLoop(Engine& engine, const WindowRun& run, RenderSystem& rs, FrameDriver* driver)
      : engine_(engine),
        run_(run),
        rs_(rs),
        audio_(engine.system<AudioSystem>()),
        driver_(driver) {}

  // Opens the window and the renderer; false (result().error says why) when there is none.
  bool open() {
    if (!window_.open(run_.window)) {
      result_.error = window_.error();
      return false;
    }
    if (!gl_.init(window_.isGles())) {
      result_.error =
          "the GL context cannot run the renderer's shaders (" + GlRenderer::describe() + ")";
      return false;
    }
    result_.opened = true;
    Log::line("window: " + GlRenderer::describe());
    if (engine_.time.targetFrameRate <= 0) engine_.time.targetFrameRate = 60;
    // The summary counts the frame time the engine ran, which a stop signal or a hitch longer than
    // Time::maximumDeltaTime does not stretch.
    startTime_ = engine_.time.unscaledTime;
    shotPending_ = !run_.screenshotPath.empty();
    last_ = Clock::now();
    return true;
  }

  // One pass of the loop; false when the run is over.
  bool pass() {
    if (!window_.pollEvents()) return false;
    // Minimised: no frames, and the sounds hold where they are until the window comes back.
    const bool minimized = window_.minimized();
    setAway(minimized);
    if (minimized) {
#ifndef __EMSCRIPTEN__
      window_.waitEvents(100);  // a page must not block; the browser stops calling us instead
#endif
      last_ = Clock::now();
      return true;
    }
    Time& time = engine_.time;
    frameStart_ = Clock::now();
    float dt = std::chrono::duration<float>(frameStart_ - last_).count();
    last_ = frameStart_;
    if (shotPending_) dt = kFixedStep;

    window_.fillInput(engine_.input, dt);
    if (driver_) {
      if (driver_->finished()) return false;
      dt = driver_->beforeFrame(engine_, dt);
      if (driver_->finished()) return false;
    }
    for (const Touch& t : engine_.input.touches())
      touchesBegun_ += t.phase == TouchPhase::Began ? 1 : 0;
    engine_.runFrame(dt);
    ++result_.frames;
    result_.seconds = time.unscaledTime - startTime_;
    if (driver_) driver_->afterFrame(engine_);

    gl_.render(rs_, window_.drawableWidth(), window_.drawableHeight());
    const bool shotNow = shotPending_ && time.unscaledTime + kTimeEpsilon >= run_.screenshotAt;
    if (shotNow) takeShot();
    if (const std::string file = driver_ ? driver_->takeScreenshotRequest() : ""; !file.empty())
      driverShot(file);
    window_.setVSync(time.vSyncCount > 0);
    window_.swap();

    // A picture asked for with no length of run: the run is the picture.
    if (shotNow && run_.seconds <= 0 && !run_.maxFrames) return false;

    if (run_.maxFrames && result_.frames >= run_.maxFrames) return false;
    if (run_.seconds > 0 && time.unscaledTime + kTimeEpsilon >= run_.seconds) return false;
    return true;
  }

  // The desktop's pacing: waits out the rest of the frame for the target frame rate.
  void pace() const {
    const Time& time = engine_.time;
    if (!shotPending_ && time.targetFrameRate > 0 && time.vSyncCount <= 0) {
      waitUntil(frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(1.0 / time.targetFrameRate)));
    }
  }

  // The page hidden or the window minimised: the sounds hold; the time away is no frame time.
  void setAway(bool away) {
    if (audio_ && audio_->paused() != away) audio_->setPaused(away);
    if (away) last_ = Clock::now();
  }
  void restartClock() {
    last_ = Clock::now();
  }

  WindowResult finish() {
    if (shotPending_) {
      result_.error =
          "screenshot: the run ended before " + std::to_string(run_.screenshotAt) + " s";
      shotFailed_ = true;
    }
    result_.ok = !shotFailed_;
    return result_;
  }

  const WindowResult& result() const {
    return result_;
  }
  std::uint64_t touchesBegun() const {
    return touchesBegun_;
  }
  Engine& engine() const {
    return engine_;
  }
  const SdlWindow& window() const {
    return window_;
  }

 private:
  void takeShot() {
    const Time& time = engine_.time;
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const std::string err = Screenshot::writePng(run_.screenshotPath, w, h, gl_.readPixels(w, h));
    if (err.empty()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " at %.3f s (frame %llu, %dx%d)", time.unscaledTime,
                    static_cast<unsigned long long>(time.frameCount), w, h);
      Log::line("screenshot: wrote " + run_.screenshotPath + buf);
    } else {
      Log::line(err);
      result_.error = err;
      shotFailed_ = true;
    }
    shotPending_ = false;
    last_ = Clock::now();  // real time starts now, not with the fast-forwarded frames
  }

  // A picture the driver asked for (a script's screenshot), of the frame just drawn.
  void driverShot(const std::string& file) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const std::string err = Screenshot::writePng(file, w, h, gl_.readPixels(w, h));
    Log::line(err.empty() ? "screenshot: wrote " + file : err);
    driver_->screenshotWritten(file, err);
  }

  Engine& engine_;
  const WindowRun run_;
  RenderSystem& rs_;
  AudioSystem* audio_;
  FrameDriver* driver_;
  SdlWindow window_;
  GlRenderer gl_;
  WindowResult result_;
  bool shotPending_ = false;
  bool shotFailed_ = false;
  std::uint64_t touchesBegun_ = 0;
  Clock::time_point last_, frameStart_;
  double startTime_ = 0.0;
};

#ifdef __EMSCRIPTEN__
WindowLoop* gWebLoop = nullptr;  // the page's one loop; lives as long as the page
double gPassMsTotal = 0.0;       // time spent in the game's passes, for the page's figures

void webPass(void*) {
  WindowLoop& loop = *gWebLoop;
  const std::uint64_t before = loop.result().frames;
  const auto start = Clock::now();
  if (!loop.pass()) {
    emscripten_cancel_main_loop();
    const WindowResult r = loop.finish();
    Log::line(r.line());
  }
  gPassMsTotal += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // The page shows its loading text until the first frame is drawn, and times it.
  if (before == 0 && loop.result().frames == 1) {
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
}

EM_BOOL webVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gWebLoop) gWebLoop->setAway(e->hidden != 0);
  if (gWebLoop && !e->hidden) gWebLoop->restartClock();
  return EM_FALSE;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page (and its smoke test) can ask of the running game.
extern "C" {
EMSCRIPTEN_KEEPALIVE double orbitfall_frames() {
  return gWebLoop ? static_cast<double>(gWebLoop->result().frames) : 0.0;
}
EMSCRIPTEN_KEEPALIVE double orbitfall_touches_begun() {
  return gWebLoop ? static_cast<double>(gWebLoop->touchesBegun()) : 0.0;
}
EMSCRIPTEN_KEEPALIVE double orbitfall_pass_ms_total() {
  return gPassMsTotal;
}
// The object of that name as JSON: whether it is active, its place and heading (yaw, degrees) in
// the world, and for a UI
// object its rectangle in drawable pixels (origin bottom left) with the drawable's size; "null"
// when the scene has no such object. The page's tests find buttons and the meteor with it.
EMSCRIPTEN_KEEPALIVE const char* orbitfall_object(const char* name) {
  static std::string json;
  const GameObject* o = gWebLoop && name ? gWebLoop->engine().scene.find(name) : nullptr;
  if (!o) return "null";
  const Vector3 p = o->transform().position();
  const Vector3 angles = o->transform().eulerAngles();
  char buf[320];
  int n = std::snprintf(buf, sizeof buf, "{\"active\":%s,\"position\":[%g,%g,%g],\"yaw\":%g",
                        o->activeInHierarchy() ? "true" : "false", p.x, p.y, p.z, angles.y);
  if (const RectTransform* rt = o->get<RectTransform>()) {
    const UiRect& r = rt->screenRect();
    n += std::snprintf(buf + n, sizeof buf - n, ",\"rect\":[%g,%g,%g,%g],\"screen\":[%d,%d]",
                       r.xMin, r.yMin, r.xMax, r.yMax, gWebLoop->window().drawableWidth(),
                       gWebLoop->window().drawableHeight());
  }
  json.assign(buf, static_cast<size_t>(n));
  json += '}';
  return json.c_str();
}
}
#endif

WindowResult runWindow(Engine& engine, const WindowRun& run, FrameDriver* driver) {
  RenderSystem* rs = engine.system<RenderSystem>();
  if (!rs) {
    WindowResult result;
    result.error = "the engine has no RenderSystem";
    return result;
  }
#ifdef __EMSCRIPTEN__
  // The browser calls the loop once per animation frame. This call does not return (the runtime
  // unwinds the caller), so the loop, like the engine, lives on the heap for the page's life.
  gWebLoop = new WindowLoop(engine, run, *rs, driver);
  if (!gWebLoop->open()) {
    const WindowResult result = gWebLoop->result();
    delete gWebLoop;
    gWebLoop = nullptr;
    return result;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, webVisibility);
  emscripten_set_main_loop_arg(webPass, nullptr, 0, EM_TRUE);
  return gWebLoop->result();  // not reached
#else
  WindowLoop loop(engine, run, *rs, driver);
  if (!loop.open()) return loop.result();
  while (loop.pass())
    loop.pace();
  return loop.finish();
#endif
}

}  // namespace orb
