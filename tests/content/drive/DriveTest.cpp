// The game driven without hands, through the real program: scripts, dumps, recordings and
// replays, and the autopilot against a bot that never steers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int status = -1;
  std::string output;
};

class Drive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orbitfall-drive-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "config");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
  }

  // The game, headless, with its own save and settings folders; `timeout` keeps a hang from
  // stalling the suite.
  GameRun game(const std::string& args, bool ownFolders = true) const {
    std::string command =
        "cd " + dir_.string() + " && timeout 300 " + ORBITFALL_BINARY + " --headless " + args;
    if (ownFolders) command += " --data-dir data --config-dir config";
    command += " 2>&1";
    GameRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), p))
      r.output += buf.data();
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  std::vector<json> dump(const std::string& name) const {
    std::vector<json> lines;
    std::ifstream in(path(name));
    for (std::string line; std::getline(in, line);)
      lines.push_back(json::parse(line));
    return lines;
  }

  fs::path dir_;
};

std::vector<std::string> events(const std::vector<json>& d) {
  std::vector<std::string> out;
  for (const json& line : d) {
    if (!line["event"].is_null()) out.push_back(line["event"]);
  }
  return out;
}

TEST_F(Drive, AScriptGoesThroughTheMenusAndTheDumpFollowsIt) {
  write("tour.txt",
        "0.5 wait-screen menu\n"
        "+0.2 press PlayButton\n"
        "+0 wait-screen tutorial 5\n"
        "+0.3 press TutorialClose\n"
        "+0 wait-screen run 5\n"
        "+2 dump\n"
        "+0 press PauseButton\n"
        "+0 wait-screen paused 2\n"
        "+0.5 press RestartButton\n"
        "+0 wait-screen run 5\n"
        "+1 press PauseButton\n"
        "+0.3 press MenuButton\n"
        "+0 wait-screen menu 5\n"
        "+0.5 quit\n");
  const GameRun r = game("--seed 3 --script tour.txt --dump d.jsonl");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<json> d = dump("d.jsonl");
  ASSERT_GE(d.size(), 6u);
  EXPECT_EQ(events(d), (std::vector<std::string>{"start-run", "pause", "start-run", "pause"}));

  std::vector<std::string> screens;  // in the order they showed, repeats folded
  for (const json& line : d) {
    if (screens.empty() || screens.back() != line["screen"]) screens.push_back(line["screen"]);
    for (const char* key : {"t", "frame", "score", "level", "timeScale", "character", "objects"})
      EXPECT_TRUE(line[key].is_number()) << key << " in " << line;
  }
  // The screens in the order they showed (a line a second and one per event sees each).
  const std::vector<std::string> tour = {"tutorial", "run", "paused", "run", "paused", "menu"};
  auto at = screens.begin();
  for (const std::string& want : tour) {
    at = std::find(at, screens.end(), want);
    ASSERT_NE(at, screens.end()) << "no " << want << " in the order " << json(screens).dump();
  }
  EXPECT_EQ(screens.back(), "menu");

  // The dump asked for after 2 s of flight: a live meteor that moved, at full speed.
  const auto asked = std::find_if(d.begin(), d.end(), [](const json& l) {
    return l["event"].is_null() && l["screen"] == "run" && l["alive"] == true;
  });
  ASSERT_NE(asked, d.end());
  EXPECT_EQ((*asked)["timeScale"], 1.0);
  EXPECT_GT(std::abs((*asked)["z"].get<double>()) + std::abs((*asked)["x"].get<double>()), 5.0);
  // Pausing stops time, and the player's first visit saved the tutorial as seen.
  const auto pause =
      std::find_if(d.begin(), d.end(), [](const json& l) { return l["event"] == "pause"; });
  EXPECT_EQ((*pause)["timeScale"], 0.0);
  EXPECT_EQ((*pause)["screen"], "paused");
  // Frames and time only go forward, and the last line is the program's end.
  for (size_t i = 1; i < d.size(); ++i)
    EXPECT_LE(d[i - 1]["frame"].get<int>(), d[i]["frame"].get<int>());
  EXPECT_TRUE(fs::exists(path("data/player.dta")));
}

TEST_F(Drive, AFailedScriptEndsWithStatus3AfterItsLastDumpLine) {
  struct Case {
    const char* script;
    const char* log;
  } cases[] = {
      {"0.5 press NoSuchButton\n1 quit\n", "script: NoSuchButton not pressable (not shown"},
      {"0.5 press ResumeButton\n", "script: ResumeButton not pressable"},
      {"0.5 wait-screen lost 1.5\n5 quit\n", "wait-screen lost timed out after 1.5 s"},
  };
  for (const Case& c : cases) {
    write("fail.txt", c.script);
    fs::remove(path("d.jsonl"));
    const GameRun r = game("--seed 1 --script fail.txt --dump d.jsonl");
    EXPECT_EQ(r.status, 3) << c.script << r.output;
    EXPECT_NE(r.output.find(c.log), std::string::npos) << r.output;
    const std::vector<json> d = dump("d.jsonl");
    ASSERT_FALSE(d.empty()) << c.script;
    EXPECT_EQ(d.back()["screen"], "menu");
  }
  // A script that the run's limit cuts short has failed too.
  write("long.txt", "0.5 dump\n30 quit\n");
  const GameRun cut = game("--seconds 2 --script long.txt");
  EXPECT_EQ(cut.status, 3) << cut.output;
  EXPECT_NE(cut.output.find("the run ended before the script did"), std::string::npos);
}

