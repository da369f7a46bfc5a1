#pragma once
// Private folders for a test's lifetime: a fresh temporary folder, and the stored settings pointed
// at one with the log's echo muted.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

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

}  // namespace orb::test
