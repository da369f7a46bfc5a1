/*
 * Turns the text of a script into ScriptLine records, or into one error that names the first bad
 * line. parseScript makes a Parser whose run() cuts the text into lines and words; parseLine then
 * reads the time and passes the words to the command's own parser. The Parser carries state from
 * line to line (the schedule so far, the keys held, whether the finger is down), so lines must be
 * parsed in file order and each text needs a fresh Parser. loadScript does the same behind a
 * size-limited file read.
 */
#include "engine/app/Script.h"

#include <SDL_keyboard.h>  // key codes, scan codes and their names

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/app/CommandLine.h"
#include "engine/core/FileIO.h"

namespace orb {

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
constexpr std::size_t kMaxLineBytes = 4096;

// The words are views into s, not copies: they are valid only while the text is, and joinFrom
// depends on them lying in one buffer.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
      ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t')
      ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// The words from `first` on, as written (inner spaces kept).
std::string joinFrom(const std::vector<std::string_view>& words, size_t first, size_t end) {
  if (first >= end) return {};
  // Takes the span from the start of the first word to the end of the last, which is how a name
  // such as "Left Shift" survives the splitting.
  const char* b = words[first].data();
  const char* e = words[end - 1].data() + words[end - 1].size();
  return std::string(b, static_cast<size_t>(e - b));
}

// Reads an unsigned plain decimal. Empty text, a sign, an exponent ("1e3") or trailing characters
// give false; out may have been written all the same, so use it only on true.
bool number(std::string_view text, double& out) {
  if (text.empty() || text[0] == '-') return false;
#if !defined(__cpp_lib_to_chars)
  // The web build's standard library has from_chars for integers only: strtod on what fixed
  // notation allows (digits and a point) reads the same numbers.
  if (text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
  // strtod needs a terminating zero, which a view into the script does not have.
  const std::string copy(text);
  char* stop = nullptr;
  out = std::strtod(copy.c_str(), &stop);
  return stop == copy.c_str() + copy.size() && std::isfinite(out);
#else
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
  // The finite test matters because from_chars also reads "inf" and "nan"; the ptr test refuses
  // "2.5x", where only a part is a number.
  return ec == std::errc() && ptr == end && std::isfinite(out);
#endif
}

// Signed: a leading '-' is allowed for axis values.
bool signedNumber(std::string_view text, double& out) {
  if (!text.empty() && text[0] == '-') {
    // number() refuses a second '-', so "--1" fails here.
    if (!number(text.substr(1), out)) return false;
    out = -out;
    return true;
  }
  return number(text, out);
}

class Parser {
 public:
  Parser(std::string_view file, const ScriptRules& rules) : file_(file), rules_(rules) {}

  ScriptParse run(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, text ending in a newline yields one more, empty line, which is skipped; after the
    // last line pos is size + 1 and the loop ends.
    while (pos <= text.size() && out.ok()) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view raw = text.substr(pos, nl - pos);
      pos = nl + 1;
      ++lineNo;
      // Measured before the comment is cut, so a long comment counts too.
      if (raw.size() > kMaxLineBytes) {
        out.error = where(lineNo) + "line longer than 4096 bytes";
        break;
      }
      if (const size_t hash = raw.find('#'); hash != std::string_view::npos)
        raw = raw.substr(0, hash);
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      const auto words = splitWords(raw);
      // Blank and comment-only lines are skipped after lineNo was raised, so reported numbers
      // match the file.
      if (words.empty()) continue;
      ScriptLine line;
      line.line = lineNo;
      if (std::string problem = parseLine(words, line); !problem.empty()) {
        out.error = where(lineNo) + problem;
        break;
      }
      out.lines.push_back(std::move(line));
    }
    // Drops the good lines before the bad one, so that no caller runs half a script.
    if (!out.ok()) out.lines.clear();
    return out;
  }

 private:
  std::string where(int line) const {
    return std::string(file_) + ":" + std::to_string(line) + ": ";
  }

  // Fills in `line` and returns the problem, empty when there is none. w holds at least one word,
  // since run() skips blank lines.
  std::string parseLine(const std::vector<std::string_view>& w, ScriptLine& line) {
    if (std::string p = parseTime(w[0], line); !p.empty()) return p;
    if (w.size() < 2) return "a time needs a command after it";
    const std::string_view cmd = w[1];
    const size_t n = w.size();
    if (cmd == "press") {
      if (n < 3) return "press needs the name of a button or toggle";
      line.op = ScriptOp::Press;
      line.name = joinFrom(w, 2, n);
    } else if (cmd == "key") {
      return parseKey(w, line);
    } else if (cmd == "axis") {
      return parseAxis(w, line);
    } else if (cmd == "touch") {
      return parseTouch(w, line);
    } else if (cmd == "wait-screen") {
      return parseWait(w, line);
    } else if (cmd == "screenshot") {
      if (n < 3) return "screenshot needs a file name";
      if (!rules_.window) return "screenshot needs the window (the run is headless)";
      line.op = ScriptOp::Screenshot;
      line.name = joinFrom(w, 2, n);
    } else if (cmd == "dump" || cmd == "quit") {
      if (n > 2) return std::string(cmd) + " takes nothing after it";
      line.op = cmd == "dump" ? ScriptOp::Dump : ScriptOp::Quit;
    } else {
      return "unknown command \"" + std::string(cmd) +
             "\" (press, key, axis, touch, wait-screen, screenshot, dump, quit)";
    }
    return {};
  }

  std::string parseTime(std::string_view word, ScriptLine& line) {
    line.relative = !word.empty() && word[0] == '+';
    const std::string_view digits = line.relative ? word.substr(1) : word;
    if (!number(digits, line.time) || line.time > kMaxSeconds) {
      return "a line starts with its time in seconds (\"2.5\" or \"+0.5\"), not \"" +
             std::string(word) + "\"";
    }
    // schedule_ is the earliest time the line can have. After "2.5" and "+1" it is 3.5, so an
    // absolute "3" is refused while "3.5" passes. Relative times cannot go back because number()
    // takes no minus sign.
    const double at = line.relative ? schedule_ + line.time : line.time;
    if (!line.relative && at < schedule_) {
      return "time " + std::string(word) + " is before the previous line's";
    }
    schedule_ = at;
    return {};
  }

  std::string parseKey(const std::vector<std::string_view>& w, ScriptLine& line) {
    const size_t n = w.size();
    // The state is the last word and the name is all between, so "key Left Shift down" has the
    // name "Left Shift".
    if (n < 4 || (w[n - 1] != "down" && w[n - 1] != "up")) return "key needs NAME down|up";
    line.op = ScriptOp::Key;
    line.name = joinFrom(w, 2, n - 1);
    line.down = w[n - 1] == "down";
    if (SDL_GetScancodeFromName(line.name.c_str()) == SDL_SCANCODE_UNKNOWN) {
      return "no key is named \"" + line.name + "\" (SDL key names: Left, Return, Escape, P ...)";
    }
    if (line.down) {
      // A second down of a held key is accepted and changes nothing in the set. Names are compared
      // as written, so an up must spell the key as its down did.
      held_.insert(line.name);
    } else if (held_.erase(line.name) == 0) {
      return "key " + line.name + " goes up without being down";
    }
    return {};
  }

  std::string parseAxis(const std::vector<std::string_view>& w, ScriptLine& line) {
    if (w.size() != 4 || (w[2] != "Horizontal" && w[2] != "Vertical")) {
      return "axis needs Horizontal|Vertical and a value";
    }
    double v = 0;
    if (!signedNumber(w[3], v) || v < -1.0 || v > 1.0) {
      return "an axis value is a number from -1 to 1, not \"" + std::string(w[3]) + "\"";
    }
    line.op = ScriptOp::Axis;
    line.name = std::string(w[2]);
    line.value = static_cast<float>(v);
    return {};
  }

  std::string parseTouch(const std::vector<std::string_view>& w, ScriptLine& line) {
    if (w.size() != 5) return "touch needs X Y down|move|up";
    double x = 0, y = 0;
    // Only the upper bound is tested: number() has already refused negatives.
    if (!number(w[2], x) || !number(w[3], y) || x > 1.0 || y > 1.0) {
      return "touch X and Y are numbers from 0 to 1 (fractions of the screen)";
    }
    const std::string_view phase = w[4];
    line.op = ScriptOp::Touch;
    line.point = {static_cast<float>(x), static_cast<float>(y)};
    if (phase == "down") {
      if (fingerDown_) return "touch down while finger 0 is already down";
      line.phase = TouchPhase::Began;
      fingerDown_ = true;
    } else if (phase == "move" || phase == "up") {
      if (!fingerDown_) return "touch " + std::string(phase) + " without a touch down before it";
      line.phase = phase == "move" ? TouchPhase::Moved : TouchPhase::Ended;
      // A move keeps the finger down and an up lifts it, after which only a new down is accepted.
      fingerDown_ = phase == "move";
    } else {
      return "touch needs down, move or up, not \"" + std::string(phase) + "\"";
    }
    return {};
  }

  std::string parseWait(const std::vector<std::string_view>& w, ScriptLine& line) {
    if (w.size() < 3 || w.size() > 4) return "wait-screen needs a screen name and maybe a timeout";
    line.op = ScriptOp::WaitScreen;
    // A screen name is a single word here, unlike a button's, because the word after it is the
    // timeout.
    line.name = std::string(w[2]);
    if (std::find(rules_.screens.begin(), rules_.screens.end(), line.name) ==
        rules_.screens.end()) {
      std::string known;
      for (const std::string& s : rules_.screens)
        known += (known.empty() ? "" : ", ") + s;
      return "no screen is named \"" + line.name + "\" (" + known + ")";
    }
    // Without a fourth word the default timeout of ScriptLine stays.
    if (w.size() == 4 &&
        (!number(w[3], line.timeout) || line.timeout <= 0.0 || line.timeout > kMaxSeconds)) {
      return "a wait-screen timeout is a number of seconds above 0, not \"" + std::string(w[3]) +
             "\"";
    }
    return {};
  }

  // A view and a reference, not copies: the file name and the rules must outlive the Parser, which
  // they do within parseScript's single expression.
  std::string_view file_;
  const ScriptRules& rules_;
  double schedule_ = 0.0;  // when the previous line runs if nothing waits
  bool fingerDown_ = false;
  std::set<std::string> held_;
};

}  // namespace

const char* scriptOpName(ScriptOp op) {
  switch (op) {
    case ScriptOp::Press:
      return "press";
    case ScriptOp::Key:
      return "key";
    case ScriptOp::Axis:
      return "axis";
    case ScriptOp::Touch:
      return "touch";
    case ScriptOp::WaitScreen:
      return "wait-screen";
    case ScriptOp::Screenshot:
      return "screenshot";
    case ScriptOp::Dump:
      return "dump";
    case ScriptOp::Quit:
      return "quit";
  }
  return "?";
}

ScriptParse parseScript(std::string_view text, std::string_view fileName,
                        const ScriptRules& rules) {
  return Parser(fileName, rules).run(text);
}

ScriptParse loadScript(const std::string& path, const ScriptRules& rules) {
  // A failed read comes back through the same error field as a parse problem, so callers check
  // ok() for both.
  const CheckedRead read = readFileChecked(path, kMaxScriptBytes);
  if (!read) {
    ScriptParse out;
    out.error = read.error;
    return out;
  }
  return parseScript(read.content, path, rules);
}

}  // namespace orb