TEST_F(Drive, ABadScriptFileIsRefusedBeforeTheFirstFrame) {
  write("bad.txt", "0.5 wait-screen menu\n\n1 press\n");
  const GameRun r = game("--script bad.txt --dump d.jsonl");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("bad.txt:3: press needs the name"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("headless run"), std::string::npos) << "no frame may run";
  EXPECT_FALSE(fs::exists(path("d.jsonl")));
  EXPECT_EQ(game("--script missing.txt").status, 2);
}

TEST_F(Drive, AReplayReproducesARecordedRunLineForLine) {
  const GameRun rec =
      game("--seed 11 --autopilot --seconds 60 --ads instant --record run.rec --dump a.jsonl");
  ASSERT_EQ(rec.status, 0) << rec.output;
  // The replay brings its own saves and settings: it needs none of the folders.
  const GameRun play = game("--replay run.rec --dump b.jsonl", false);
  ASSERT_EQ(play.status, 0) << play.output;
  const std::string a = readFileText(path("a.jsonl")).value();
  const std::string b = readFileText(path("b.jsonl")).value();
  EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 60);
  EXPECT_NE(a.find("\"event\":\"score\""), std::string::npos) << "the bot smashed nothing";
  EXPECT_EQ(a, b);

  // Another build, other assets, another seed, a damaged line: refused before the first frame.
  const std::string recording = readFileText(path("run.rec")).value();
  struct Case {
    std::string edit;  // the recording as changed
    std::string args;
    const char* problem;
  } cases[] = {
      {std::string(recording).replace(recording.find("build ") + 6, 4, "0000"), "",
       "recorded by another build"},
      {std::string(recording).replace(recording.find("assets ") + 7, 4, "0000"), "",
       "recorded with other assets"},
      {recording, "--seed 12", "recorded with seed 11, not the --seed 12"},
      {std::string(recording).replace(recording.find("\nF ") + 1, 1, "Q"), "",
       "unknown item \"Q\""},
      {recording.substr(0, recording.rfind("end ")), "", "no end line"},
  };
  for (const Case& c : cases) {
    write("bad.rec", c.edit);
    const GameRun r = game("--replay bad.rec " + c.args, false);
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("headless run"), std::string::npos) << c.problem;
  }
}

// Seconds from the first run's start to its loss in a dump (a run still going at the end counts
// its time so far).
double survival(const std::vector<json>& d) {
  double start = -1, end = -1;
  for (const json& line : d) {
    if (line["event"] == "start-run" && start < 0) start = line["t"];
    if (line["event"] == "lost" && start >= 0 && end < 0) end = line["t"];
  }
  if (end < 0 && !d.empty()) end = d.back()["t"];
  return start < 0 ? 0.0 : end - start;
}

TEST_F(Drive, TheAutopilotLeavesAPanelByItsCloseButton) {
  // A script opens the options; the autopilot, finding itself there, taps the panel's close (a
  // touch in the recording) rather than falling back on the back key (a menu press, "b=").
  write("options.txt",
        "0.1 press OptionsButton\n+0.1 wait-screen options\n+0 wait-screen menu 5\n");
  const GameRun r =
      game("--script options.txt --autopilot --seconds 3 --ads never --record options.rec");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string rec = readFileText(path("options.rec")).value_or("");
  int touches = 0;
  for (size_t at = rec.find("\nF "); at != std::string::npos; at = rec.find("\nF ", at + 1)) {
    const std::string line = rec.substr(at + 1, rec.find('\n', at + 1) - at - 1);
    EXPECT_EQ(line.find(" b="), std::string::npos) << line;
    touches += line.find(" t=") != std::string::npos;
  }
  EXPECT_GE(touches, 4) << "the taps of the options button and the close are in it\n" << rec;
}

TEST_F(Drive, TheAutopilotOutlivesABotThatFliesStraight) {
  // A fixed set of seeds, each bot on each, all at once; first launches, no advertisements.
  const std::vector<int> seeds = {1, 2, 3, 4, 5};
  std::string all;
  for (const char* bot : {"steer", "straight"}) {
    for (int seed : seeds) {
      const std::string name = std::string(bot) + std::to_string(seed);
      fs::create_directories(path(name));
      all += "timeout 300 " + std::string(ORBITFALL_BINARY) +
             " --headless --seconds 60 --ads never" + " --seed " + std::to_string(seed) +
             " --data-dir " + name + " --config-dir " + name + " --autopilot " +
             (bot == std::string("straight") ? "straight" : "") + " --dump " + name +
             ".jsonl >/dev/null 2>&1 &\n";
    }
  }
  write("bots.sh", all + "wait\n");
  ASSERT_EQ(std::system(("cd " + dir_.string() + " && sh bots.sh").c_str()), 0);
  double steering = 0, straight = 0;
  for (int seed : seeds) {
    for (const char* bot : {"steer", "straight"}) {
      const std::vector<json> d = dump(bot + std::to_string(seed) + ".jsonl");
      (bot == std::string("steer") ? steering : straight) += survival(d);
      // Every loss menu follows one death, once.
      const std::vector<std::string> e = events(d);
      EXPECT_LE(std::count(e.begin(), e.end(), "lost"),
                std::count(e.begin(), e.end(), "die") + std::count(e.begin(), e.end(), "swallowed"))
          << bot << seed;
    }
  }
  steering /= static_cast<double>(seeds.size());
  straight /= static_cast<double>(seeds.size());
  EXPECT_GT(straight, 0.0) << "the straight bot never started a run";
  EXPECT_GT(steering, 1.5 * straight)
      << "autopilot " << steering << " s, straight " << straight << " s on average";
}

}  // namespace
}  // namespace orb::test
