#pragma once
// Runs a parsed script against the game, one frame at a time. Before each frame, beforeFrame()
// runs every line that is due: a line runs once the unscaled time since start reaches its time
// (an absolute time) or the previous line's run time plus its offset ("+S"). A press takes the
// frame it taps on and the next, so the line after a press sees what the press did; a wait-screen
// holds every later line until the screen shows (checked before each frame) or its timeout runs
// out.
//
// Failures end the script: a press of something not pressable (logged "script: NAME not
// pressable"), a wait that timed out, a screenshot that could not be written. failed() then holds
// the reason; the program writes its last dump line and exits with status 3.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/DrivenInput.h"
#include "engine/app/Script.h"

namespace orb {

class Engine;

struct ScriptHooks {
  std::function<std::string()> screen;  // the name of the screen shown now
  std::function<void()> dump;           // a dump line now
  // Writes the next rendered frame to a PNG; empty when it will.
  std::function<std::string(const std::string& file)> screenshot;
};

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptLine> lines, ScriptHooks hooks);

  // Runs the lines due before the coming frame into `input`.
  void beforeFrame(Engine& engine, DrivenInput& input);

  bool done() const { return next_ >= lines_.size() && !waiting_; }
  bool quit() const { return quit_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // Fails the script from outside (a screenshot that could not be written, a run cut short).
  void abort(const std::string& why);

 private:
  // Runs one line; false when the batch of this frame must stop after it.
  bool run(const ScriptLine& line, Engine& engine, DrivenInput& input, double now);
  void fail(const ScriptLine& line, const std::string& why);
  double dueTime(const ScriptLine& line) const;

  std::vector<ScriptLine> lines_;
  ScriptHooks hooks_;
  size_t next_ = 0;
  double lastRan_ = 0.0;  // when the previous line ran
  bool waiting_ = false;  // the line before next_ is a wait-screen still waiting
  double waitStarted_ = 0.0;
  bool quit_ = false;
  std::string failure_;
};

}  // namespace orb
