#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"

namespace orb {
namespace {

TEST(CommandLine, ParsesTheOptions) {
  const auto r =
      parseCommandLine(std::vector<std::string>{"--headless", "--seconds", "2.5", "--seed", "7",
                                                "--data-dir", "/tmp/d", "--config-dir", "c"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.seconds.value(), 2.5);
  EXPECT_EQ(r.options.seed.value(), 7u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.configDir, "c");
}

TEST(CommandLine, RejectsBadValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--seconds"},
      {"--seconds", "x"},
      {"--seconds", "-1"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--frames", "0"},
      {"--frames", "1.5"},
      {"--seed", "-3"},
      {"--seed", "12abc"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--frames", "3", "--seconds", "1"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(parseCommandLine(args).ok());
  }
}

// The real binary: a headless run prints its summary; a bad option gives usage and exit code 2.
std::pair<int, std::string> run(const std::string& args) {
  std::string out;
  FILE* p = ::popen((std::string(ORBITFALL_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return {-1, out};
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p))
    out += buf.data();
  const int status = ::pclose(p);
  return {WEXITSTATUS(status), out};
}

TEST(App, HeadlessRunPrintsASummaryAndBadOptionsExitWith2) {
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

}  // namespace
}  // namespace orb
