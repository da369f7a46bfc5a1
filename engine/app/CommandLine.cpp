#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace orb {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

std::string usage() {
  return "usage: orbitfall [options]\n"
         "  --headless          run without a window (a summary line is printed at the end)\n"
         "  --seconds S         stop after S seconds of game time (S > 0)\n"
         "  --frames N          stop after N frames (N > 0)\n"
         "  --seed N            seed the shared random generator (N >= 0)\n"
         "  --data-dir DIR      folder of the save files (or ORBITFALL_DATA_DIR)\n"
         "  --config-dir DIR    folder of the stored settings (or ORBITFALL_CONFIG_DIR)\n"
         "  --scene NAME        scene to load at start\n"
         "  --verbose           more log lines\n"
         "  --help              this text\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLine& o = r.options;
  for (size_t i = 0; i < args.size() && r.ok(); ++i) {
    const std::string& a = args[i];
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
      if (value(v) && (!parseNumber(v, s) || !std::isfinite(s) || s <= 0)) {
        r.error = "--seconds needs a positive number, not \"" + v + "\"";
      }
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
    } else if (a == "--scene") {
      value(o.scene);
    } else {
      r.error = "unknown option \"" + a + "\"";
    }
  }
  if (r.ok() && o.seconds && o.frames) r.error = "--seconds and --frames cannot be combined";
  return r;
}

CommandLineResult parseCommandLine(int argc, char** argv) {
  return parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace orb
