#include "sandbox/EnemyDemo.h"

#include "content/art/Starfield.h"
#include "content/assets/EnemyAssets.h"
#include "content/scenes/MainScene.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyWarning.h"
#include "enemies/MenuEnemy.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/Scene.h"
#include "player/CameraFollow.h"
#include "player/PlayerMove.h"
#include "sandbox/StreamingDemo.h"

namespace orb::sandbox {

namespace {

// Serves both scenes, looking straight down from the given height. Only the run adds a
// CameraFollow to the object returned, so nothing here makes the menu's camera move.
GameObject& camera(Scene& s, float height) {
  const content::PlayerSettings& player = content::playerSettings();
  GameObject& eye = s.create("Main Camera");
  eye.transform().setPosition({0, height, 0});
  eye.transform().setRotation(euler(90, 0, 0));
  auto& cam = eye.add<Camera>();
  cam.fieldOfView = player.fieldOfView;
  cam.backgroundColor = player.backgroundColor;
  cam.farClipPlane = 400.0f;
  content::buildStarfield(s, eye);
  GameObject& light = s.create("Directional Light");
  light.transform().setEulerAngles({60.0f, -30.0f, 0.0f});
  light.add<Light>();
  return eye;
}

// A plain rock standing in for the player's meteor: its PlayerMove is there to be read by the
// spawner (position, heading), switched off so it neither sets itself up nor steers.
GameObject& standIn(Scene& s) {
  GameObject& player = s.create("Player");
  player.transform().setLocalScale(content::playerSettings().scale);
  player.add<MeshRenderer>(Meshes::icosphere(0.5f, 2),
                           Material::emissive({1.0f, 0.6f, 0.25f, 1}, {0.5f, 0.22f, 0.05f, 1}));
  player.add<PlayerMove>().enabled = false;
  // With PlayerMove disabled, the motion has to come from here, at the speed set for the player's
  // own meteor.
  auto& flight = player.add<DemoFlight>();
  flight.speed = content::playerSettings().meteor->moveSpeed;
  flight.turnDegrees = 35.0f;
  flight.turnPeriod = 14.0f;
  return player;
}

void buildRun(Scene& s) {
  const content::EnemySettings& settings = content::enemySettings();
  GameObject& player = standIn(s);
  GameObject& eye = camera(s, content::playerSettings().cameraHeight);
  auto& follow = eye.add<CameraFollow>();
  follow.target = player.ref();
  follow.height = content::playerSettings().cameraHeight;

  GameObject& spawner = s.create("MeteorEnemy");
  // Stays inactive until both components have their settings and references, so that neither goes
  // live half filled in.
  spawner.setActive(false);
  auto& enemy = spawner.add<Enemy>();
  settings.applyTo(enemy);
  enemy.playerScript = Ref<PlayerMove>(player.get<PlayerMove>());
  auto& warning = spawner.add<EnemyWarning>();
  settings.applyTo(warning);
  // The warning refers to the spawner beside it and to the same player, so the two agree on one
  // target.
  warning.spawner = Ref<Enemy>(&enemy);
  warning.playerScript = enemy.playerScript;
  spawner.setActive(true);
}

void buildMenu(Scene& s) {
  camera(s, content::playerSettings().cameraHeight);
  GameObject& spawner = s.create("MenuEnemy");
  spawner.setActive(false);
  content::enemySettings().applyTo(spawner.add<MenuEnemy>());
  spawner.setActive(true);
}

}  // namespace

void registerEnemyDemo() {
  Scene::registerBuilder(kEnemyDemoScene, buildRun);
  Scene::registerBuilder(kEnemyMenuDemoScene, buildMenu);
}

}  // namespace orb::sandbox
