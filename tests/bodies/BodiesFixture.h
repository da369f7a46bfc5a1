#pragma once
// A fresh engine per test with a quiet log and a seeded shared generator, plain template objects
// with the structure the contact rules expect, and a meteor stand-in to run break-ups on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"

namespace orb::test {

class BodiesTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 4242;

  BodiesTest() {
    Log::setEchoToStderr(false);
    Log::clear();
    Random::seed(kSeed);
  }
  ~BodiesTest() override { Log::setEchoToStderr(true); }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(dt);
  }
  // Runs frames until `done` holds; gives the scaled time at that frame's end (-1: never).
  double runUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.runFrame(dt);
      if (done()) return engine.time.time;
    }
    return -1.0;
  }

  // Planet: root, complete model (child 0, tagged), inactive fractured model (child 1) whose
  // children are the fragments.
  GameObject& planetTemplate(const std::string& name, int fragments = 3) {
    GameObject& root = scene.createTemplate(name);
    GameObject& complete = scene.createTemplate("Complete", root);
    complete.setTag("CompletePlanet");
    GameObject& fractured = scene.createTemplate("Fractured", root);
    fractured.setActive(false);
    for (int i = 0; i < fragments; ++i)
      scene.createTemplate("Fragment" + std::to_string(i), fractured);
    return root;
  }

  // The object that runs the break-ups, as the player meteor does.
  GameObject& meteor() {
    if (!meteor_) meteor_ = scene.create("Meteor").ref();
    return *meteor_;
  }

  Engine engine;
  Scene& scene = engine.scene;

 private:
  Ref<GameObject> meteor_;
};

// Angle in degrees of a turn about the world vertical axis (q = angleAxis(a, up)), in (-180, 180].
inline float yawOf(const Quaternion& q) {
  const float a = 2.0f * std::atan2(q.y, q.w) * kRad2Deg;
  return a > 180.0f ? a - 360.0f : (a <= -180.0f ? a + 360.0f : a);
}

}  // namespace orb::test
