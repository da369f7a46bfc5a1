#pragma once
// The streaming demo scene: a viewer flies a wavy curve at constant speed over the shipped
// placement rules while the score rises, and the chunk streamer fills and clears space around
// it. With verbose on, every refresh of the chunks writes a log line.
//   orbitfall --headless --scene Streaming --verbose --seconds 20
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace orb::sandbox {

inline constexpr const char* kStreamingDemoScene = "Streaming";

void setStreamingDemoVerbose(bool verbose);
// Registers the scene builder; the rules and settings come from registerGeneration.
void registerStreamingDemo();

// Flies forward at `speed` while the heading swings by up to `turnDegrees` each side of +z.
class DemoFlight : public Behaviour {
  ORB_COMPONENT(DemoFlight)
 public:
  float speed = 10.0f;
  float turnDegrees = 40.0f;
  float turnPeriod = 20.0f;
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};

// Beside the streamer: raises the score (each point a smash that advances the working rules)
// and logs every refresh.
class DemoStreamingLog : public Behaviour {
  ORB_COMPONENT(DemoStreamingLog)
 public:
  int scorePerSecond = 0;
  void Update() override;
  // After the streamer, so a refresh of this frame is seen in this frame.
  int executionOrder() const override { return 100; }

 private:
  void logRefresh() const;
  float scoreCarry_ = 0.0f;
  std::uint64_t loggedRefreshes_ = 0;
};

}  // namespace orb::sandbox
