/*
 * Checks that settings survive from one process to the next, that unreadable files are set aside,
 * and that a write cut short leaves the old file whole. Each settings test works in its own folder
 * through a path override. Values are held in memory after the first read, so the tests call
 * reload whenever the disk should be consulted again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace orb {
namespace {
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test runs going on at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("orbitfall-settings-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The override has to come before the reload, so that the next read looks in the new folder.
    Paths::setConfigDirOverride(dir);
    Settings::reload();
    Log::setEchoToStderr(false);
    Log::clear();
  }
  void TearDown() override {
    Paths::setConfigDirOverride({});
    Settings::reload();
    Log::setEchoToStderr(true);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(SettingsTest, ValuesSurviveARestartOfTheProcess) {
  EXPECT_EQ(Settings::getInt("MusicOn", 1), 1);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has its own copy of memory, so its values can reach the parent only through the
  // file. It leaves with _exit, which skips the exit handlers and buffers inherited from the test
  // program.
  if (child == 0) {  // another launch of the game writes the settings, then quits
    Settings::setInt("MusicOn", 0);
    Settings::setInt("SoundEffectsOn", 1);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The parent still holds what it loaded before the fork and would answer from that.
  Settings::reload();
  EXPECT_EQ(Settings::getInt("MusicOn", 1), 0);
  EXPECT_EQ(Settings::getInt("SoundEffectsOn", 0), 1);
  EXPECT_TRUE(Settings::hasKey("MusicOn"));
  Settings::deleteKey("MusicOn");
  Settings::reload();
  EXPECT_FALSE(Settings::hasKey("MusicOn"));
  EXPECT_FALSE(fs::exists(dir / "settings.json.bad"));
}

TEST_F(SettingsTest, BadFilesAreKeptAsideAndDefaultsUsed) {
  const char* bad[] = {"{ not json", "[1, 2]", "{\"MusicOn\": \"yes\"}", "{\"MusicOn\": 1e40}", ""};
  for (const char* content : bad) {
    SCOPED_TRACE(content);
    fs::create_directories(dir);
    // Removes the copy kept in the previous round, so the check below can only find this round's.
    fs::remove(dir / "settings.json.bad");
    { std::ofstream(dir / "settings.json") << content; }
    Settings::reload();
    // Cleared after the reload, so the single message counted must come from the read that
    // follows: that is when the file is loaded.
    Log::clear();
    EXPECT_EQ(Settings::getInt("MusicOn", 1), 1);
    EXPECT_EQ(Log::count("defaults used"), 1);
    EXPECT_TRUE(fs::exists(dir / "settings.json.bad"));
    EXPECT_EQ(readFileText(dir / "settings.json.bad").value(), content);
    Settings::setInt("MusicOn", 0);  // and the game goes on writing a good file
    Settings::reload();
    EXPECT_EQ(Settings::getInt("MusicOn", 1), 0);
  }
}

TEST(FileIO, InterruptedWriteLeavesTheOldFile) {
  const fs::path file =
      fs::temp_directory_path() / ("orbitfall-atomic-" + std::to_string(::getpid()));
  ASSERT_TRUE(writeFileAtomic(file, std::string("old content")));
  // Returning false stops the write after the new content is prepared but before it takes the old
  // file's place.
  setBeforeRenameHook([](const fs::path&) { return false; });
  const WriteResult r = writeFileAtomic(file, std::string("new"));
  // The hook applies to later writes too, so it must be removed before the next one.
  setBeforeRenameHook(nullptr);
  EXPECT_FALSE(r);
  EXPECT_EQ(readFileText(file).value(), "old content");
  ASSERT_TRUE(writeFileAtomic(file, std::string("new")));
  EXPECT_EQ(readFileText(file).value(), "new");
  size_t leftovers = 0;
  for (auto& e : fs::directory_iterator(file.parent_path())) {
    // rfind with position 0 matches only at the start of the name, so this counts temporary files
    // left beside the target.
    leftovers += e.path().filename().string().rfind(file.filename().string() + ".tmp", 0) == 0;
  }
  EXPECT_EQ(leftovers, 0u);
  fs::remove(file);
  EXPECT_FALSE(writeFileAtomic("/nonexistent-folder/x", std::string("x")));
}

}  // namespace
}  // namespace orb
