#include "engine/frame/Engine.h"

#include <algorithm>

#include "engine/core/Check.h"

namespace orb {

namespace {
Engine* gEngine = nullptr;
// Accumulated time this close to a whole step counts as one, so 0.02 s steps at a fixed dt land on
// the frames they should despite float frame times.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

EngineSystem::~EngineSystem() = default;

Engine::Engine() : previous_(gEngine) {
  gEngine = this;
}

Engine::~Engine() {
  scene.shutdown();  // while the systems whose hooks the components call still exist
  tearingDown_ = true;
  found_.clear();
  systems_.clear();
  if (gEngine == this) gEngine = previous_;
}

Engine& Engine::current() {
  ORB_CHECK(gEngine, "no Engine exists");
  return *gEngine;
}

Engine* Engine::tryCurrent() {
  return gEngine;
}

void Engine::runFrame(float realSeconds) {
  const float dt = std::clamp(realSeconds, 0.0f, time.maximumDeltaTime);
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.unscaledTime += dt;
  time.time += time.deltaTime;
  ++time.frameCount;
  scene.routines().setClock(time.time, time.frameCount);

  accumulator_ += time.deltaTime;
  lastSteps_ = 0;
  const float frameDelta = time.deltaTime;
  while (time.fixedDeltaTime > 0 && accumulator_ + kStepEpsilon >= time.fixedDeltaTime) {
    accumulator_ -= time.fixedDeltaTime;
    ++lastSteps_;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    scene.flushStarts();
    interpolation.beforeStep();
    scene.fixedUpdate();
    for (auto& s : systems_)
      s->physicsStep(time.fixedDeltaTime);
    interpolation.afterStep();
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  time.fixedStepFraction =
      time.fixedDeltaTime > 0
          ? std::clamp(static_cast<float>(accumulator_ / time.fixedDeltaTime), 0.0f, 1.0f)
          : 0.0f;
  interpolation.setFraction(time.fixedStepFraction);

  scene.flushStarts();
  scene.update();

  scene.routines().resumeReady();
  scene.flushStarts();
  scene.lateUpdate();
  for (auto& s : systems_)
    s->lateUpdate();

  scene.endOfFrame();
  // A press is seen by one frame only.
  input.clearButtons();
  input.setFocusLost(false);
}

}  // namespace orb
