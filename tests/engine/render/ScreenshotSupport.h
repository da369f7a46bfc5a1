#pragma once
// For tests that run the real binary under Xvfb and read back the PNG it wrote.
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>  // getpid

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

// One frame of the real binary under Xvfb: `scene` at `at` seconds of fixed steps, --seed 7, in a
// window of `size`, with folders of its own in `dir`. Each run looks for a free display from its
// own starting number; a lost race for one is tried once more. Empty when the picture was written,
// else what the binary said.
inline std::string takeScreenshot(const std::string& scene, const std::filesystem::path& png,
                                  const std::filesystem::path& dir,
                                  const std::string& size = "540x960",
                                  const std::string& at = "1") {
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
      " -s '-screen 0 1280x1024x24' " + std::string(ORBITFALL_BINARY) + " --seed 7 --scene " +
      scene + " --window-size " + size + " --screenshot " + png.string() + " --at " + at +
      " --seconds " + at + " --data-dir " + dir.string() + " --config-dir " + dir.string();
  int status = 0;
  std::string out = shell(command, status);
  if (status != 0 && out.find("screenshot: wrote") == std::string::npos)
    out = shell(command, status);
  return status == 0 ? std::string() : out;
}

}  // namespace orb::test
