#pragma once
// The game controller's design-time values (assets/game.json): the wait after a loss or a
// teleporter and the background colour of each level. Loading checks every field and throws
// AssetLoadError with the file, the JSON path and the problem.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace orb::content {

struct GameSettings {
  float timeAfterLose = 2.0f;   // seconds of scaled time
  std::vector<Color> bgColors;  // at least one; level n shows bgColors[n mod size]
};

GameSettings parseGameSettings(const nlohmann::json& doc, const std::string& file);
GameSettings loadGameSettings(const std::string& path);

}  // namespace orb::content
