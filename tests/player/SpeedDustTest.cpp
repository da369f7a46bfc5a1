// The speed dust: motes fixed in the world, so they stream past the meteor at its own speed, drawn
// as streaks whose length and brightness follow it; everywhere in sight, whatever the view; and
// only worked out when a frame is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/FramePlan.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "player/CameraFollow.h"
#include "player/SpeedDust.h"
#include "tests/player/RunFixture.h"

namespace orb::test {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

class SpeedDustTest : public RunTest {
 protected:
  // The meteor flying at `speed`, a camera above it as in a run, and the dust.
  PlayerMove& flight(float speed) {
    PlayerMove& p = meteor(1.0f, speed);
    GameObject& eye = scene.create("Eye");
    view = Ref<Camera>(eye.add<Camera>());
    view->fieldOfView = 50.0f;
    auto& follow = eye.add<CameraFollow>();
    follow.target = p.gameObject().ref();
    follow.height = 44.0f;
    dust = Ref<SpeedDust>(SpeedDust::addTo(eye, p.gameObject(), look));
    steps(1);
    return p;
  }
  // Draws a frame (without GL) and gives the dust's points: head, tail end, head, ...
  const std::vector<Vector3>& draw() {
    plan.build(render, kScreen);
    return dust->gameObject().get<LineRenderer>()->positions();
  }

  RenderSystem& render = engine.addSystem<RenderSystem>();
  DustLook look;
  Ref<Camera> view;
  Ref<SpeedDust> dust;
  FramePlan plan;
};

struct Pace {
  const char* name;
  std::function<void(PlayerMove&)> start;  // what sets the speed going
  float speed;                             // moveSpeed it reaches
};

TEST_F(SpeedDustTest, StreamsPastTheMeteorAtItsSpeedWithStreaksThatFollowIt) {
  const Pace paces[] = {
      {"cruise", [](PlayerMove&) {}, 9.0f},
      {"boost", [](PlayerMove& p) { p.startRoutine(p.DarVelocidad()); }, 17.0f},
      {"frozen", [](PlayerMove& p) { p.startRoutine(p.Congelarse()); }, 0.0f},
  };
  float brightness[3] = {};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(paces[k].name);
    if (dust) {  // the last case's flight goes
      dust->gameObject().setActive(false);
      PlayerMove::flying()->gameObject().setActive(false);
    }
    PlayerMove& p = flight(9.0f);
    p.transform().setEulerAngles({0.0f, 30.0f * static_cast<float>(k), 0.0f});
    paces[k].start(p);
    play(1.25);  // a boost has ramped up by now; a freeze still holds
    ASSERT_NEAR(p.moveSpeed, paces[k].speed, 1e-3f);
    const Vector3 ahead = p.transform().forward();

    // Where the motes are, seen from the meteor, one physics step apart.
    const auto seen = [&] {
      std::vector<Vector3> heads;
      const std::vector<Vector3>& points = draw();
      for (size_t i = 0; i + 1 < points.size(); i += 2) {
        heads.push_back(points[i] - p.transform().position());
        const float expected = look.stillLength + paces[k].speed * look.streakSeconds;
        EXPECT_NEAR(glm::distance(points[i + 1], points[i] + ahead * expected), 0.0f, 1e-3f);
      }
      return heads;
    };
    const std::vector<Vector3> before = seen();
    steps(1);
    const std::vector<Vector3> after = seen();
    const Vector3 passed = ahead * paces[k].speed * engine.time.fixedDeltaTime;
    int matched = 0;
    for (const Vector3& h : after) {
      if (glm::length(h) > 10.0f) continue;  // near the meteor, well within sight
      ++matched;
      bool found = false;
      for (const Vector3& b : before)
        found = found || glm::distance(b - passed, h) < 1e-3f;
      EXPECT_TRUE(found) << "a mote at " << h.x << ", " << h.z << " did not come from " << passed.x
                         << ", " << passed.z << " further ahead";
    }
    EXPECT_GT(matched, 5);
    brightness[k] = dust->gameObject().get<LineRenderer>()->startColor.a;
  }
  EXPECT_LT(brightness[2], brightness[0]) << "still motes are dimmer than cruising ones";
  EXPECT_LT(brightness[0], brightness[1]) << "and a boost makes them brightest";
}

TEST_F(SpeedDustTest, FillsTheWholeViewHoweverWideAndTurnedAndOnlyWhenDrawn) {
  PlayerMove& p = flight(9.0f);
  play(0.5);
  EXPECT_EQ(dust->gameObject().get<LineRenderer>()->positionCount(), 0)
      << "frames that are not drawn work out no dust";
  p.transform().setPosition({1234.5f, 0.0f, -987.0f});  // far from the tile's origin
  for (auto [fov, heading] : {std::pair{50.0f, 0.0f}, {75.0f, 135.0f}}) {
    SCOPED_TRACE(fov);
    view->fieldOfView = fov;
    p.transform().setEulerAngles({0.0f, heading, 0.0f});
    play(0.5);
    const CameraView v = view->view(kScreen);
    int cells[3][3] = {};  // the screen in thirds each way
    const std::vector<Vector3>& points = draw();
    for (size_t i = 0; i < points.size(); i += 2) {
      const Vector3 at = v.worldToViewportPoint(points[i]);
      if (at.x < 0.0f || at.x >= 1.0f || at.y < 0.0f || at.y >= 1.0f) continue;
      ++cells[static_cast<int>(at.x * 3.0f)][static_cast<int>(at.y * 3.0f)];
    }
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 3; ++y)
        EXPECT_GT(cells[x][y], 0) << "no dust in screen cell " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace orb::test
