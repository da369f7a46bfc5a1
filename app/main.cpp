// orbitfall: the game. See engine/app/CommandLine.h for the options.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/Sounds.h"
#include "content/assets/AdAssets.h"
#include "content/drive/Autopilot.h"
#include "content/drive/DriveSession.h"
#include "content/drive/Monkey.h"
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessApp.h"
#include "engine/app/SdlWindow.h"
#include "engine/app/WindowApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/PlayerPreferences.h"
#include "sandbox/Sandbox.h"
#include "sandbox/ScreenTour.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The scene names for a message, families with many members ("Gallery:Coin", ...) folded into
// one entry with their count.
std::string sceneList(const std::vector<std::string>& names) {
  std::map<std::string, int> family;
  for (const std::string& n : names)
    if (auto colon = n.find(':'); colon != std::string::npos) ++family[n.substr(0, colon)];
  std::string out;
  std::set<std::string> folded;
  for (const std::string& n : names) {
    const auto colon = n.find(':');
    std::string entry = n;
    if (colon != std::string::npos && family[n.substr(0, colon)] > 4) {
      const std::string prefix = n.substr(0, colon);
      if (!folded.insert(prefix).second) continue;
      entry = prefix + ":<name> (" + std::to_string(family[prefix]) + ", e.g. " + n + ")";
    }
    out += (out.empty() ? "" : ", ") + entry;
  }
  return out;
}

// The program; in a page it does not return once the game runs (the browser runs the frames).
int play(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  const int status = play(argc, argv);
#ifdef __EMSCRIPTEN__
  // A page keeps running after main, so the runtime never exits by itself: tell the page, which
  // shows the last lines of the log in place of the game.
  if (status != 0)
    EM_ASM(
        {
          if (Module.onExit) Module.onExit($0);
        },
        status);
#endif
  return status;
}

namespace {
int play(int argc, char** argv) {
  using namespace orb;
  const CommandLineResult parsed = parseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "orbitfall: %s\n%s", parsed.error.c_str(), usage().c_str());
    return 2;
  }
  const CommandLine& cl = parsed.options;
  if (cl.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!cl.dataDir.empty()) Paths::setDataDirOverride(cl.dataDir);
  if (!cl.configDir.empty()) Paths::setConfigDirOverride(cl.configDir);
  if (!cl.assetsDir.empty()) Paths::setAssetsDirOverride(cl.assetsDir);
  // The environment is read like the command line: a bad value is the caller's to fix.
  if (const std::string problem = SdlWindow::glChoiceProblem(); !problem.empty()) {
    std::fprintf(stderr, "orbitfall: %s\n", problem.c_str());
    return 2;
  }
  if (std::string problem; Paths::assetsDir(&problem).empty()) {
    std::fprintf(stderr, "orbitfall: %s\n", problem.c_str());
    // A folder the caller named is the caller's mistake (2); none found at all is the install's
    // (1).
    const char* env = std::getenv("ORBITFALL_ASSETS_DIR");
    return cl.assetsDir.empty() && !(env && *env) ? 1 : 2;
  }

  // Scripts, dumps, recordings and bots: every file they read is checked before the first frame.
  content::DriveOptions drive;
  drive.script = cl.script;
  drive.dump = cl.dump;
  drive.record = cl.record;
  drive.replay = cl.replay;
  drive.autopilot = cl.autopilot;
  drive.monkeyPresses = cl.monkeyPresses;
  drive.window = !cl.headless;
  drive.seed = cl.seed;
  drive.ads = cl.adsMode;
  drive.scene = cl.scene;
  drive.limited = cl.seconds || cl.frames;
  content::DrivePlan plan = content::planDrive(drive, content::startScene());
  if (!plan.problem.empty()) {
    std::fprintf(stderr, "orbitfall: %s\n", plan.problem.c_str());
    return 2;
  }
  if (plan.replayFolder) {
    Paths::setDataDirOverride(*plan.replayFolder / "data");
    Paths::setConfigDirOverride(*plan.replayFolder / "config");
  }
  if (cl.seed || plan.active || cl.headless) {
    Random::seed(plan.seed);
  } else {
    Random::seedFromSystem();
  }

  // On a worker while the scene is built (read back from the cache once made); in a page without
  // threads, here and now. Headless plays nothing: its scene takes silent stand-ins.
  if (!cl.headless) content::prepareSounds();
#ifdef __EMSCRIPTEN__
  // The browser runs the frames after main is gone: the engine lives as long as the page.
  static Engine engine;
#else
  Engine engine;
