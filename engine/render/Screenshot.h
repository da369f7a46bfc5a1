#pragma once
// Writing a frame as a PNG file (atomically: a half-written screenshot never appears).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orb {

class Screenshot {
 public:
  // rgb: width × height × 3 bytes, top row first. Returns an error message, empty on success.
  static std::string writePng(const std::filesystem::path& path, int width, int height,
                              const std::vector<std::uint8_t>& rgb);
};

}  // namespace orb
