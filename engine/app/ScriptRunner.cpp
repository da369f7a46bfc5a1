/*
 * Plays a parsed script into the game's input, frame by frame. beforeFrame walks lines_ from next_
 * and run() carries out each due line, until one is not due, fails or must have a frame to take
 * effect; the next call goes on from there. lastRan_ is the base for "+S" lines. Once quit_ or
 * failure_ is set, beforeFrame does nothing more.
 */
#include "engine/app/ScriptRunner.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/ui/UiPress.h"
#include "engine/ui/UiSystem.h"

namespace orb {

namespace {
// Forgives rounding in the clock: a line due at 0.5 runs when the time reads 0.4999999.
constexpr double kTimeEpsilon = 1e-6;

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}
}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, ScriptHooks hooks)
    : lines_(std::move(lines)), hooks_(std::move(hooks)) {}

double ScriptRunner::dueTime(const ScriptLine& line) const {
  return line.relative ? lastRan_ + line.time : line.time;
}

void ScriptRunner::fail(const ScriptLine& line, const std::string& why) {
  failure_ = "line " + std::to_string(line.line) + ": " + why;
  Log::line("script: " + why + " (line " + std::to_string(line.line) + ")");
}

void ScriptRunner::abort(const std::string& why) {
  // The first failure stands; later ones do not replace its reason.
  if (failed()) return;
  failure_ = why;
  // Picks the line about to run, or the last one when all have run. An empty script gives 0, which
  // the bounds test below turns into no line number.
  const size_t at = next_ < lines_.size() ? next_ : (next_ > 0 ? next_ - 1 : 0);
  const std::string where =
      at < lines_.size() ? " (line " + std::to_string(lines_[at].line) + ")" : std::string();
  Log::line("script: " + why + where);
}

void ScriptRunner::beforeFrame(Engine& engine, DrivenInput& input) {
  if (quit_ || failed()) return;
  const double now = engine.time.unscaledTime;
  if (input.tapping()) return;  // a press finishes before the next line
  if (waiting_) {
    // next_ already moved past the wait when it ran, hence the - 1.
    const ScriptLine& wait = lines_[next_ - 1];
    const std::string shown = hooks_.screen ? hooks_.screen() : std::string();
    if (shown == wait.name) {
      waiting_ = false;
      // Offsets count from the end of the wait: if the screen shows at 7 s, a following "+1" runs
      // at 8 s.
      lastRan_ = now;
    } else if (now - waitStarted_ + kTimeEpsilon >= wait.timeout) {
      return fail(wait, "wait-screen " + wait.name + " timed out after " + seconds(wait.timeout) +
                            " (the screen is " + (shown.empty() ? "none" : shown) + ")");
    } else {
      return;
    }
  }
  while (next_ < lines_.size() && !quit_ && !failed()) {
    const ScriptLine& line = lines_[next_];
    if (now + kTimeEpsilon < dueTime(line)) return;
    // Advanced before run(), so a line that stops the batch is not run again next frame.
    ++next_;
    lastRan_ = now;
    if (!run(line, engine, input, now)) return;
  }
}

bool ScriptRunner::run(const ScriptLine& line, Engine& engine, DrivenInput& input, double now) {
  const Vector2 screen{static_cast<float>(engine.input.screenWidth()),
                       static_cast<float>(engine.input.screenHeight())};
  switch (line.op) {
    case ScriptOp::Press: {
      UiSystem* ui = engine.system<UiSystem>();
      const PressPoint p = ui ? findPressPoint(*ui, line.name) : PressPoint{{}, "no UI"};
      if (!p.pixel) {
        failure_ = "line " + std::to_string(line.line) + ": " + line.name + " not pressable (" +
                   p.problem + ")";
        Log::line("script: " + line.name + " not pressable (" + p.problem + ", line " +
                  std::to_string(line.line) + ")");
        return false;
      }
      input.tap(*p.pixel);
      return false;  // the tap lands over this frame and the next
    }
    case ScriptOp::Key:
      input.key(line.name, line.down);
      return true;
    case ScriptOp::Axis:
      input.setAxis(line.name, line.value);
      return true;
    case ScriptOp::Touch:
      // Fractions become pixels: 0.5, 0.5 on a 1080x1920 screen is 540, 960.
      input.touch(line.point * screen, line.phase);
      return true;
    case ScriptOp::WaitScreen:
      waiting_ = true;
      waitStarted_ = now;
      // Already there: the wait ends before this frame.
      if (hooks_.screen && hooks_.screen() == line.name) {
        waiting_ = false;
        return true;
      }
      return false;
    case ScriptOp::Screenshot: {
      const std::string err = hooks_.screenshot ? hooks_.screenshot(line.name) : "no window";
      if (!err.empty()) fail(line, "screenshot " + line.name + ": " + err);
      return err.empty();
    }
    case ScriptOp::Dump:
      if (hooks_.dump) hooks_.dump();
      return true;
    case ScriptOp::Quit:
      quit_ = true;
      return false;
  }
  return true;
}

}  // namespace orb
