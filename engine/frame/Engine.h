#pragma once
// The engine: time, input, the scene and the systems (physics, rendering, audio, ...) that plug
// into the frame. One Engine exists at a time; Engine::current() finds it.
//
// One frame (runFrame), in order:
//   1. input      the backend has filled `input` before calling runFrame;
//   2. time       dt = min(real frame time, maximumDeltaTime); deltaTime = dt * timeScale;
//   3. physics    while the accumulated scaled time holds a step of fixedDeltaTime: pending Starts,
//                 FixedUpdate of every behaviour, then each system's physicsStep (the simulation,
//                 then OnContact for each new contact), then the step poses of Interpolated
//                 objects are taken; none at time scale 0. Then time.fixedStepFraction is what is
//                 left in the accumulator, in steps;
//   4. update     pending Starts, then Update of every behaviour;
//   5. routines   timed routines whose waits completed, pending Starts of what they created, then
//                 LateUpdate of every behaviour (camera follow), then each system's lateUpdate
//                 (particles, audio);
//   6. end        deferred destructions, then a pending scene load; the input's presses of the
//                 frame (buttons, focus loss) are cleared;
//   7. render     done by the backend after runFrame (skipped headless), then frame pacing.
// Inputs: the real frame time and the filled Input. State: Time, the scene, the accumulator.
// Outputs: the scene advanced by one frame.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Time.h"
#include "engine/frame/Interpolation.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace orb {

class EngineSystem {
 public:
  virtual ~EngineSystem();
  virtual void physicsStep(float /*stepSeconds*/) {}
  virtual void lateUpdate() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* tryCurrent();

  void runFrame(float realSeconds);

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    found_.clear();
    return ref;
  }
  // The first system of type T (or derived from it); null when there is none. Answers are kept
  // until the next addSystem: behaviours ask for the same few systems many times a frame.
  template <class T>
  T* system() const {
    const std::type_info* type = &typeid(T);
    for (const Found& f : found_) {
      if (f.type == type) return static_cast<T*>(f.system);
    }
    T* result = nullptr;
    for (const auto& s : systems_) {
      if ((result = dynamic_cast<T*>(s.get()))) break;
    }
    if (!tearingDown_) found_.push_back({type, result});
    return result;
  }

  Time time;
  Input input;
  Scene scene;
  // Where Interpolated objects are drawn between their steps.
  Interpolation interpolation;

  // Physics steps taken in the last frame.
  int lastFrameSteps() const { return lastSteps_; }

 private:
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  struct Found {
    const std::type_info* type;
    void* system;
  };
  mutable std::vector<Found> found_;
  bool tearingDown_ = false;  // systems being freed are not handed out from found_
  double accumulator_ = 0.0;
  int lastSteps_ = 0;
  Engine* previous_ = nullptr;
};

}  // namespace orb
