/*
 * Writes a run's input as lines of text and reads such text back. RecordingWriter puts out a
 * header, an F line for each frame whose input differs from what the frame before carries over, D
 * lines, and an end line. Reader checks the lines in order, builds each F line on the carried
 * state of the last one, and stops at the first problem. FrameInput links both to the live Input:
 * of takes a snapshot and applyTo puts it back. Both sides rely on carried, so a change to it
 * alters the meaning of the format.
 */
#include "engine/app/Recording.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/FileIO.h"

namespace orb {

namespace {

constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{1} << 30;
constexpr const char* kMagic = "orbitfall-recording 1";
constexpr const char* kPhases = "bmsec";  // TouchPhase order

// Hexadecimal notation holds the float exactly, where a short decimal could round it and make a
// replay drift. 0.5, for example, can be written as 0x1p-1.
std::string hexFloat(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}

std::string hexBytes(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The bytes are read as unsigned because a negative char would index before the start of digits.
  // Byte 0xAF becomes "af".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Positions are compared exactly and by index, so the same fingers in another order count as
// different.
bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].fingerId != b[i].fingerId || a[i].position != b[i].position ||
        a[i].phase != b[i].phase)
      return false;
  }
  return true;
}

// Splits at spaces only, and a run of spaces counts as one. The views point into s, so its text
// has to outlive them.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ')
      ++i;
    const size_t b = i;
    while (i < s.size() && s[i] != ' ')
      ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
  return out;
}

// Decimal integers only, with nothing left over. A value too large for T fails instead of
// wrapping, as does a minus sign for an unsigned T.
template <class T>
bool whole(std::string_view t, T& out) {
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size() && !t.empty();
}

// A float as written by hexFloat (or plain decimal); finite only.
bool real(std::string_view t, float& out) {
  if (t.empty() || t.size() > 40) return false;
  // strtod needs a terminating null, which a view into a longer line doesn't have.
  const std::string s(t);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // The bound lies a little under the largest float (about 3.4e38), so the cast below can't
  // overflow.
  if (end != s.c_str() + s.size() || !std::isfinite(d) || std::abs(d) > 3.0e38) return false;
  out = static_cast<float>(d);
  return true;
}

bool unhex(std::string_view t, std::string& out) {
  if (t.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < t.size(); i += 2) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(t.data() + i, t.data() + i + 2, v, 16);
    // The test of p catches a pair like "1g", where from_chars succeeds but stops after one digit.
    if (ec != std::errc() || p != t.data() + i + 2) return false;
    out += static_cast<char>(v);
  }
  return true;
}

// The end of the text acts as a last separator, and empty parts are kept: "1::2" gives three
// parts, the middle one empty. The caller's number checks then refuse the empty one.
bool splitColon(std::string_view t, std::vector<std::string_view>& parts, size_t n) {
  parts.clear();
  size_t b = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == ':') {
      parts.push_back(t.substr(b, i - b));
      b = i + 1;
    }
  }
  return parts.size() == n;
}

// Reads "id:x:y:phase" entries separated by commas. Empty text is valid and means no fingers,
// which is what the writer's bare "t=" says. A trailing comma leaves an empty entry and fails, and
// so does a 65th touch.
bool touches(std::string_view t, std::vector<Touch>& out) {
  out.clear();
  if (t.empty()) return true;
  std::vector<std::string_view> parts;
  size_t b = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i != t.size() && t[i] != ',') continue;
    Touch touch;
    if (!splitColon(t.substr(b, i - b), parts, 4) || !whole(parts[0], touch.fingerId) ||
        !real(parts[1], touch.position.x) || !real(parts[2], touch.position.y) ||
        parts[3].size() != 1 || !std::strchr(kPhases, parts[3][0]))
      return false;
    // The letter's position in kPhases is the enum value, so 'm' gives 1. The writer indexes the
    // same string the other way round.
    touch.phase = static_cast<TouchPhase>(std::strchr(kPhases, parts[3][0]) - kPhases);
    out.push_back(touch);
    b = i + 1;
    if (out.size() > 64) return false;
  }
  return true;
}

