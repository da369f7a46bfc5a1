#pragma once
// A fresh engine per test, with the log kept off stderr and emptied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"

namespace orb::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Log::setEchoToStderr(false);
    Log::clear();
  }
  ~EngineTest() override { Log::setEchoToStderr(true); }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(dt);
  }

  Engine engine;
  Scene& scene = engine.scene;
};

// Writes what happens to it into a shared journal: "Awake A", "Start A", "Update A", ...
class Recorder : public Behaviour {
  ORB_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, int order = 0)
      : journal_(journal), order_(order) {}
  void Awake() override { note("Awake"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void FixedUpdate() override { note("Fixed"); }
  void LateUpdate() override { note("Late"); }
  int executionOrder() const override { return order_; }

 private:
  void note(const char* what) {
    if (journal_) journal_->push_back(std::string(what) + " " + gameObject().name());
  }
  std::vector<std::string>* journal_;
  int order_;
};

}  // namespace orb::test
