// Suns in the real binary's frame of their gallery (six copies at a fixed zoom, 540x960): a disc
// shaded from a hot middle to a darker limb rather than one flat clipped colour, and a glow that
// fades out softly, with no edge of its own, from the limb to halfway to the next sun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

namespace orb::test {
namespace {

// Brightness as the eye sees it on screen (luma of the stored sRGB values).
float luma(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class SunLook : public ::testing::TestWithParam<const char*> {};

TEST_P(SunLook, ShadedDiscInASoftGlow) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("orbitfall-sun-test-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto png = dir / "suns.png";
  const std::string failed = takeScreenshot(std::string("Gallery:Sun") + GetParam(), png, dir);
  ASSERT_EQ(failed, "");
  Picture pic;
  ASSERT_TRUE(pic.load(png.string())) << "not a PNG: " << png;

  // The middle row runs through the middle pair of suns; the left one's centre is the middle of
  // its brightest pixels, and the ray from it to the right ends halfway to its neighbour.
  const float y = static_cast<float>(pic.height / 2);
  float brightest = 0.0f;
  for (int x = 0; x < pic.width / 2; ++x)
    brightest = std::max(brightest, luma(pic.at(float(x), y)));
  std::vector<int> top;
  for (int x = 0; x < pic.width / 2; ++x) {
    if (luma(pic.at(float(x), y)) >= brightest - 0.002f) top.push_back(x);
  }
  const int centre = top[top.size() / 2];
  const int length = pic.width / 4;
  std::vector<float> ray;
  for (int i = 0; i < length; ++i)
    ray.push_back(luma(pic.at(float(centre + i), y)));
  std::vector<float> step;
  for (int i = 0; i + 1 < length; ++i)
    step.push_back(ray[size_t(i) + 1] - ray[size_t(i)]);
  // The limb: the first sharp drop.
  const int limb = static_cast<int>(
      std::find_if(step.begin(), step.end(), [](float d) { return d < -0.05f; }) - step.begin());
  ASSERT_GT(limb, 10) << "a disc of some size";
  ASSERT_LT(limb, length / 2) << "with room for its glow";

  EXPECT_GT(ray[0] - ray[size_t(limb * 4 / 5)], 0.06f) << "the disc darkens towards its limb";
  const float background = luma(pic.at(1, 1));
  EXPECT_GT(ray[size_t(limb) + 4] - background, 0.1f) << "a glow round the disc";
  EXPECT_GT(ray[size_t(length) - 1] - background, 0.005f) << "that reaches far out";
  float hardest = 0.0f, rise = 0.0f;
  for (size_t i = size_t(limb) + 3; i < step.size(); ++i) {
    hardest = std::max(hardest, std::fabs(step[i]));
    rise = std::max(rise, step[i]);
  }
  EXPECT_LT(hardest, 0.03f) << "the glow has a hard edge of its own";
  EXPECT_LT(rise, 0.01f) << "the glow brightens again on its way out";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EverySun, SunLook, ::testing::Values("Yellow", "Red", "White"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orb::test
