#pragma once
// The scene "MainScene": the game controller ("GameControl") and its screens (content/screens/),
// the player's meteor and the HUD under "PlayerElements", its camera, the chunk streamer over the
// placement rules with the star field under "background", the enemies' object ("MeteorEnemy"),
// the sound control and the light. It opens in the main menu; a reload after a restart, an extra
// life or a level pass goes straight into a run (the controller's statics decide).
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
// The builder itself, for scenes that add to it (the screen tours of the sandbox).
void buildMainScene(Scene& s);

std::shared_ptr<const CharactersList> characters();
const PlayerSettings& playerSettings();

}  // namespace orb::content
