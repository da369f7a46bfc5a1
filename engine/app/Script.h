#pragma once
// Script files for --script: one command a line, run at the time the line gives.
//
//   # a comment (a '#' starts one anywhere on a line)
//   2.5 press PlayButton       at 2.5 s of unscaled time since start
//   +1 key Escape down         1 s after the previous line ran
//
// Commands:
//   press NAME                 tap the active, interactable button or toggle named NAME
//   key NAME down|up           an SDL key name ("Left", "Return", "Escape", "P", "Left Shift")
//   axis Horizontal|Vertical V V in -1..1, held until changed
//   touch X Y down|move|up     finger 0 at X, Y in 0..1 of the screen (0, 0 is the bottom left)
//   wait-screen NAME [TIMEOUT] later lines wait until that screen shows (TIMEOUT s, default 30)
//   screenshot FILE            the window's picture as a PNG (window only)
//   dump                       a state line into the --dump file now
//   quit                       end the program (status 0)
//
// Parsing refuses a bad file whole, before the first frame, naming the first bad line. Numbers are
// plain decimal, like the command line's. Absolute times never go back; a touch moves or lifts
// only while down; a key lifts only while held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace orb {

enum class ScriptOp : std::uint8_t { Press, Key, Axis, Touch, WaitScreen, Screenshot, Dump, Quit };

struct ScriptLine {
  int line = 0;           // in the file, from 1
  bool relative = false;  // "+S": seconds after the previous line ran
  double time = 0.0;      // seconds
  ScriptOp op = ScriptOp::Dump;
  std::string name;                      // press, key, axis, wait-screen, screenshot
  bool down = false;                     // key
  float value = 0.0f;                    // axis
  Vector2 point{0.0f};                   // touch, 0..1 of the screen
  TouchPhase phase = TouchPhase::Began;  // touch: Began, Moved or Ended
  double timeout = 30.0;                 // wait-screen, seconds of unscaled time
};

struct ScriptParse {
  std::vector<ScriptLine> lines;
  std::string error;  // "<file>:<line>: <problem>"; empty when the file is good
  bool ok() const { return error.empty(); }
};

struct ScriptRules {
  std::vector<std::string> screens;  // what wait-screen may name
  bool window = false;               // screenshot is allowed
};

ScriptParse parseScript(std::string_view text, std::string_view fileName, const ScriptRules& rules);
// Reads the file (a regular file of at most 1 MiB) and parses it.
ScriptParse loadScript(const std::string& path, const ScriptRules& rules);

const char* scriptOpName(ScriptOp op);

}  // namespace orb
