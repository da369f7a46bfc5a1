// Broken asset files, each in a copy of the shipped assets handed to the real program with
// --assets-dir: start-up stops with exit code 1 and one message that starts with the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"

namespace orb {
namespace {
namespace fs = std::filesystem;

// Runs the game through the shell for one headless frame and returns its exit code with everything
// it printed, errors included. The code is -1 if the process could not be started. When the time
// limit strikes, `timeout` itself exits with 124, which matches none of the codes expected below.
std::pair<int, std::string> runGame(const fs::path& assets, const fs::path& scratch,
                                    const std::string& extra = "") {
  // `timeout`: a file that makes start-up wait (a FIFO) must fail the case, not hang the suite.
  const std::string command = "timeout 60 " + std::string(ORBITFALL_BINARY) +
                              " --headless --frames 1 --assets-dir " + assets.string() +
                              " --data-dir " + scratch.string() + " --config-dir " +
                              scratch.string() + " " + extra + " 2>&1";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return {-1, out};
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p))
    out += buf.data();
  // The output is read to its end before closing, so the game cannot block on a full pipe and no
  // text is lost.
  const int status = ::pclose(p);
  return {WEXITSTATUS(status), out};
}

// Edits the first match in the raw text, for faults that a parsed document cannot hold, such as
// the number 1e400 or the same key twice. A text that is not found fails the test, so a change to
// the shipped file cannot quietly leave it unbroken.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readFileText(file).value();
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::trunc) << text;
}

// Changes the parsed document and writes it back, for faults that are still valid JSON. The file
// is read in full before it is opened for writing, as opening empties it, and the temporary stream
// is closed at the end of its statement, before the game starts.
void editJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json doc = nlohmann::json::parse(readFileText(file).value());
  edit(doc);
  std::ofstream(file, std::ios::trunc) << doc.dump(2);
}

TEST(AssetFiles, EachBrokenFileStopsStartUpWithOneMessageNamingIt) {
  struct Case {
    const char* file;  // relative to the assets folder
    std::function<void(const fs::path&)> breakIt;
    const char* message;  // after "<file>: "
  } cases[] = {
      {"player.json", [](const fs::path& f) { replaceIn(f, "\"scale\": 1.4", "\"scale\": 1e400"); },
       "player.scale: number overflow parsing '1e400'"},
      {"player.json",
       [](const fs::path& f) { replaceIn(f, "\"scale\": 1.4,", "\"scale\": 1.4, \"scale\": 2,"); },
       "player.scale: appears twice in its object"},
      {"streaming.json",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       "is a folder, not a regular file"},
      {"placement.json",
       [](const fs::path& f) {
         fs::remove(f);
         // Opening a FIFO for reading waits for a writer, and none ever comes, so the kind of file
         // has to be checked before it is opened.
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       "is a FIFO, not a regular file"},
      {"characters.json",
       [](const fs::path& f) {
         fs::remove(f);
         // The link is followed and its target judged. Reading /dev/zero would never reach an end.
         fs::create_symlink("/dev/zero", f);
       },
       "is a character device, not a regular file"},
      {"player.json",
       [](const fs::path& f) {
         // 1e39 is a valid double but beyond the largest float, about 3.4e38, so the range must be
         // checked before the value is narrowed.
         editJson(f, [](nlohmann::json& d) { d["player"]["rotationDirections"][1][0] = 1e39; });
       },
       "player.rotationDirections[1][0]: must be within -1000..1000"},
      {"player.json",
       [](const fs::path& f) {
         editJson(f, [](nlohmann::json& d) { d["camera"]["kickMax"] = 0.1; });
       },
       "camera.kickMax: must not be below kickDistance"},
      {"player.json",
       [](const fs::path& f) { editJson(f, [](nlohmann::json& d) { d["dust"]["count"] = -1; }); },
       "dust.count: must be >= 0"},
      {"bodies/Astronauts.json",
       [](const fs::path& f) {
         editJson(f, [](nlohmann::json& d) { d["maxScale"] = 2147483647; });
       },
       "maxScale: must be <= 100"},
      {"placement.json",
       [](const fs::path& f) {
         editJson(f, [](nlohmann::json& d) { d["objectsSettings"] = nlohmann::json::array(); });
       },
       "objectsSettings: must hold at least one rule"},
      {"bodies/templates.json",
       [](const fs::path& f) {
         // This fault spans two files: templates.json is valid by itself but no longer makes the
         // Coin that a placement rule asks for. The expected text stops at the bracket, so the
         // position of that rule is left open.
         editJson(f, [](nlohmann::json& d) { d["collectibles"] = nlohmann::json::array(); });
       },
       "(root): makes no body template \"Coin\", which placement.json objectsSettings["},
      {"enemies/Ring.json",
       [](const fs::path& f) {
         editJson(f, [](nlohmann::json& d) { d["objectsModels"] = nlohmann::json::array(); });
       },
       "objectsModels: must not be empty (the member count can be above 0)"},
  };
  // The process id keeps test programs running at the same time out of each other's folders.
  const fs::path root =
      fs::temp_directory_path() / ("orbitfall-assets-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.message);
    // Clears what the case before left behind, so every case breaks a fresh copy and faults do not
    // add up.
    fs::remove_all(root);
    fs::create_directories(root / "scratch");
    fs::copy(ORBITFALL_ASSET_DIR, root / "assets", fs::copy_options::recursive);
    c.breakIt(root / "assets" / c.file);
    const auto [code, out] = runGame(root / "assets", root / "scratch");
    EXPECT_EQ(code, 1) << out;
    // The message must begin with the program's name and the full path of the broken file,
    // followed by the place of the fault within it.
    const std::string expected =
        "orbitfall: " + (root / "assets" / c.file).string() + ": " + c.message;
    EXPECT_NE(out.find(expected), std::string::npos) << out;
  }
  fs::remove_all(root);
  // The same copy unbroken starts: the cases above fail for their own fault only.
  fs::create_directories(root / "scratch");
  fs::copy(ORBITFALL_ASSET_DIR, root / "assets", fs::copy_options::recursive);
  const auto [code, out] = runGame(root / "assets", root / "scratch");
  EXPECT_EQ(code, 0) << out;
  fs::remove_all(root);
}

TEST(StartUp, AnUnknownSceneIsRefusedWithTheNamesThereAre) {
  const fs::path scratch =
      fs::temp_directory_path() / ("orbitfall-scene-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const auto [code, out] = runGame(ORBITFALL_ASSET_DIR, scratch, "--scene NoSuchScene");
  // An unknown scene ends with 2, while a broken asset file ends with 1, so a caller can tell the
  // two apart.
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("no scene named \"NoSuchScene\"; the scenes are: "), std::string::npos) << out;
  EXPECT_NE(out.find("MainScene"), std::string::npos) << out;
  EXPECT_NE(out.find("Gallery:<name> ("), std::string::npos) << "a large family is folded: " << out;
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace orb
