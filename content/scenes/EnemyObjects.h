#pragma once
// The enemy objects of "MainScene":
//   "MeteorEnemy"  the run's spawner (Enemy) aimed at the player's meteor, with the edge warning
//                  (EnemyWarning) beside it; built inactive, since the game controller wakes it
//                  at the start of a run and its creation step must run then, not in the menu;
//   "MenuEnemy"    the menu's backdrop spawner (MenuEnemy), a child of the main menu's screen,
//                  so it runs while the menu shows and stops, its meteors hidden, when a run
//                  starts. The UI draws over the 3D scene, so the meteors pass behind the
//                  buttons and never cover them.
// Both at the world origin, unrotated and unscaled, as the spawners expect; their values come
// from assets/enemies/spawners.json.
namespace orb {
class Camera;
class GameObject;
class PlayerMove;
class Scene;
}  // namespace orb

namespace orb::content {

GameObject& buildMeteorEnemy(Scene& s, PlayerMove& player, Camera& camera);
GameObject& buildMenuEnemy(Scene& s, GameObject& menu);

}  // namespace orb::content
