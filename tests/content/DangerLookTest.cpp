// The bomb kills on contact, so it must stand out from the field: in the real binary's frame of
// the bomb gallery (six bombs at a fixed seed and zoom, 540x960) most of what the bombs draw has
// a contrast of at least 7:1 against the background by the WCAG formula.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>  // getpid

#include "tests/engine/render/ScreenshotSupport.h"

namespace orb::test {
namespace {

float linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(const Color& c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float contrast(const Color& a, const Color& b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(DangerLook, MostOfWhatTheBombsDrawIsAtLeastSevenToOneAgainstTheBackground) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("orbitfall-danger-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto png = dir / "bombs.png";
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
      " -s '-screen 0 1280x1024x24' " + std::string(ORBITFALL_BINARY) +
      " --seed 7 --scene Gallery:Bomb --screenshot " + png.string() +
      " --at 1 --seconds 1 --data-dir " + dir.string() + " --config-dir " + dir.string();
  int status = 0;
  std::string out = shell(command, status);
  if (status != 0 && out.find("screenshot: wrote") == std::string::npos)
    out = shell(command, status);  // a lost race for a display number
  ASSERT_EQ(status, 0) << out;

  Picture pic;
  ASSERT_TRUE(pic.load(png.string())) << "not a PNG: " << png;
  const Color background = pic.at(1, 1);
  int drawn = 0, strong = 0;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const Color c = pic.at(float(x), float(y));
      const float off = std::fabs(c.r - background.r) + std::fabs(c.g - background.g) +
                        std::fabs(c.b - background.b);
      if (off < 0.1f) continue;
      ++drawn;
      if (contrast(c, background) >= 7.0f) ++strong;
    }
  }
  ASSERT_GT(drawn, 6 * 1000) << "six bombs on screen";
  EXPECT_GE(static_cast<float>(strong) / static_cast<float>(drawn), 0.5f)
      << strong << " of " << drawn << " bomb pixels at 7:1 or more";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orb::test
