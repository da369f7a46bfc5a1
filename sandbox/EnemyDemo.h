#pragma once
// Scenes for looking at the enemy meteors on their own:
//   "Enemies"       the run's waves against a stand-in meteor that flies and weaves as a player
//                   would, with the edge warning; orbitfall --scene Enemies
//   "Enemies:Menu"  the main menu's backdrop meteors, without the menu;
// and a gallery scene per enemy model ("Gallery:EnemyBoulder", ...), registered with the bodies'.
namespace orb::sandbox {

inline constexpr const char* kEnemyDemoScene = "Enemies";
inline constexpr const char* kEnemyMenuDemoScene = "Enemies:Menu";

void registerEnemyDemo();

}  // namespace orb::sandbox
