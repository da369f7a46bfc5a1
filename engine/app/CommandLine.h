#pragma once
// The command line of the game:
//   orbitfall [--headless] [--seconds S | --frames N] [--seed N] [--data-dir DIR]
//             [--config-dir DIR] [--assets-dir DIR] [--scene NAME] [--verbose] [--help]
//             [--screenshot FILE --at SECONDS] [--window-size WxH] [--ads MODE]
//             [--script FILE] [--dump FILE] [--record FILE | --replay FILE] [--autopilot]
//             [--monkey N]
// Unknown options and bad values are errors; the caller prints usage() and exits with 2. Numbers
// are plain decimal (no sign, spaces or hexadecimal); times must give at least one frame of
// kFrameSeconds and stay within kMaxSeconds, where frame time still adds up exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAdNetwork.h"

namespace orb {

// The frame length of headless runs and of the fixed steps before a screenshot.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
inline constexpr double kMaxSeconds = 1e9;  // about 31 years

// Frames that a run of `seconds` takes at `dt` (rounded to the nearest); `seconds` within
// [0, kMaxSeconds].
std::uint64_t framesFor(double seconds, double dt);

struct CommandLine {
  bool headless = false;
  bool verbose = false;
  bool help = false;
  std::optional<double> seconds;
  std::optional<std::uint64_t> frames;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string configDir;
  std::string assetsDir;
  std::string scene;
  // Window only: write the frame at `screenshotAt` seconds of frame time to this PNG file.
  std::string screenshot;
  std::optional<double> screenshotAt;
  int windowWidth = 540;
  int windowHeight = 960;
  // How the local advertising network behaves; none: as assets/ads.json says.
  std::optional<AdNetworkMode> adsMode;
  // Driving the game without hands (content/drive/DriveSession.h).
  std::string script;  // timed commands
  std::string dump;    // state lines (JSON lines)
  std::string record;  // the run's input, to play back
  std::string replay;  // a recording to play back
  bool autopilot = false;
  bool autopilotStraight = false;
  std::uint64_t monkeyPresses = 0;  // random presses, keys and touches
};

struct CommandLineResult {
  CommandLine options;
  std::string error;  // empty when the line is good
  bool ok() const { return error.empty(); }
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
CommandLineResult parseCommandLine(int argc, char** argv);
std::string usage();

}  // namespace orb
