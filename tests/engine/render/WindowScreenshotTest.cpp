// End to end: the real binary draws the render demo in a window under Xvfb and writes the frame at
// 1 s as a PNG. The same scene, stepped here for the same frames, says where every object and
// particle is; the pixels there must have the object's colours and the pixels away from
// everything must be the camera's background colour.
#include <gtest/gtest.h>
#include <stb_image.h>  // reading the screenshot back

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>  // getpid

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "sandbox/RenderDemo.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/ScreenshotSupport.h"

namespace orb::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// Something drawn: a disc on the screen that the background probes keep clear of.
struct Disc {
  Vector2 center;
  float radius;
};

// Run with a GL 3.3 core context and again with ES 3.0 (what the web build gets).
class WindowScreenshot : public RenderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    sandbox::registerRenderDemo();
    scene.loadSceneNow(sandbox::kRenderDemoScene);
    frames(60);  // as the binary's fixed steps up to the screenshot at 1 s
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    view = camera->view(Vector2(kWidth, kHeight));
  }

  Vector2 screen(const Vector3& world) const {
    const Vector3 s = view.worldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Pixels per world unit at a point's distance from the camera.
  float pixelsPerUnit(const Vector3& world) const {
    const float depth = view.depthOf(world);
    return kHeight / (2.0f * depth * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad));
  }
  Vector3 positionOf(const char* name) const {
    GameObject* o = scene.find(name);
    if (!o) o = findDeep(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->transform().position() : Vector3(0.0f);
  }
  GameObject* findDeep(const char* name) const {
    for (GameObject* root : scene.roots()) {
      if (GameObject* o = root->findChild(name)) return o;
    }
    return nullptr;
  }

  Camera* camera = nullptr;
  CameraView view;
};

