#pragma once
// The enemy meteors' models, registered as templates that the enemy kinds
// (assets/enemies/*.json) name: dark basalt rocks with red-hot cracks glowing through, a red glow,
// the beating spiked danger mark of everything that kills on contact round them and a short
// crimson trail, so they read as hostile next to the grey asteroids and the player's own orange
// meteor.
//   "EnemyBoulder"    a big cratered rock, slow and heavy-looking;
//   "EnemyDart"       a small spiky rock with a white-hot core and a longer, brighter trail;
//   "EnemyShardA/B/C" middling rocks for groups;
//   "EnemyGroup"      a group's root: a kinematic rigid body and nothing else.
// Every rock is tagged "MeteorEnemy" and carries a kinematic rigid body and a sphere collider.
#include <string>
#include <vector>

namespace orb {
class Scene;
}

namespace orb::content {

void registerEnemyTemplates(Scene& scene);
std::vector<std::string> enemyTemplateNames();

}  // namespace orb::content
