#pragma once
// For tests that run the real binary under Xvfb and read back the PNG it wrote.
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/wait.h>

#include "engine/core/Math.h"

namespace orb::test {

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  // Pixel (x, y) with y from the bottom, as screen points are.
  Color at(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const unsigned char* p = pixels.get() + (static_cast<size_t>(py) * width + px) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
  }
  bool load(const std::string& png) {
    int channels = 0;
    pixels.reset(stbi_load(png.c_str(), &width, &height, &channels, 3));
    return pixels != nullptr;
  }
};

// Runs a shell command; its output (with errors) and exit status.
inline std::string shell(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p))
    out += buf.data();
  status = WEXITSTATUS(::pclose(p));
  return out;
}

}  // namespace orb::test
