#pragma once
// Something that plays the game from outside, frame by frame: a script, a bot, a replay, a
// recorder. The backends (headless and window) call it around every frame:
//   beforeFrame  after the backend filled the input from its devices: it may replace that input
//                and the frame time (a replay gives both), and it sees the frame about to run;
//   afterFrame   once the frame has run (state dumps, checks, the ad network's clock);
//   finished     before each frame: true ends the run.
// In the window, a screenshot asked for is written from the frame just drawn, and the result is
// handed back.
#include <string>

namespace orb {

class Engine;

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  virtual float beforeFrame(Engine& engine, float dt) = 0;
  virtual void afterFrame(Engine& engine) = 0;
  virtual bool finished() const = 0;
  // A PNG file to write of the frame just drawn; empty for none. Taken once.
  virtual std::string takeScreenshotRequest() { return {}; }
  virtual void screenshotWritten(const std::string& /*file*/, const std::string& /*error*/) {}
};

}  // namespace orb
