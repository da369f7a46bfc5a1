#pragma once
// The player meteor's design-time values (assets/player.json): the player object's size, the
// meteor's behaviour with its tunables and explosion, and the camera. Loading checks every field
// and throws AssetLoadError with the file, the JSON path and the problem.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "player/SpeedDust.h"

namespace orb {
class Scene;
class PlayerMove;
}  // namespace orb

namespace orb::content {

struct PlayerSettings {
  float scale = 1.0f;           // the player object's uniform scale, for the whole run
  float colliderRadius = 0.5f;  // before the scale
  // The meteor's behaviour with the file's tunables and explosion loaded onto it; the scene adds
  // a copy of it to the player object.
  std::shared_ptr<const PlayerMove> meteor;

  float cameraHeight = 40.0f;
  float cameraLookAhead = 0.25f;  // share of the screen's height the meteor sits below the centre
  float cameraTurnTime = 0.25f;   // seconds in which the view takes most of a turn
  float fieldOfView = 45.0f;
  int maxCameraViewField = 70;
  Color backgroundColor;
  // The jolt of the picture on a smash (see SmashKick).
  float kickDistance = 0.3f;
  float kickTime = 0.05f;
  float kickMax = 0.6f;

  DustLook dust;  // the dust that shows the meteor's speed
};

// `scene` resolves the explosion effect's template ("Effect/Explosion").
PlayerSettings parsePlayerSettings(const nlohmann::json& doc, const std::string& file,
                                   const Scene& scene);
PlayerSettings loadPlayerSettings(const std::string& path, const Scene& scene);

}  // namespace orb::content
