/*
 * Checks the parser for timed input scripts: one script that uses the commands together, a table
 * of lines it must refuse, and its limits on length and files. parseScript takes the text, a name
 * to use in messages and a ScriptRules with the known screens and whether screenshots are
 * possible. A good script gives one entry per command; a bad one gives an error and no entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/Script.h"

namespace orb {
namespace {

// Three known screens and no window, so wait-screen can be checked against the names and
// screenshot is refused.
const ScriptRules kRules{{"menu", "run", "lost"}, false};

TEST(Script, ReadsEveryCommandWithItsTime) {
  const ScriptParse p = parseScript(
      "# a comment line\n"
      "\n"
      "0.5 wait-screen menu\n"
      "+0.25 press Play Button   # names may hold spaces\n"
      "2 key Left Shift down\n"
      "+1 key Left Shift up\n"
      "3 axis Horizontal -0.5\n"
      "3 touch 0.25 1 down\r\n"
      "+0.1 touch 0.5 0.5 move\n"
      "+0.1 touch 0.5 0.5 up\n"
      "4 wait-screen lost 12.5\n"
      "4 dump\n"
      "5 quit\n",
      "s.txt", kRules);
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.lines.size(), 11u);
  EXPECT_EQ(p.lines[0].line, 3);
  EXPECT_EQ(p.lines[0].op, ScriptOp::WaitScreen);
  // No timeout was written on this line, so the default of 30 applies.
  EXPECT_DOUBLE_EQ(p.lines[0].timeout, 30.0);
  // A time with a plus is kept as the written offset, 0.25, and is not added to the previous
  // line's time here.
  EXPECT_TRUE(p.lines[1].relative);
  EXPECT_DOUBLE_EQ(p.lines[1].time, 0.25);
  EXPECT_EQ(p.lines[1].name, "Play Button");
  EXPECT_EQ(p.lines[2].name, "Left Shift");
  EXPECT_TRUE(p.lines[2].down);
  EXPECT_FALSE(p.lines[3].down);
  EXPECT_FLOAT_EQ(p.lines[4].value, -0.5f);
  EXPECT_EQ(p.lines[5].point, Vector2(0.25f, 1.0f));
  EXPECT_EQ(p.lines[5].phase, TouchPhase::Began);
  EXPECT_EQ(p.lines[6].phase, TouchPhase::Moved);
  EXPECT_EQ(p.lines[7].phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(p.lines[8].timeout, 12.5);
  EXPECT_EQ(p.lines[9].op, ScriptOp::Dump);
  EXPECT_EQ(p.lines[10].op, ScriptOp::Quit);
}

// The last case shows how offsets count in the order check: 5 and then +1 reach 6, so 5.5 comes
// too early.
TEST(Script, RefusesABadLineNamingItsNumber) {
  struct Case {
    const char* text;
    const char* problem;  // a part of the message
  } cases[] = {
      {"press PlayButton", "starts with its time"},
      {"-1 dump", "starts with its time"},
      {"1e3 dump", "starts with its time"},
      {"0x10 dump", "starts with its time"},
      {"nan dump", "starts with its time"},
      {"2", "needs a command"},
      {"1 jump", "unknown command \"jump\""},
      {"1 press", "needs the name"},
      {"1 key Left", "NAME down|up"},
      {"1 key Nokey down", "no key is named \"Nokey\""},
      {"1 key Left up", "without being down"},
      {"1 axis Sideways 0.5", "Horizontal|Vertical"},
      {"1 axis Horizontal 1.5", "from -1 to 1"},
      {"1 axis Horizontal", "Horizontal|Vertical and a value"},
      {"1 touch 0.5 0.5 move", "without a touch down"},
      {"1 touch 1.5 0.5 down", "from 0 to 1"},
      {"1 touch 0.5 0.5 tap", "down, move or up"},
      {"1 touch 0.5 0.5 down\n2 touch 0.5 0.5 down", "already down"},
      {"1 wait-screen shop", "no screen is named \"shop\" (menu, run, lost)"},
      {"1 wait-screen menu 0", "timeout"},
      {"1 wait-screen menu 5 6", "maybe a timeout"},
      {"1 screenshot a.png", "needs the window"},
      {"1 dump now", "takes nothing after it"},
      {"5 dump\n4 dump", "before the previous line's"},
      {"5 dump\n+1 dump\n5.5 dump", "before the previous line's"},
  };
  for (const Case& c : cases) {
    const ScriptParse p = parseScript(std::string("# header\n") + c.text, "bad.txt", kRules);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_TRUE(p.lines.empty()) << c.text;
    const std::string text = c.text;
    const int line = 2 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const std::string where = "bad.txt:" + std::to_string(line) + ": ";
    EXPECT_EQ(p.error.rfind(where, 0), 0u) << c.text << " -> " << p.error;
    EXPECT_NE(p.error.find(c.problem), std::string::npos) << c.text << " -> " << p.error;
  }
}

TEST(Script, ScreenshotsNeedTheWindowAndFilesAreCapped) {
  EXPECT_TRUE(parseScript("1 screenshot shot one.png", "w.txt", {{"menu"}, true}).ok());
  // 8 characters and 5000 more make a line of 5008, over the parser's limit.
  const std::string longLine = "1 press " + std::string(5000, 'x');
  const ScriptParse p = parseScript(longLine, "l.txt", kRules);
  EXPECT_NE(p.error.find("l.txt:1: line longer"), std::string::npos) << p.error;
  EXPECT_NE(loadScript("/nonexistent/script.txt", kRules).error.find("/nonexistent/script.txt"),
            std::string::npos);
}

}  // namespace
}  // namespace orb