TEST_P(WindowScreenshot, ObjectsHaveTheirColoursAndTheRestIsBackground) {
  const bool es = std::string(GetParam()) == "es";
  int status = 0;
  const std::string xvfb = shell("command -v xvfb-run", status);
  ASSERT_EQ(status, 0) << "xvfb-run is missing: scripts/deps installs it";

  const auto dir =
      std::filesystem::temp_directory_path() /
      (std::string("orbitfall-screenshot-test-") + GetParam() + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto png = dir / "demo.png";
  // With the leak check on: Mesa's and D-Bus's own leftovers are suppressed (tests/lsan.supp).
  // Each run looks for a free display from its own starting number, so parallel test runs do
  // not race for the same one; a lost race (Xvfb failing to start) is tried once more. The ES run
  // gives no length: it must end with its picture (`timeout` fails it if it does not).
  const std::string command =
      std::string(es ? "ORBITFALL_GL=es " : "") + "ASAN_OPTIONS=detect_leaks=1 xvfb-run -a -n " +
      std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1280x1024x24' timeout 120 " +
      std::string(ORBITFALL_BINARY) + " --scene RenderDemo --screenshot " + png.string() +
      " --at 1" + (es ? "" : " --seconds 1") + " --data-dir " + dir.string() + " --config-dir " +
      dir.string();
  std::string out = shell(command, status);
  if (status != 0 && out.find("screenshot: wrote") == std::string::npos)
    out = shell(command, status);
  ASSERT_EQ(status, 0) << out;
  ASSERT_NE(out.find("screenshot: wrote"), std::string::npos) << out;
  EXPECT_NE(out.find(es ? "window: OpenGL ES" : "Core Profile"), std::string::npos) << out;

  Picture pic;
  ASSERT_TRUE(pic.load(png.string())) << "not a PNG: " << png;
  ASSERT_EQ(pic.width, kWidth);
  ASSERT_EQ(pic.height, kHeight);

  // The objects, where the scene stepped here has them.
  const Color sun = pic.at(screen(positionOf("Sun")).x, screen(positionOf("Sun")).y);
  EXPECT_GT(sun.r, 0.85f);
  EXPECT_GT(sun.g, 0.6f);
  EXPECT_LT(sun.b, sun.g - 0.2f) << "a warm yellow";
  const Vector2 planetAt = screen(positionOf("Planet"));
  const Color planet = pic.at(planetAt.x, planetAt.y);
  EXPECT_GT(planet.b, planet.g + 0.1f);
  EXPECT_GT(planet.b, planet.r + 0.3f) << "lit blue";
  const Color rock = pic.at(screen(positionOf("Rock")).x, screen(positionOf("Rock")).y);
  EXPECT_GT(rock.r, 0.25f);
  EXPECT_LT(std::max({rock.r, rock.g, rock.b}) - std::min({rock.r, rock.g, rock.b}), 0.25f)
      << "grey-brown";
  EXPECT_GE(rock.r, rock.b);
  const Color meteor = pic.at(screen(positionOf("Model")).x, screen(positionOf("Model")).y);
  EXPECT_GT(meteor.r, 0.6f);
  EXPECT_GT(meteor.r, meteor.g);
  EXPECT_GT(meteor.g, meteor.b) << "orange";

  // Everything that draws, as discs on the screen, with a margin for antialiased edges.
  std::vector<Disc> drawn;
  render.forEachMeshRenderer([&](const MeshRenderer& r) {
    const Vector4 s = r.worldSphere();
    drawn.push_back({screen(Vector3(s)), s.w * pixelsPerUnit(Vector3(s)) + 4.0f});
  });
  render.forEachParticleSystem([&](const ParticleSystem& p) {
    for (int i = 0; i < p.particleCount(); ++i) {
      const Vector3 w = p.particlePosition(i);
      drawn.push_back({screen(w), 0.5f * p.particleSize(i) * pixelsPerUnit(w) + 3.0f});
    }
  });
  const LineRenderer* orbit = findDeep("Orbit")->get<LineRenderer>();
  ASSERT_NE(orbit, nullptr);
  std::vector<Vector3> circle;
  orbit->worldPositions(circle);
  const Vector3 orbitCenter = positionOf("Solar System");
  const float orbitRadius = glm::length(circle[0] - orbitCenter);
  const auto near = [&](Vector2 pixel, float extra) {
    for (const Disc& d : drawn) {
      if (glm::length(pixel - d.center) < d.radius + extra) return true;
    }
    return false;
  };

  // The orbit circle: points on it away from the planet and from any particle are blue.
  int linePoints = 0;
  for (int deg = 0; deg < 360; deg += 15) {
    const float a = static_cast<float>(deg) * kDeg2Rad;
    const Vector3 w = orbitCenter + Vector3(std::cos(a), 0, std::sin(a)) * orbitRadius;
    const Vector2 s = screen(w);
    if (s.x < 2 || s.y < 2 || s.x > kWidth - 2 || s.y > kHeight - 2 || near(s, 0.0f)) continue;
    const Color c = pic.at(s.x, s.y);
    EXPECT_GT(c.b, 0.3f) << deg;
    EXPECT_GT(c.b, c.r + 0.1f) << deg;
    ++linePoints;
  }
  EXPECT_GE(linePoints, 8);

  // Away from everything: the background colour, exactly as cleared (to rounding).
  const Color bg = camera->backgroundColor;
  const float unit = pixelsPerUnit(orbitCenter);
  int backgroundPoints = 0;
  for (int y = 8; y < kHeight; y += 24) {
    for (int x = 8; x < kWidth; x += 24) {
      const Vector2 s(x, y);
      if (near(s, 0.0f)) continue;
      const Ray ray = view.screenPointToRay(s);
      const Vector3 onPlane = ray.at((orbitCenter.y - ray.origin.y) / ray.direction.y);
      const float fromLine = std::fabs(glm::length(onPlane - orbitCenter) - orbitRadius);
      if (fromLine * unit < 0.5f * orbit->startWidth * unit + 4.0f) continue;
      const Color c = pic.at(s.x, s.y);
      ASSERT_NEAR(c.r, bg.r, 1.5f / 255) << x << "," << y;
      ASSERT_NEAR(c.g, bg.g, 1.5f / 255) << x << "," << y;
      ASSERT_NEAR(c.b, bg.b, 1.5f / 255) << x << "," << y;
      ++backgroundPoints;
    }
  }
  EXPECT_GT(backgroundPoints, 400) << "most of the screen is empty space";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Gl, WindowScreenshot, ::testing::Values("core", "es"));

}  // namespace
}  // namespace orb::test
