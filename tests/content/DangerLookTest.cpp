// What kills on contact must stand out from the field: in the real binary's frame of each killer's
// gallery, and of the enemies' edge warning, (at a fixed seed and zoom, 540x960) a good share of
// what is drawn has a contrast of at least 7:1 against the background by the WCAG formula, in
// normal sight and through simulated deuteranopia and protanopia (Machado's matrices, full
// severity), so the warning never rests on red against green.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>  // getpid

#include "tests/engine/render/ScreenshotSupport.h"

namespace orb::test {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

struct Vision {
  const char* name;
  Matrix m;
};
const Vision kVisions[] = {
    {"normal sight", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
};

float linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The relative luminance of a colour as seen with `vision`.
float luminance(const Color& c, const Matrix& m) {
  const float rgb[3] = {linear(c.r), linear(c.g), linear(c.b)};
  float seen[3];
  for (int i = 0; i < 3; ++i)
    seen[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0f, 1.0f);
  return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}
float contrast(float la, float lb) {
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Killer {
  const char* name;
  const char* scene;
  int drawnAtLeast;  // pixels: the killers are on screen at all
  // The share of the drawn pixels at 7:1 or more. Bodies that stay dark by nature (a black hole's
  // disc, an enemy's basalt) carry the warning on their mark alone, so they ask for less.
  float strongShare;
  const char* at = "1";  // seconds into the scene
  friend void PrintTo(const Killer& k, std::ostream* os) { *os << k.scene; }
};

const Killer kKillers[] = {
    {"Bombs", "Gallery:Bomb", 6 * 1000, 0.5f},
    {"BlackHole", "Gallery:BlackHole", 40 * 1000, 0.28f},
    {"EnemyBoulders", "Gallery:EnemyBoulder", 6 * 1000, 0.2f},
    {"EnemyDarts", "Gallery:EnemyDart", 6 * 1000, 0.2f},
    {"BodiesTooLarge", "Gallery:TooLarge", 6 * 1000, 0.68f},
    // The edge warning of an enemy about to come on screen, over the field's stars and the
    // stand-in meteor.
    {"EnemyEdgeWarning", "Enemies", 3 * 1000, 0.85f, "4"},
};

class DangerLook : public ::testing::TestWithParam<Killer> {};

TEST_P(DangerLook, AGoodShareOfWhatTheKillersDrawIsAtLeastSevenToOneInEverySight) {
  const Killer& killer = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("orbitfall-danger-test-" + std::to_string(::getpid()) + "-" + killer.name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto png = dir / "killers.png";
  const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                              std::to_string(100 + ::getpid() % 800) +
                              " -s '-screen 0 1280x1024x24' " + std::string(ORBITFALL_BINARY) +
                              " --seed 7 --scene " + killer.scene + " --screenshot " +
                              png.string() + " --at " + killer.at + " --seconds " + killer.at +
                              " --data-dir " + dir.string() + " --config-dir " + dir.string();
  int status = 0;
  std::string out = shell(command, status);
  if (status != 0 && out.find("screenshot: wrote") == std::string::npos)
    out = shell(command, status);  // a lost race for a display number
  ASSERT_EQ(status, 0) << out;

  Picture pic;
  ASSERT_TRUE(pic.load(png.string())) << "not a PNG: " << png;
  const Color background = pic.at(1, 1);
  for (const Vision& vision : kVisions) {
    const float lb = luminance(background, vision.m);
    int drawn = 0, strong = 0;
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        const Color c = pic.at(float(x), float(y));
        const float off = std::fabs(c.r - background.r) + std::fabs(c.g - background.g) +
                          std::fabs(c.b - background.b);
        if (off < 0.1f) continue;
        ++drawn;
        if (contrast(luminance(c, vision.m), lb) >= 7.0f) ++strong;
      }
    }
    ASSERT_GT(drawn, killer.drawnAtLeast) << killer.scene;
    EXPECT_GE(static_cast<float>(strong) / static_cast<float>(drawn), killer.strongShare)
        << killer.scene << " in " << vision.name << ": " << strong << " of " << drawn
        << " pixels at 7:1 or more";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Killers, DangerLook, ::testing::ValuesIn(kKillers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::test