// Holds what later lines build on: current_ is the input after the last F line, frame_ the number
// on the line being read, and lastFrame_ and lastInput_ the limits that the next numbers are held
// to. Nothing resets these, so one Reader serves one text, and setDt has to come before run.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  RecordingRead run(const std::string& text) {
    RecordingRead out;
    size_t pos = 0;
    int n = 0;
    bool ended = false;
    while (pos < text.size() && out.ok()) {
      size_t nl = text.find('\n', pos);
      // A last line without a newline is still read; pos then ends up past the text and the loop
      // stops.
      if (nl == std::string::npos) nl = text.size();
      const std::string_view line(text.data() + pos, nl - pos);
      pos = nl + 1;
      ++n;
      std::string problem;
      if (ended) {
        problem = "nothing may follow the end line";
      } else if (n == 1) {
        if (line != kMagic)
          problem =
              "not an orbitfall recording (its first line is \"" + std::string(kMagic) + "\")";
      } else {
        problem = item(words(line), out.recording, ended);
      }
      if (!problem.empty()) out.error = file_ + ":" + std::to_string(n) + ": " + problem;
    }
    if (out.ok() && n == 0) out.error = file_ + ": empty file";
    // The end line is what tells a complete recording from one whose writer stopped early.
    if (out.ok() && !ended)
      out.error = file_ + ":" + std::to_string(n) + ": no end line (a run cut short?)";
    if (out.ok() && out.recording.header.build.empty()) out.error = file_ + ": no build line";
    return out;
  }

 private:
  std::string item(const std::vector<std::string_view>& w, Recording& r, bool& ended) {
    if (w.empty()) return "an empty line";
    RecordingHeader& h = r.header;
    const std::string_view k = w[0];
    const bool header = !inFrames_;
    if (k == "F" || k == "D" || k == "end") {
      if (w.size() < 2 || !whole(w[1], frame_)) return "a frame number after " + std::string(k);
      // An F line must go past the last F line, while D and end may repeat a number: F 5, D 5 is
      // fine and F 5, F 5 is not. sawFrame_ is needed because lastInput_ starts at 0, which would
      // otherwise refuse F 0 as the first frame.
      if (frame_ < lastFrame_ || (k == "F" && sawFrame_ && frame_ <= lastInput_))
        return "frame numbers go back";
      // From the first numbered line on, header items are refused.
      inFrames_ = true;
    }
    if (k == "build" || k == "assets" || k == "ads" || k == "scene") {
      if (!header) return std::string(k) + " belongs before the frames";
      if (w.size() != 2) return std::string(k) + " takes one value";
      (k == "build"    ? h.build
       : k == "assets" ? h.assets
       : k == "ads"    ? h.ads
                       : h.scene) = std::string(w[1]);
    } else if (k == "seed") {
      if (!header || w.size() != 2 || !whole(w[1], h.seed)) return "seed takes a whole number";
    } else if (k == "dt") {
      if (!header || w.size() != 2 || !real(w[1], h.dt) || !(h.dt > 0.0f) || h.dt > 1.0f)
        return "dt takes a frame time in seconds (0 to 1)";
      current_.dt = h.dt;
    } else if (k == "file") {
      RecordedFile f;
      if (!header || w.size() != 4 || (w[1] != "data" && w[1] != "config") || !unhex(w[3], f.bytes))
        return "file takes data|config, a name and its bytes in hex";
      f.where = std::string(w[1]);
      f.name = std::string(w[2]);
      if (f.name.find('/') != std::string::npos || f.name == "." || f.name == "..")
        return "a recorded file name is a plain name, not \"" + f.name + "\"";
      h.files.push_back(std::move(f));
    } else if (k == "F") {
      if (std::string p = frameFields(w); !p.empty()) return p;
      // Only frames with an F line get an entry; for the gaps between them, carried describes the
      // input.
      r.frames[frame_] = current_;
      sawFrame_ = true;
      lastFrame_ = lastInput_ = frame_;
    } else if (k == "D") {
      if (w.size() != 2) return "D takes a frame number";
      r.dumps.push_back(frame_);
      lastFrame_ = frame_;
    } else if (k == "end") {
      if (w.size() != 3) return "end takes the frame count and ok|quit|failed";
      // This is a count, not an index: a run whose last input is F 9 can end with 10.
      r.endFrame = frame_;
      if (w[2] == "ok") {
        r.end = RunEnd::Ok;
      } else if (w[2] == "quit") {
        r.end = RunEnd::Quit;
      } else if (w[2] == "failed") {
        r.end = RunEnd::Failed;
      } else {
        return "end takes ok, quit or failed";
      }
      ended = true;
    } else {
      return "unknown item \"" + std::string(k) + "\"";
    }
    return {};
  }

  // Starts from the carried input and overwrites just the fields named, so a field left out keeps
  // its carried value. Words 0 and 1 are the F and the frame number, hence the loop from 2.
  std::string frameFields(const std::vector<std::string_view>& w) {
    current_ = current_.carried(dt_);
    FrameInput& f = current_;
    std::vector<std::string_view> parts;
    for (size_t i = 2; i < w.size(); ++i) {
      const std::string_view field = w[i];
      const size_t eq = field.find('=');
      // Without an equals sign eq is npos and the key is the whole field; "focus" is the one field
      // accepted in that form.
      const std::string_view key = field.substr(0, eq);
      const std::string_view v =
          eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1);
      bool good = true;
      if (field == "focus") {
        f.focusLost = true;
      } else if (eq == std::string_view::npos) {
        good = false;
      } else if (key == "dt") {
        good = real(v, f.dt) && f.dt >= 0.0f && f.dt <= 1.0f;
      } else if (key == "h" || key == "v") {
        float a = 0;
        good = real(v, a) && a >= -1.0f && a <= 1.0f;
        (key == "h" ? f.horizontal : f.vertical) = a;
      } else if (key == "s") {
        const size_t x = v.find('x');
        good = x != std::string_view::npos && whole(v.substr(0, x), f.screenWidth) &&
               whole(v.substr(x + 1), f.screenHeight) && f.screenWidth > 0 && f.screenHeight > 0 &&
               f.screenWidth <= 65536 && f.screenHeight <= 65536;
      } else if (key == "b") {
        // Refuses bits at or above InputButton::Count, which applyTo would otherwise drop without
        // a word.
        good = whole(v, f.buttons) && f.buttons < (1u << static_cast<int>(InputButton::Count));
      } else if (key == "full") {
        good = v == "0" || v == "1";
        f.fullScreen = v == "1";
      } else if (key == "m") {
        if (v == "none") {
          f.hasMouse = false;
        } else {
          good = splitColon(v, parts, 3) && real(parts[0], f.mouse.x) &&
                 real(parts[1], f.mouse.y) && real(parts[2], f.wheel);
          f.hasMouse = true;
        }
      } else if (key == "t") {
        good = touches(v, f.touches);
      } else {
        good = false;
      }
      if (!good) return "bad frame field \"" + std::string(field) + "\"";
    }
    return {};
  }

 public:
  void setDt(float dt) { dt_ = dt; }

 private:
  std::string file_;
  FrameInput current_;
  std::uint64_t frame_ = 0, lastFrame_ = 0, lastInput_ = 0;
  bool sawFrame_ = false;
  bool inFrames_ = false;
  float dt_ = 1.0f / 60.0f;
};

}  // namespace