#endif
  // In every mode: rendering also runs the particle systems and their stop actions.
  content::installSystems(engine, !cl.headless);
  // Headless from the start: pictures made while building the scene wait until someone looks.
  if (cl.headless) engine.system<RenderSystem>()->setDrawing(false);
#ifndef __EMSCRIPTEN__  // a page has no end: its network lives as long as it
  // The ad network's thread stops before the engine and the statics it reports to go.
  struct AdsOff {
    ~AdsOff() { content::uninstallAds(); }
  } adsOff;
#endif
  try {
    const std::shared_ptr<content::AdClock> clock = plan.adClock;
    const std::uint64_t adSeed =
        plan.seed * 0x9E3779B97F4A7C15ull + 1;  // never 0 (0: the system's)
    content::installAds(plan.ads, [&](SimulatedAdNetwork::Options& o) {
      if (!clock) return;
      o.clock = [clock] { return clock->now(); };
      o.seed = adSeed ? adSeed : 1;
    });
    content::registerAll(engine.scene);
    sandbox::registerAll(engine.scene, cl.verbose);
  } catch (const std::exception& e) {  // a bad asset: its message names file, path and problem
    std::fprintf(stderr, "orbitfall: %s\n", e.what());
    return 1;
  }
  const std::string& scene = plan.scene;
  if (scene.rfind("Tour:", 0) == 0) sandbox::registerScreenTours({scene});
  if (!Scene::hasBuilder(scene)) {
    const std::string known = sceneList(Scene::builderNames());
    std::fprintf(stderr, "orbitfall: no scene named \"%s\"; the scenes are: %s\n", scene.c_str(),
                 known.c_str());
    return 2;
  }
  engine.scene.loadSceneNow(scene);

  std::unique_ptr<content::DriveSession> session;
  const std::uint64_t seed = plan.seed;
  if (plan.active || cl.headless) {
    session = std::make_unique<content::DriveSession>(engine, std::move(plan));
    if (!session->open()) {
      std::fprintf(stderr, "orbitfall: %s\n", session->problem().c_str());
      return 2;
    }
    if (cl.autopilot)
      session->setAgent(std::make_unique<content::Autopilot>(
          seed, content::AutopilotSettings{.steer = !cl.autopilotStraight}));
    if (cl.monkeyPresses)
      session->setAgent(std::make_unique<content::Monkey>(cl.monkeyPresses, seed));
  }

  if (!cl.headless) {
    WindowRun wr;
    wr.window.width = cl.windowWidth;
    wr.window.height = cl.windowHeight;
    wr.window.fullscreen = PlayerPreferences::fullScreen();
    wr.seconds = cl.seconds.value_or(0.0);
    wr.maxFrames = cl.frames.value_or(0);
    wr.screenshotPath = cl.screenshot;
    wr.screenshotAt = cl.screenshotAt.value_or(0.0);
#ifdef __EMSCRIPTEN__
    // In a page the loop outlives this call's stack (it returns only on failure): the session
    // lives as long as the page.
    const WindowResult result = runWindow(engine, wr, session.release());
    std::fprintf(stderr, "orbitfall: %s\n", result.error.c_str());
    return 1;
#else
    const WindowResult result = runWindow(engine, wr, session.get());
#endif
    if (result.opened) {
      const int status = session ? session->finish() : 0;
      if (!result.ok) std::fprintf(stderr, "orbitfall: %s\n", result.error.c_str());
      std::printf("%s, %zu objects\n", result.line().c_str(), engine.scene.objectCount());
      return !result.ok ? 1 : status;
    }
    if (!cl.screenshot.empty()) {
      std::fprintf(stderr, "orbitfall: no window for the screenshot: %s\n", result.error.c_str());
      return 1;
    }
    Log::line("orbitfall: no window (" + result.error + "); running headless");
  }
  HeadlessRun run;
  if (cl.seconds) run.seconds = *cl.seconds;
  if (cl.frames) run.maxFrames = *cl.frames;
  // A replay, a script or a monkey without a limit of its own ends when it is through.
  run.unlimited = !cl.seconds && !cl.frames &&
                  (!cl.replay.empty() || !cl.script.empty() || cl.monkeyPresses > 0);
  if (!session) {
    session = std::make_unique<content::DriveSession>(engine, content::DrivePlan{});
  }
  const RunSummary summary = runHeadless(engine, run, session.get());
  const int status = session->finish();
  std::printf("%s, %zu objects\n", summary.line().c_str(), engine.scene.objectCount());
  return status;
}
}  // namespace
