#pragma once
// The player meteor's design-time values (assets/player.json): PlayerMove's tunables, the
// player object's size, the camera, and the explosion configuration. Loading checks every field
// and throws AssetLoadError with the file, the JSON path and the problem.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "player/ExplosionConfiguration.h"

namespace orb {
class Scene;
class PlayerMove;
}  // namespace orb

namespace orb::content {

struct PlayerSettings {
  float scale = 1.0f;           // the player object's uniform scale, for the whole run
  float colliderRadius = 0.5f;  // before the scale
  float moveSpeed = 9.0f;
  float rotationSpeed = 2.4f;
  float speedOfChange = 1.5f;
  float noActionRange = 0.08f;
  int modelRotationSpeed = 110;
  std::vector<Vector3> rotationDirections;
  Color congeledColor;
  float impulseVelocityAdded = 5.0f;
  float impulseTime = 1.0f;
  float velocityBoost = 8.0f;
  float transicionTime = 1.0f;
  float boostTime = 3.0f;

  float cameraHeight = 40.0f;
  float fieldOfView = 45.0f;
  int maxCameraViewField = 70;
  Color backgroundColor;

  std::shared_ptr<ExplosionConfiguration> explosion;

  // Copies the PlayerMove tunables onto `p`.
  void applyTo(PlayerMove& p) const;
};

// `scene` resolves the explosion effect's template ("Effect/Explosion").
PlayerSettings parsePlayerSettings(const nlohmann::json& doc, const std::string& file,
                                   const Scene& scene);
PlayerSettings loadPlayerSettings(const std::string& path, const Scene& scene);

}  // namespace orb::content
