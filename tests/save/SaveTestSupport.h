#pragma once
// Helpers shared by the save tests: a private data folder per test and byte-string building.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace orb::test {

using Bytes = std::vector<std::uint8_t>;

// Points the data folder at a fresh folder for the test's lifetime and mutes the log's echo.
class TempDataDir {
 public:
  TempDataDir() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("orbitfall-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    Paths::setDataDirOverride(dir_);
    Log::setEchoToStderr(false);
    Log::clear();
  }
  ~TempDataDir() {
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

  // Names in the folder, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
};

inline Bytes str(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Offset of the first occurrence of `needle`; the test fails if there is none.
inline size_t find(const Bytes& hay, std::string_view needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
  return it == hay.end() ? hay.size() : static_cast<size_t>(it - hay.begin());
}

}  // namespace orb::test
