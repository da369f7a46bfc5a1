/*
 * Reads the game controller's settings from JSON, checking each value, and returns them by value
 * without keeping a copy.
 */
#include "content/assets/GameAssets.h"

#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"

namespace orb::content {

GameSettings parseGameSettings(const nlohmann::json& doc, const std::string& file) {
  if (!doc.is_object()) throw AssetLoadError(file + ": must be a JSON object");
  AssetFields f(doc, file, "");
  GameSettings g;
  g.timeAfterLose = f.number("timeAfterLose", 0.0f, 60.0f);
  const nlohmann::json& colors = f.array("bgColors");
  // Levels pick their colour by the level number modulo the list's size, which needs a size above
  // zero.
  if (colors.empty()) f.fail("bgColors", "must hold at least one colour");
  for (size_t i = 0; i < colors.size(); ++i)
    g.bgColors.push_back(parseColor(colors[i], file, elementPath("bgColors", i)));
  f.finish();
  return g;
}

GameSettings loadGameSettings(const std::string& path) {
  return parseGameSettings(readJsonFile(path), path);
}

}  // namespace orb::content
