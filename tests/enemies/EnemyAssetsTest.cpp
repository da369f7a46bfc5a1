/*
 * Reads the enemy kinds and spawner settings from the asset folder and checks both that they load
 * and that broken variants are turned away with a message naming the place. The fixture registers
 * the enemy templates first, because a kind names its models by template and the loader looks
 * those names up in the scene. The refusal tests start from a file that loads, damage one thing in
 * the JSON in memory and compare the loader's message, so the files on disk stay as they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/assets/AssetFields.h"
#include "content/assets/EnemyAssets.h"
#include "content/templates/EnemyTemplates.h"
#include "enemies/EnemiesFixture.h"

namespace orb::test {
namespace {

using nlohmann::json;

const std::string kDir = std::string(ORBITFALL_ASSET_DIR) + "/enemies";

class EnemyAssets : public EnemiesTest {
 protected:
  EnemyAssets() { content::registerEnemyTemplates(scene); }

  static json kind(const std::string& name) {
    return content::readJsonFile(kDir + "/" + name + ".json");
  }
  // The loader's message for a document, or "" when it loads.
  std::string kindError(const json& doc) {
    // Catches the loader's own error type alone; any other exception escapes and fails the test
    // instead of passing as a refusal.
    try {
      content::parseEnemyConfiguration(doc, "Kind.json", scene);
    } catch (const content::AssetLoadError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(EnemyAssets, ShippedKindsLoadAndPlayDifferently) {
  const json doc = content::readJsonFile(kDir + "/" + content::kEnemySpawnersFile);
  const content::EnemySettings s =
      content::parseEnemySettings(doc, content::kEnemySpawnersFile, kDir, scene);
  ASSERT_GE(s.run.objConfList.size(), 4u);
  EXPECT_FALSE(s.menu.objConfList.empty());
  int singles = 0, groups = 0;
  // Equal pairs collapse in the set, so two kinds with the same speed and the same size make it
  // smaller than the list of kinds.
  std::set<std::pair<float, float>> paces;  // speed and size
  for (const auto& k : s.run.objConfList) {
    (k->multipleObjects ? groups : singles) += 1;
    paces.insert({k->movePower, k->maxScale});
  }
  EXPECT_GE(singles, 2);
  EXPECT_GE(groups, 2);
  EXPECT_EQ(paces.size(), s.run.objConfList.size()) << "two kinds alike";
  // The first enemy of a run must leave its spawn off the screen.
  EXPECT_GT(s.run.minRange, 20.0f);
}

TEST_F(EnemyAssets, DesignErrorsAreRefusedWithTheirPlace) {
  struct Case {
    const char* base;
    const char* key;
    json value;
    const char* message;
  };
  const Case cases[] = {
      {"Boulder", "models", json::array(), "Kind.json: models: must not be empty"},
      {"Ring", "objectsModels", json::array(), "Kind.json: objectsModels: must not be empty"},
      {"Ring", "multipleObjectsParent", nullptr, "multipleObjectsParent: a group kind needs"},
      {"Ring", "multipleObjectsParent", "EnemyBoulder", "multipleObjectsParent: template "},
      {"Boulder", "models", json::array({"EnemyGroup"}),
       "models[0]: template \"EnemyGroup\" is not"},
      {"Boulder", "models", json::array({"Nothing"}), "models[0]: no template named"},
      {"Ring", "maxNumOfObjects", 2, "maxNumOfObjects: must be >= minNumOfObjects"},
      {"Boulder", "minScale", 0.05, "minScale: must be >= 0.1"},
      {"Boulder", "timeOfLife", 0, "timeOfLife: must be > 0"},
      {"Boulder", "rotationVelocity", 1.5, "rotationVelocity: must be a whole number"},
      {"Boulder", "movePowr", 3, "movePowr: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    json doc = kind(c.base);
    // Overwrites the key or adds it. The misspelt "movePowr" is therefore an extra field beside an
    // intact movePower, and the refusal can only be about the unknown name.
    doc[c.key] = c.value;
    EXPECT_NE(kindError(doc).find(c.message), std::string::npos) << kindError(doc);
  }
  // A group whose count can only be 0 or less needs no member models.
  json empty = kind("Ring");
  empty["objectsModels"] = json::array();
  // The upper bound is exclusive: -2 and 1 allow -2, -1 or 0 members, so the empty model list is
  // never drawn from.
  empty["minNumOfObjects"] = -2;
  empty["maxNumOfObjects"] = 1;
  EXPECT_EQ(kindError(empty), "");
}

TEST_F(EnemyAssets, ASpawnerWithoutKindsIsRefused) {
  for (const char* spawner : {"Enemy", "MenuEnemy"}) {
    json doc = content::readJsonFile(kDir + "/" + content::kEnemySpawnersFile);
    doc[spawner]["objConfList"] = json::array();
    try {
      content::parseEnemySettings(doc, "spawners.json", kDir, scene);
      // Reached only if the loader did not throw.
      ADD_FAILURE() << spawner << " loaded";
    } catch (const content::AssetLoadError& e) {
      EXPECT_EQ(std::string(e.what()), "spawners.json: " + std::string(spawner) +
                                           ".objConfList: must name at least one enemy kind");
    }
  }
}

TEST_F(EnemyAssets, ShippedModelsKillAndGroupRootsCarryABody) {
  for (const std::string& name : content::enemyTemplateNames()) {
    SCOPED_TRACE(name);
    const GameObject* t = scene.findTemplate(name);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->get<Rigidbody>());
    EXPECT_TRUE(t->get<Rigidbody>()->isKinematic());
    // The childless templates are group roots, which need a body but neither the killing tag nor a
    // collider; the checks below are for the models that hit the player.
    if (t->childCount() == 0) continue;  // a group's root
    EXPECT_EQ(t->tag(), "MeteorEnemy");
    EXPECT_TRUE(t->get<Collider>());
  }
}

}  // namespace
}  // namespace orb::test
