/*
 * Builds the two enemy spawner objects. Both take their values from the same enemySettings(), and
 * each is returned for the scene builder to use.
 */
#include "content/scenes/EnemyObjects.h"

#include "content/assets/EnemyAssets.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyWarning.h"
#include "enemies/MenuEnemy.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "player/PlayerMove.h"

namespace orb::content {

GameObject& buildMeteorEnemy(Scene& s, PlayerMove& player, Camera& camera) {
  const EnemySettings& settings = enemySettings();
  GameObject& o = s.create("MeteorEnemy");
  // Switched off before any component is added, so none of them wakes while its references are
  // still unset.
  o.setActive(false);
  auto& enemy = o.add<Enemy>();
  settings.applyTo(enemy);
  enemy.playerScript = Ref<PlayerMove>(&player);
  auto& warning = o.add<EnemyWarning>();
  settings.applyTo(warning);
  warning.spawner = Ref<Enemy>(&enemy);
  warning.playerScript = enemy.playerScript;
  warning.gameCamera = Ref<Camera>(&camera);
  return o;
}

GameObject& buildMenuEnemy(Scene& s, GameObject& menu) {
  GameObject& o = s.create("MenuEnemy", menu);
  // Set in world space, so the menu's own position does not shift the spawner.
  o.transform().setPosition(Vector3(0.0f));
  enemySettings().applyTo(o.add<MenuEnemy>());
  return o;
}

}  // namespace orb::content
