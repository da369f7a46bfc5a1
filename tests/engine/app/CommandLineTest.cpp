/*
 * Checks the command line at two levels. The parser is called directly with argument lists,
 * covering accepted options, refused values and the limits on times. Then the built program is
 * started through a shell, and its exit code and printed text are compared, which also covers
 * values taken from the environment and from folders. A refusal shows as a failed result with an
 * error text in the first group, and as exit code 2 in the second.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"

namespace orb {
namespace {

TEST(CommandLine, ParsesTheOptions) {
  const auto r = parseCommandLine(std::vector<std::string>{"--headless", "--seconds", "2.5",
                                                           "--seed", "7", "--data-dir", "/tmp/d",
                                                           "--config-dir", "c", "--ads", "flaky"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.seconds.value(), 2.5);
  EXPECT_EQ(r.options.seed.value(), 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.configDir, "c");
  EXPECT_EQ(r.options.adsMode, AdNetworkMode::Flaky);
}

TEST(CommandLine, RejectsBadValues) {
  // Besides malformed numbers this holds options with their value missing, an empty folder name,
  // and --frames with --seconds, which exclude each other because both set the length of the run.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--seconds"},
      {"--seconds", "x"},
      {"--seconds", "-1"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "+2"},
      {"--seconds", " 2"},
      {"--seconds", "0x10"},
      {"--seconds", "1e"},
      {"--frames", "0"},
      {"--frames", "1.5"},
      {"--seed", "-3"},
      {"--seed", "12abc"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--frames", "3", "--seconds", "1"},
      {"--ads"},
      {"--ads", "sometimes"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(parseCommandLine(args).ok());
  }
}

// Times from the command line: only values that make at least one frame and that frame time can
// still count exactly; numbers only in their plain decimal form.
TEST(CommandLine, TimesGiveAtLeastOneFrameAndFitTheCounter) {
  // Times round to the nearest frame: 0.0083 s is 0.498 of a frame, becomes 0 and is refused,
  // while 0.01 s is 0.6 and becomes 1. At the top, 3.1e17 s would be 1.86e19 frames, more than the
  // 1.84e19 a 64-bit counter holds. For --at a result of 0 is fine, as it names the first moment
  // and not a length.
  struct Case {
    const char* option;
    const char* value;
    long long frames;  // of 1/60 s; -1: refused
  } cases[] = {
      {"--seconds", "1e-300", -1},
      {"--seconds", "0.001", -1},
      {"--seconds", "0.0083", -1},
      {"--seconds", "0.01", 1},
      {"--seconds", "2.5", 150},
      {"--seconds", "1e9", 60000000000},
      {"--seconds", "3.1e17", -1},
      {"--seconds", "1e300", -1},
      {"--seconds", "1.7976931348623157e308", -1},
      {"--seconds", "inf", -1},
      {"--seconds", " 2.5", -1},
      {"--seconds", "+2.5", -1},
      {"--seconds", "0x1p1", -1},
      {"--at", "0", 0},
      {"--at", "1e-300", 0},
      {"--at", "1e300", -1},
      {"--at", "+2.5", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " \"" + c.value + "\"");
    std::vector<std::string> args{c.option, c.value};
    // --at sets the time of a screenshot, so it is passed together with a file name; parsing alone
    // takes no picture.
    if (std::string(c.option) == "--at") args.insert(args.end(), {"--screenshot", "x.png"});
    const CommandLineResult r = parseCommandLine(args);
    if (c.frames < 0) {
      EXPECT_FALSE(r.ok());
      // rfind with position 0 matches at the start only: the error must begin with the option's
      // name.
      EXPECT_EQ(r.error.rfind(c.option, 0), 0u) << r.error;
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error;
    const double seconds =
        std::string(c.option) == "--at" ? *r.options.screenshotAt : *r.options.seconds;
    EXPECT_EQ(framesFor(seconds, kFrameSeconds), static_cast<std::uint64_t>(c.frames));
  }
}

// The real binary: a headless run prints its summary; a bad option gives usage and exit code 2.
std::pair<int, std::string> runShell(const std::string& command) {
  std::string out;
  // Error output is merged into the pipe, so usage and error lines are captured along with normal
  // output.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, out};
  std::array<char, 512> buf;
  // fgets stops at a line's end or a full buffer; longer lines arrive in pieces and are joined
  // again by the append.
  while (std::fgets(buf.data(), buf.size(), p))
    out += buf.data();
  const int status = ::pclose(p);
  // The status from pclose is encoded; the exit code has to be extracted before it can be compared
  // with 0 or 2.
  return {WEXITSTATUS(status), out};
}

std::pair<int, std::string> run(const std::string& args) {
  // The text goes to the shell unquoted, so the shell splits it into arguments at spaces; a single
  // value must not contain any.
  return runShell(std::string(ORBITFALL_BINARY) + " " + args);
}

TEST(App, HeadlessRunPrintsASummaryAndBadOptionsExitWith2) {
  // Serves as both data and config folder, so the run neither reads nor changes the user's own
  // files. Two seconds at 60 frames a second give the 120 frames in the summary.
  const auto dir = std::filesystem::temp_directory_path() / "orbitfall-app-test";
  const auto [code, out] = run("--headless --seconds 2 --seed 4 --data-dir " + dir.string() +
                               " --config-dir " + dir.string());
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("headless run: 120 frames, 2.000 s simulated"), std::string::npos) << out;
  const auto [badCode, badOut] = run("--headless --seconds banana");
  EXPECT_EQ(badCode, 2);
  EXPECT_NE(badOut.find("usage:"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Outside values the program reads beside its options: each refused at once with exit code 2 and
// one line naming the value, before anything runs.
TEST(App, BadValuesFromTheEnvironmentAndFoldersExitWith2) {
  // /no/such/folder does not exist while /dev/null exists without being a folder; both must get
  // the same answer. The environment lines join ORBITFALL_BINARY to their text at compile time, so
  // that macro has to be a string literal.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"--headless --seconds 1e300", "orbitfall: --seconds needs"},
      {"--headless --frames 1 --assets-dir /no/such/folder",
       "orbitfall: --assets-dir names /no/such/folder, which is not a folder"},
      {"--headless --frames 1 --assets-dir /dev/null",
       "orbitfall: --assets-dir names /dev/null, which is not a folder"},
      {"env ORBITFALL_ASSETS_DIR=/no/such/folder " ORBITFALL_BINARY " --headless --frames 1",
       "orbitfall: ORBITFALL_ASSETS_DIR names /no/such/folder"},
      {"env ORBITFALL_GL=bogus " ORBITFALL_BINARY " --headless --frames 1",
       "orbitfall: ORBITFALL_GL must be \"core\" or \"es\" (or unset), not \"bogus\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    // Lines starting with "env" name the program themselves.
    const auto [code, out] = line.rfind("env ", 0) == 0 ? runShell(line) : run(line);
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace orb
