#pragma once
// The enemy meteors' design-time data. assets/enemies/spawners.json holds the run's spawner
// ("Enemy"), the menu's backdrop spawner ("MenuEnemy") and the edge warning ("EnemyWarning");
// each spawner names its kinds, one configuration asset per file, assets/enemies/<name>.json.
// Template names are resolved against content/ (EnemyTemplates). Loading checks every field and
// throws AssetLoadError naming the file, the JSON path and the problem; a kind list that is
// empty, a single kind without models and a group kind that can draw members but has no member
// models are refused here, since the spawners would otherwise stop in the middle of a run.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/EnemyConfiguration.h"
#include "engine/core/Math.h"

namespace orb {
class Enemy;
class EnemyWarning;
class MenuEnemy;
class Scene;
}  // namespace orb

namespace orb::content {

using EnemyKinds = std::vector<std::shared_ptr<const EnemyConfiguration>>;

struct EnemySettings {
  struct Run {
    EnemyKinds objConfList;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    float timeToInit = 0.0f;
  } run;
  struct Menu {
    EnemyKinds objConfList;
    Vector3 destinyPosition{0.0f};
    float minRange = 0.0f;
    float maxRange = 0.0f;
    float timeBetweenEnemies = 0.0f;
    float velocity = 0.0f;
  } menu;
  struct Warning {
    float markerSize = 0.085f;
    float topClearance = 0.0f;
    Color color{1.0f, 0.59f, 0.43f, 1.0f};
    Color insideColor{0.02f, 0.024f, 0.06f, 1.0f};
    Color markColor{1.0f, 1.0f, 1.0f, 1.0f};
  } warning;

  void applyTo(Enemy& e) const;
  void applyTo(MenuEnemy& e) const;
  void applyTo(EnemyWarning& w) const;
};

std::shared_ptr<EnemyConfiguration> parseEnemyConfiguration(const nlohmann::json& doc,
                                                            const std::string& file,
                                                            const Scene& scene);
// `doc` is spawners.json, `dir` the folder of the kinds it names.
EnemySettings parseEnemySettings(const nlohmann::json& doc, const std::string& file,
                                 const std::string& dir, const Scene& scene);

// The enemy templates, then assets/enemies/spawners.json and the kinds it names.
void registerEnemies(Scene& scene);
const EnemySettings& enemySettings();

inline constexpr const char* kEnemiesDir = "enemies";
inline constexpr const char* kEnemySpawnersFile = "spawners.json";

}  // namespace orb::content