FrameInput FrameInput::of(const Input& input, float dt) {
  FrameInput f;
  f.dt = dt;
  f.horizontal = input.getAxis("Horizontal");
  f.vertical = input.getAxis("Vertical");
  f.screenWidth = input.screenWidth();
  f.screenHeight = input.screenHeight();
  for (int b = 0; b < static_cast<int>(InputButton::Count); ++b) {
    // Bit b stands for the button with enum value b, so the order of InputButton is part of the
    // file format.
    if (input.getButtonDown(static_cast<InputButton>(b))) f.buttons |= 1u << b;
  }
  f.focusLost = input.focusLost();
  f.fullScreen = input.fullScreen();
  f.hasMouse = input.hasMouse();
  f.mouse = input.mousePosition();
  f.wheel = input.mouseScrollDelta();
  f.touches = input.touches();
  return f;
}

// Gives the input of a frame that has no line: axes, screen and mouse position last, while
// presses, lost focus and the wheel belong to one frame. Carrying twice gives the same as carrying
// once, so a gap of any length needs no lines.
FrameInput FrameInput::carried(float runDt) const {
  FrameInput f = *this;
  f.dt = runDt;
  f.buttons = 0;
  f.focusLost = false;
  f.wheel = 0.0f;
  // Lifted fingers have to go before the loop below overwrites the phases that mark them as
  // lifted.
  std::erase_if(f.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : f.touches)
    t.phase = TouchPhase::Stationary;
  return f;
}

void FrameInput::applyTo(Input& input) const {
  input.setAxis("Horizontal", horizontal);
  input.setAxis("Vertical", vertical);
  input.setScreenSize(screenWidth, screenHeight);
  // Presses already in the input are dropped first, so that only the recorded ones remain.
  input.clearButtons();
  for (int b = 0; b < static_cast<int>(InputButton::Count); ++b) {
    if (buttons & (1u << b)) input.pressButton(static_cast<InputButton>(b));
  }
  input.setFocusLost(focusLost);
  input.setFullScreen(fullScreen);
  if (hasMouse) {
    input.setMouse(mouse, wheel);
  } else {
    input.clearMouse();
  }
  input.setTouches(touches);
}

const char* runEndName(RunEnd end) {
  switch (end) {
    case RunEnd::Ok:
      return "ok";
    case RunEnd::Quit:
      return "quit";
    case RunEnd::Failed:
      return "failed";
  }
  return "ok";
}

