#pragma once
// Helpers shared by the game tests: private settings and data folders for a test's lifetime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "game/GeneralGameControl.h"
#include "save/SaveSystem.h"

namespace orb::test {

inline std::filesystem::path freshTempDir(const char* kind) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("orbitfall-") + kind + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Points the settings folder at a fresh folder and mutes the log's echo.
class TempConfigDir {
 public:
  TempConfigDir() : dir_(freshTempDir("config")) {
    Paths::setConfigDirOverride(dir_);
    Settings::reload();
    Log::setEchoToStderr(false);
    Log::clear();
  }
  ~TempConfigDir() {
    Paths::setConfigDirOverride({});
    Settings::reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    Log::setEchoToStderr(true);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Private data and settings folders, a player who has played before, and the next loads of
// "MainScene" go straight into a run (as after a restart) instead of the menu; the controller's
// statics are put back afterwards.
class StraightIntoRun {
 public:
  StraightIntoRun() : data_(freshTempDir("data")) {
    Paths::setDataDirOverride(data_);
    // A player who has seen the tutorial: a run starts at once.
    if (!SaveSystem::SaveData(PlayerData(0, 0, true), "player.dta")) ADD_FAILURE();
    GeneralGameControl::haveLost = true;
  }
  ~StraightIntoRun() {
    GeneralGameControl::haveLost = false;
    GeneralGameControl::playerData.reset();
    GeneralGameControl::unsavedRecord.reset();
    GeneralGameControl::playerFileUnreadable = false;
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

 private:
  TempConfigDir config_;
  std::filesystem::path data_;
};

// Runs without the enemy waves, for tests of flying and streaming that a death would cut short.
class WithoutEnemies {
 public:
  WithoutEnemies() { GeneralGameControl::enemyActive = false; }
  ~WithoutEnemies() { GeneralGameControl::enemyActive = true; }
};

}  // namespace orb::test
