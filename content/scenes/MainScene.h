#pragma once
// The scene "MainScene": the player's meteor and its camera, the chunk streamer over the
// placement rules with the star field under "background", and the light. Until the game's menus
// exist the scene starts flying at once.
#include <memory>

#include "content/assets/PlayerAssets.h"
#include "shop/CharactersList.h"

namespace orb {
class Scene;
}

namespace orb::content {

inline constexpr const char* kMainScene = "MainScene";

// Loads assets/characters.json and assets/player.json (throwing AssetLoadError on a bad file),
// builds the meteor's templates and registers the scene. Needs the placement rules loaded first.
void registerMainScene(Scene& scene);

std::shared_ptr<const CharactersList> characters();
const PlayerSettings& playerSettings();

}  // namespace orb::content