RecordingRead parseRecording(const std::string& text, const std::string& fileName) {
  // The header's dt is the default of every frame after it; a first pass finds it.
  Reader reader(fileName);
  // The newline in the search pins the match to the start of a line, and at + 4 skips it together
  // with "dt ". A bad value is passed over here, because item reports it with its line number.
  if (const size_t at = text.find("\ndt "); at != std::string::npos) {
    float dt = 0;
    const size_t end = text.find('\n', at + 1);
    if (real(std::string_view(text).substr(
                 at + 4, end == std::string::npos ? std::string::npos : end - at - 4),
             dt) &&
        dt > 0.0f)
      reader.setDt(dt);
  }
  return reader.run(text);
}

RecordingRead loadRecording(const std::string& path) {
  const CheckedRead read = readFileChecked(path, kMaxRecordingBytes);
  if (!read) {
    RecordingRead out;
    out.error = read.error;
    return out;
  }
  return parseRecording(read.content, path);
}

// Closes the file without an end line, so a recording dropped before finish is refused when read.
RecordingWriter::~RecordingWriter() {
  if (file_) std::fclose(file_);
}

// The magic line has to come first. Each text value and file name must be a single word, since the
// reader splits lines at spaces.
bool RecordingWriter::open(const std::string& path, const RecordingHeader& h,
                           std::string* problem) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (problem) *problem = path + ": " + std::strerror(errno);
    return false;
  }
  line(kMagic);
  line("build " + h.build);
  line("assets " + h.assets);
  line("seed " + std::to_string(h.seed));
  line("ads " + h.ads);
  line("scene " + h.scene);
  line("dt " + hexFloat(h.dt));
  for (const RecordedFile& f : h.files)
    line("file " + f.where + " " + f.name + " " + hexBytes(f.bytes));
  headerDt_ = h.dt;
  return true;
}

// Lasting fields are compared with last_, momentary ones with their resting values, because
// carried resets those. A stick held at 0.5 for 100 frames therefore gives one h field. The
// initial last_ must equal the reader's initial current_, or the first frame would leave out a
// difference.
void RecordingWriter::frame(std::uint64_t frame, const FrameInput& in) {
  if (!file_) return;
  std::string s;
  const auto add = [&s](const std::string& field) { s += " " + field; };
  if (in.dt != headerDt_) add("dt=" + hexFloat(in.dt));
  if (in.horizontal != last_.horizontal) add("h=" + hexFloat(in.horizontal));
  if (in.vertical != last_.vertical) add("v=" + hexFloat(in.vertical));
  if (in.screenWidth != last_.screenWidth || in.screenHeight != last_.screenHeight)
    add("s=" + std::to_string(in.screenWidth) + "x" + std::to_string(in.screenHeight));
  if (in.buttons) add("b=" + std::to_string(in.buttons));
  if (in.focusLost) add("focus");
  if (in.fullScreen != last_.fullScreen) add(std::string("full=") + (in.fullScreen ? "1" : "0"));
  // A turning wheel is written even when the mouse stays put. Its return to 0 needs no field, as
  // the reader resets it.
  if (in.hasMouse != last_.hasMouse ||
      (in.hasMouse && (in.mouse != last_.mouse || in.wheel != 0.0f))) {
    add(in.hasMouse
            ? "m=" + hexFloat(in.mouse.x) + ":" + hexFloat(in.mouse.y) + ":" + hexFloat(in.wheel)
            : std::string("m=none"));
  }
  // The reader carries held fingers over as stationary; anything else is written out.
  const std::vector<Touch> carried = last_.carried(headerDt_).touches;
  // A finger resting in place matches the carried list and writes nothing, and one that lifted
  // last frame is already gone from it. Any other change writes the whole list.
  if (!sameTouches(in.touches, carried)) {
    std::string t = "t=";
    for (size_t i = 0; i < in.touches.size(); ++i) {
      const Touch& touch = in.touches[i];
      t += (i ? "," : "") + std::to_string(touch.fingerId) + ":" + hexFloat(touch.position.x) +
           ":" + hexFloat(touch.position.y) + ":" + kPhases[static_cast<int>(touch.phase)];
    }
    add(t);
  }
  // Updated even when no line is written, so the next frame is compared with this one.
  last_ = in;
  if (!s.empty()) line("F " + std::to_string(frame) + s);
}

// Calls must follow frame order, because the reader refuses numbers that go back.
void RecordingWriter::dumpAsked(std::uint64_t frame) {
  line("D " + std::to_string(frame));
}

void RecordingWriter::finish(std::uint64_t frames, RunEnd end) {
  line("end " + std::to_string(frames) + " " + runEndName(end));
  if (file_) std::fclose(file_);
  // Later calls then write nothing, and the destructor doesn't close the file a second time.
  file_ = nullptr;
}

void RecordingWriter::line(const std::string& text) {
  // This check is what lets dumpAsked and finish be called with no file open.
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
}

}  // namespace orb
