#pragma once
// Stand-ins for the templates the placement rules name, until the bodies bring their own: a root
// named after the body with one child "Model" drawn as a plain coloured shape. Registered only
// under names that are still free, so a real template registered earlier always wins.
namespace orb {
class Scene;
}

namespace orb::content {

inline constexpr const char* kMarkerTemplateNames[] = {
    "Star",       "SolarSystem", "Satellites", "Astronaut", "AsteroidField", "Coin",
    "SpeedBoost", "Ice",         "Bomb",       "BlackHole", "Teleporter",
};

void registerMarkerTemplates(Scene& scene);

}  // namespace orb::content
