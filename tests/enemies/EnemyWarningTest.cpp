/*
 * Checks the marker that points at an enemy coming from beyond the screen, first its geometry and
 * then when it is drawn. The geometry test calls the placement function directly with a camera
 * view, positions and velocities, so no spawner is involved. The visibility test runs a real
 * spawner and asks the render system for its overlays after each change of state. Both use a
 * camera looking straight down, which puts world +z at the top of the screen and +x at the right.
 */
#include <gtest/gtest.h>

#include <optional>

#include "enemies/EnemiesFixture.h"
#include "enemies/EnemyWarning.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderSystem.h"

namespace orb::test {
namespace {

const Vector2 kScreen{540.0f, 960.0f};

class EnemyWarnings : public EnemiesTest {
 protected:
  EnemyWarnings() {
    engine.addSystem<RenderSystem>();
    GameObject& eye = scene.create("Camera");
    eye.transform().setPosition({0, 44, 0});
    eye.transform().setRotation(euler(90, 0, 0));
    camera = &eye.add<Camera>();
    camera->fieldOfView = 50.0f;
  }
  size_t overlayQuads() {
    OverlayDrawList list;
    RenderSystem::current()->buildOverlays(list, kScreen);
    // Counts indices, not quads, so the tests compare it with zero and nothing finer.
    return list.indices().size();
  }
  Camera* camera;
};

TEST_F(EnemyWarnings, TheMarkerSitsOnTheEdgeTowardsAnIncomingEnemyOffTheScreen) {
  struct Case {
    const char* what;
    Vector3 enemy, velocity;
    std::optional<Vector2> tip, direction;
    float topInset = 0.0f;
  };
  constexpr float kInset = 20.0f;
  // Screen y grows upwards, so "ahead" lands near 960. For "below left" the diagonal from the
  // centre (270, 480) meets the inset left edge after 250 across, and so 250 down: the tip is (20,
  // 230).
  const Case cases[] = {
      {"on screen", {0, 0, 10}, {0, 0, -5}, {}, {}},
      {"ahead, closing in", {0, 0, 60}, {0, 0, -5}, Vector2(270, 960 - kInset), Vector2(0, 1)},
      {"ahead, under the HUD's band",
       {0, 0, 60},
       {0, 0, -5},
       Vector2(270, 960 - kInset - 100),
       Vector2(0, 1),
       100.0f},
      {"below, the HUD's band changes nothing",
       {0, 0, -60},
       {0, 0, 5},
       Vector2(270, kInset),
       Vector2(0, -1),
       100.0f},
      {"ahead, moving away", {0, 0, 60}, {0, 0, 5}, {}, {}},
      {"passing across, not closing", {0, 0, 60}, {5, 0, 0}, {}, {}},
      {"right, closing in", {60, 0, 0}, {-9, 0, 1}, Vector2(540 - kInset, 480), Vector2(1, 0)},
      {"below left",
       {-100, 0, -100},
       {1, 0, 1},
       Vector2(kInset, 480 - (270 - kInset)),
       Vector2(-0.7071068f, -0.7071068f)},
  };
  const CameraView view = camera->view(kScreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p =
        EnemyWarning::place(view, c.enemy, c.velocity, Vector3(0.0f), kInset, c.topInset);
    ASSERT_EQ(p.has_value(), c.tip.has_value());
    if (!p) continue;
    EXPECT_NEAR(glm::length(p->direction - *c.direction), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(p->tip - *c.tip), 0.0f, 0.5f);
  }
}

TEST_F(EnemyWarnings, ShownOnlyWhileTheRunsEnemyCanKill) {
  PlayerMove& p = player();
  // No delay brings the enemy out at once. Its aim point lies 10 ahead of the player, so a range
  // of 40 spawns it at least 30 away from the player.
  Enemy& e = runSpawner(p, singleKind(4.0f, 5.0f), 40.0f, 0.0f);
  auto& w = e.gameObject().add<EnemyWarning>();
  w.spawner = Ref<Enemy>(&e);
  w.playerScript = Ref<PlayerMove>(&p);
  EXPECT_EQ(overlayQuads(), 0u) << "nothing out yet";
  firstEnemy(e);
  EXPECT_GT(overlayQuads(), 0u);

  // From here one condition at a time is switched off and restored, so each empty overlay has a
  // single cause.
  p.alive = false;
  EXPECT_EQ(overlayQuads(), 0u) << "after the meteor's death";
  p.alive = true;
  e.gameObject().setActive(false);  // as in the menu
  EXPECT_EQ(overlayQuads(), 0u) << "with the spawner off";
  e.gameObject().setActive(true);
  EXPECT_GT(overlayQuads(), 0u);
  e.currentEnemy()->setTag("Untagged");  // as its break-up does
  EXPECT_EQ(overlayQuads(), 0u) << "once it no longer kills";

  scene.destroy(w);
  frames(1);
  EXPECT_EQ(overlayQuads(), 0u) << "the overlay goes with the marker";
}

}  // namespace
}  // namespace orb::test
