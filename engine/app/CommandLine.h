#pragma once
// The command line of the game:
//   orbitfall [--headless] [--seconds S | --frames N] [--seed N] [--data-dir DIR]
//             [--config-dir DIR] [--scene NAME] [--verbose] [--help]
//             [--screenshot FILE --at SECONDS] [--window-size WxH]
// Unknown options and bad values are errors; the caller prints usage() and exits with 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orb {

struct CommandLine {
  bool headless = false;
  bool verbose = false;
  bool help = false;
  std::optional<double> seconds;
  std::optional<std::uint64_t> frames;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string configDir;
  std::string scene;
  // Window only: write the frame at `screenshotAt` seconds of frame time to this PNG file.
  std::string screenshot;
  std::optional<double> screenshotAt;
  int windowWidth = 540;
  int windowHeight = 960;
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
