#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "tests/engine/render/RenderFixture.h"

namespace orb::test {
namespace {

const Vector2 kScreen{540, 960};

// The game's camera: above the plane, looking straight down.
Camera& topDownCamera(Scene& scene, float height = 10.0f, float fov = 60.0f) {
  GameObject& o = scene.create("Camera");
  o.transform().setPosition({0, height, 0});
  o.transform().setEulerAngles({90, 0, 0});
  Camera& c = o.add<Camera>();
  c.fieldOfView = fov;
  return c;
}

using CameraMath = RenderTest;

TEST_F(CameraMath, WorldAxesFromAbove) {
  const CameraView v = topDownCamera(scene).view(kScreen);
  struct Case {
    Vector3 world;
    int dx, dy;  // expected sign of the offset from the screen centre
  } cases[] = {
      {{0, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 0},   {{-1, 0, 0}, -1, 0},
      {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 0, -1}, {{2, 0, 3}, 1, 1},
  };
  for (const Case& c : cases) {
    const Vector3 s = v.worldToScreenPoint(c.world);
    const auto sign = [](float d) { return d > 0.5f ? 1 : (d < -0.5f ? -1 : 0); };
    EXPECT_EQ(sign(s.x - 270.0f), c.dx) << c.world.x << "," << c.world.z;
    EXPECT_EQ(sign(s.y - 480.0f), c.dy) << c.world.x << "," << c.world.z;
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);  // every point of the plane is 10 below the camera
  }
}

TEST_F(CameraMath, VerticalFieldOfViewSpansTheScreenHeight) {
  // At distance d a vertical field of view f shows 2 d tan(f/2) units from bottom to top.
  for (const float fov : {30.0f, 60.0f, 90.0f}) {
    const CameraView v = topDownCamera(scene, 10.0f, fov).view(kScreen);
    const float half = 10.0f * std::tan(fov * 0.5f * kDeg2Rad);
    EXPECT_NEAR(v.worldToScreenPoint({0, 0, half}).y, 960.0f, 0.05f) << fov;
    EXPECT_NEAR(v.worldToScreenPoint({0, 0, -half}).y, 0.0f, 0.05f) << fov;
    // Square pixels: the same distance to the right goes as far in pixels.
    EXPECT_NEAR(v.worldToScreenPoint({half, 0, 0}).x - 270.0f, 480.0f, 0.05f) << fov;
  }
}

TEST_F(CameraMath, AWiderFieldOfViewShowsMore) {
  const Vector3 point{0, 0, 7};
  struct Case {
    float fov;
    bool visible;
  } cases[] = {{30, false}, {60, false}, {75, true}, {90, true}};
  float previousY = 1e9f;
  for (const Case& c : cases) {
    const CameraView v = topDownCamera(scene, 10.0f, c.fov).view(kScreen);
    EXPECT_EQ(v.frustum.contains(point), c.visible) << c.fov;
    const float y = v.worldToScreenPoint(point).y;
    EXPECT_LT(y, previousY) << "a wider view brings the point towards the centre";
    previousY = y;
  }
}

TEST_F(CameraMath, ScreenPointToRayGoesBackThroughThePoint) {
  Camera& cam = topDownCamera(scene);
  cam.transform().setEulerAngles({70, 20, 0});  // not straight down
  const CameraView v = cam.view(kScreen);
  for (const Vector3 p : {Vector3(1, 0, 2), Vector3(-3, 1, 4), Vector3(0, -2, 6)}) {
    const Vector3 s = v.worldToScreenPoint(p);
    const Ray r = v.screenPointToRay({s.x, s.y});
    const Vector3 closest = r.at(glm::dot(p - r.origin, r.direction));
    EXPECT_LT(glm::length(closest - p), 1e-3f);
  }
}

TEST_F(CameraMath, MainIsTheActiveEnabledCameraOfLowestDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = topDownCamera(scene);
  Camera& b = topDownCamera(scene);
  a.depth = 2;
  b.depth = 1;
  EXPECT_EQ(Camera::main(), &b);
  b.enabled = false;
  EXPECT_EQ(Camera::main(), &a);
  a.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b.enabled = true;
  EXPECT_EQ(Camera::main(), &b);
}

TEST_F(CameraMath, FrustumCullingDropsWhatTheCameraCannotSee) {
  topDownCamera(scene);
  auto mesh = Meshes::uvSphere(0.5f, 8, 4);
  const auto place = [&](Vector3 p) {
    GameObject& o = scene.create("Ball");
    o.transform().setPosition(p);
    o.add<MeshRenderer>(mesh);
  };
  place({0, 0, 0});     // in the middle
  place({2, 0, 3});     // in view
  place({0, 20, 0});    // above the camera
  place({40, 0, 0});    // far off to the right
  place({0, 0, -40});   // far below the bottom edge
  place({3.6f, 0, 0});  // its edge pokes into view (half width 3.25 at fov 60 on 540 x 960)
  place({3.9f, 0, 0});  // just out
  FramePlan plan;
  plan.build(render, kScreen);
  EXPECT_EQ(plan.stats.meshesDrawn, 3);
  EXPECT_EQ(plan.stats.meshesCulled, 4);
}

}  // namespace
}  // namespace orb::test
