/*
 * Checks the command line options for the window: its size and the timed screenshot. The first
 * test reads good values and the defaults; the second lists argument sets that parseCommandLine
 * must refuse, either because a value is malformed or because the options contradict each other.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

namespace orb {
namespace {

TEST(WindowOptions, ScreenshotTimeAndWindowSize) {
  const CommandLineResult r = parseCommandLine(
      {"--screenshot", "/tmp/a.png", "--at", "2.5", "--seconds", "3", "--window-size", "720x1280"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.screenshot, "/tmp/a.png");
  // The time is optional in the result, and value() throws if it was not set.
  EXPECT_DOUBLE_EQ(r.options.screenshotAt.value(), 2.5);
  EXPECT_EQ(r.options.windowWidth, 720);
  EXPECT_EQ(r.options.windowHeight, 1280);
  const CommandLine defaults = parseCommandLine(std::vector<std::string>{}).options;
  EXPECT_EQ(defaults.windowWidth, 540);
  EXPECT_EQ(defaults.windowHeight, 960);
  EXPECT_TRUE(parseCommandLine({"--screenshot", "a.png", "--at", "0"}).ok()) << "the first frame";
}

// A screenshot needs both its file and its time, a window to draw in, and a moment within the run:
// 5 is past the end when --seconds is 2.
TEST(WindowOptions, RejectsScreenshotsThatCannotHappen) {
  const std::vector<std::vector<std::string>> bad = {
      {"--screenshot", "a.png"},                                 // when?
      {"--at", "1"},                                             // of what?
      {"--screenshot", "a.png", "--at", "1", "--headless"},      // no GL without the window
      {"--screenshot", "a.png", "--at", "5", "--seconds", "2"},  // after the end
      {"--screenshot", "a.png", "--at", "-1"},
      {"--screenshot", "a.png", "--at", "soon"},
      {"--screenshot"},
      {"--window-size", "540"},
      {"--window-size", "0x960"},
      {"--window-size", "540x960x2"},
      {"--window-size", "99999x960"},
  };
  for (const auto& args : bad) {
    // Joins the arguments so that a failure shows which set was accepted.
    std::string line;
    for (const auto& a : args)
      line += a + " ";
    EXPECT_FALSE(parseCommandLine(args).ok()) << line;
  }
}

}  // namespace
}  // namespace orb
