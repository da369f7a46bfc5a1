/*
 * Turns the argument list into a CommandLine of typed options or into a single error message. The
 * vector form of parseCommandLine takes one option per turn of its loop, fetches a value through a
 * local lambda and checks it with parseNumber, parseSize or parseAdNetworkMode. The first error
 * ends the loop; the rules between options are tested after it, so they don't depend on the order
 * of the arguments. framesFor turns seconds into frames, here to refuse a run that rounds to no
 * frame.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace orb {

namespace {
// True only when the whole text was read as one number: empty text, "12x" and, for unsigned types,
// "-1" all fail. On a false result out may still have changed, since "12x" stores 12 before the
// end check refuses it.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
#if !defined(__cpp_lib_to_chars)
  // Some standard libraries (the web build's) have from_chars for integers only. strtod takes
  // what from_chars takes and more: spaces, a plus sign, hex, "inf"; those are refused first.
  if constexpr (std::is_floating_point_v<T>) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        text[0] == '+')
      return false;
    char* stop = nullptr;
    // strtod turns an overflow such as 1e999 into infinity instead of failing, so callers have to
    // test isfinite themselves.
    const double d = std::strtod(text.c_str(), &stop);
    // The allowed characters can still come in a wrong order: "1-2" passes the first test, but
    // strtod stops at the minus sign.
    if (stop != end) return false;
    out = static_cast<T>(d);
    return true;
  } else
#endif
  {
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}
// "540x960": both sides in 16..16384.
bool parseSize(const std::string& text, int& width, int& height) {
  // A second x lands in the height text, so "1x2x3" fails there.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  // Stored only once both sides have passed, so a refused size leaves the caller's values alone.
  width = w;
  height = h;
  return true;
}
}  // namespace

std::uint64_t framesFor(double seconds, double dt) {
  // Rounding absorbs the error of dt: 10 s at the float 1/60 gives about 599.99997, which has to
  // count as 600 frames. Halves round up, so 1/120 s at 1/60 s is 0.5 and makes one frame, while
  // 0.008 s is 0.48 and makes none.
  return static_cast<std::uint64_t>(std::llround(seconds / dt));
}

std::string usage() {
  return "usage: orbitfall [options]\n"
         "  --headless          run without a window (a summary line is printed at the end)\n"
         "  --seconds S         stop after S seconds of game time (1/120 <= S <= 1e9)\n"
         "  --frames N          stop after N frames (N > 0)\n"
         "  --seed N            seed the shared random generator (N >= 0)\n"
         "  --data-dir DIR      folder of the save files (or ORBITFALL_DATA_DIR)\n"
         "  --config-dir DIR    folder of the stored settings (or ORBITFALL_CONFIG_DIR)\n"
         "  --assets-dir DIR    folder of the game's assets/*.json (or ORBITFALL_ASSETS_DIR)\n"
         "  --scene NAME        scene to load at start\n"
         "  --verbose           more log lines\n"
         "  --screenshot FILE   write the frame at --at seconds as a PNG (window only; frames\n"
         "                      until then are fixed 1/60 s steps, so the picture repeats;\n"
         "                      without --seconds or --frames the run ends with the picture)\n"
         "  --at SECONDS        when to take the screenshot (0 to 1e9, within --seconds)\n"
         "  --window-size WxH   window size (default 540x960)\n"
         "  --ads MODE          the local ad network: normal (loads take 1-3 s, 90 % fill),\n"
         "                      instant, never (no ad ever loads) or flaky (every other load\n"
         "                      of each ad fails); default: \"mode\" in assets/ads.json\n"
         "  --script FILE       play the timed commands of FILE (see the README's Scripts)\n"
         "  --dump FILE         write state lines (JSON) to FILE: one per second and one per "
         "event\n"
         "  --record FILE       write the run's seed and input to FILE, for --replay\n"
         "  --replay FILE       play a recording back (same build, assets and seed)\n"
         "  --autopilot [straight]  a bot plays: menus, runs, restarts (straight: it never\n"
         "                      steers, a baseline for comparisons)\n"
         "  --monkey N          N random presses of whatever is pressable, with random keys and\n"
         "                      touches between them\n"
         "  --help              this text\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLine& o = r.options;
  for (size_t i = 0; i < args.size() && r.ok(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop doesn't read it as an option. An
    // empty argument counts as missing. Since a is bound to the option before i moves, it keeps
    // naming the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      double s = 0;
      // When value fails, && skips the rest, which keeps its "needs a value" message from being
      // replaced. The range tests come before framesFor because llround has no defined result for
      // a number too large for it.
      if (value(v) && (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds ||
                       framesFor(s, kFrameSeconds) == 0)) {
        r.error =
            "--seconds needs a number of seconds that makes at least one frame of 1/60 s "
            "(so >= 1/120) and is at most 1e9, not \"" +
            v + "\"";
      }
      // Stored even after a refusal, so the options mean something only when ok() is true.
      o.seconds = s;
    } else if (a == "--frames") {
      std::uint64_t n = 0;
      if (value(v) && (!parseNumber(v, n) || n == 0)) {
        r.error = "--frames needs a positive whole number, not \"" + v + "\"";
      }
      o.frames = n;
    } else if (a == "--seed") {
      std::uint64_t n = 0;
      if (value(v) && !parseNumber(v, n)) {
        r.error = "--seed needs a whole number >= 0, not \"" + v + "\"";
      }
      o.seed = n;
    } else if (a == "--data-dir") {
      value(o.dataDir);
    } else if (a == "--config-dir") {
      value(o.configDir);
    } else if (a == "--assets-dir") {
      value(o.assetsDir);
    } else if (a == "--scene") {
      value(o.scene);
    } else if (a == "--screenshot") {
      value(o.screenshot);
    } else if (a == "--at") {
      double s = 0;
      if (value(v) && (!parseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds)) {
        r.error = "--at needs a number of seconds from 0 to 1e9, not \"" + v + "\"";
      }
      o.screenshotAt = s;
    } else if (a == "--window-size") {
      if (value(v) && !parseSize(v, o.windowWidth, o.windowHeight)) {
        r.error = "--window-size needs WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
      }
    } else if (a == "--ads") {
      // Tests whether the optional holds a mode after the assignment, not which mode it is.
      if (value(v) && !(o.adsMode = parseAdNetworkMode(v))) {
        r.error = "--ads needs normal, instant, never or flaky, not \"" + v + "\"";
      }
    } else if (a == "--script") {
      value(o.script);
    } else if (a == "--dump") {
      value(o.dump);
    } else if (a == "--record") {
      value(o.record);
    } else if (a == "--replay") {
      value(o.replay);
    } else if (a == "--autopilot") {
      o.autopilot = true;
      // "straight": the baseline that only works the menus and never steers.
      if (i + 1 < args.size() && args[i + 1] == "straight") {
        o.autopilotStraight = true;
        ++i;
      }
    } else if (a == "--monkey") {
      // Zero is refused because monkeyPresses == 0 stands for no monkey at all.
      if (value(v) && (!parseNumber(v, o.monkeyPresses) || o.monkeyPresses == 0)) {
        r.error = "--monkey needs a positive number of presses, not \"" + v + "\"";
      }
    } else {
      r.error = "unknown option \"" + a + "\"";
    }
  }
  if (r.ok() && o.seconds && o.frames) r.error = "--seconds and --frames cannot be combined";
  // Compares two yes/no answers, so it fires when exactly one of the two options was given. The
  // time is tested with has_value because --at 0 is a valid request.
  if (r.ok() && !o.screenshot.empty() != o.screenshotAt.has_value())
    r.error = "--screenshot and --at go together";
  if (r.ok() && !o.screenshot.empty() && o.headless)
    r.error = "--screenshot needs the window (drop --headless)";
  if (r.ok() && !o.replay.empty() && !o.record.empty())
    r.error = "--replay and --record cannot be combined";
  if (r.ok() && o.autopilot && o.monkeyPresses)
    r.error = "--autopilot and --monkey cannot be combined";
  if (r.ok() && o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds)
    r.error = "--at is after the end of the run (--seconds)";
  return r;
}

// Skips the program name in argv[0]; argc must be at least 1, or the range would run backwards.
CommandLineResult parseCommandLine(int argc, char** argv) {
  return parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace orb
