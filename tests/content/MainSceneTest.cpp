// The main scene's start-up: what it needs from the assets and the templates is found there, once.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "content/scenes/MainScene.h"
#include "player/PlayerMove.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

using MainSceneTest = EngineTest;

// Without the bodies' templates registered first, the scene cannot copy its solar systems: start-up
// stops naming the template and the file that makes it, instead of a build that meets a null.
TEST_F(MainSceneTest, AMissingTemplateStopsStartUpNamingIt) {
  try {
    content::registerMainScene(scene);
    FAIL() << "registered without the bodies' templates";
  } catch (const content::AssetLoadError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "bodies/templates.json: (root): no template named \"SolarSystem\""),
              std::string::npos)
        << e.what();
  }
}

// The scene's meteor carries every tunable of the shipped player.json (at the default steering
// sensitivity), its explosion and the size of the player object.
TEST_F(MainSceneTest, TheMeteorFliesWithTheFilesTunables) {
  const TempConfigDir settings;
  const nlohmann::json doc = content::readJsonFile(ORBITFALL_ASSET_DIR "/player.json");
  const nlohmann::json& file = doc.at("player");
  content::registerAll(scene);
  scene.loadSceneNow(content::kMainScene);
  const GameObject* player = scene.find("Player");
  ASSERT_NE(player, nullptr);
  const PlayerMove* meteor = player->get<PlayerMove>();
  ASSERT_NE(meteor, nullptr);

  const struct {
    const char* key;
    float PlayerMove::*field;
  } numbers[] = {
      {"moveSpeed", &PlayerMove::moveSpeed},
      {"rotationSpeed", &PlayerMove::rotationSpeed},
      {"speedOfChange", &PlayerMove::speedOfChange},
      {"noActionRange", &PlayerMove::noActionRange},
      {"impulseVelocityAdded", &PlayerMove::impulseVelocityAdded},
      {"impulseTime", &PlayerMove::impulseTime},
      {"velocityBoost", &PlayerMove::velocityBoost},
      {"transicionTime", &PlayerMove::transicionTime},
      {"boostTime", &PlayerMove::boostTime},
  };
  for (const auto& n : numbers)
    EXPECT_FLOAT_EQ(meteor->*n.field, file.at(n.key).get<float>()) << n.key;
  EXPECT_EQ(meteor->modelRotationSpeed, file.at("modelRotationSpeed").get<int>());
  ASSERT_EQ(meteor->rotationDirections.size(), file.at("rotationDirections").size());
  EXPECT_FLOAT_EQ(meteor->rotationDirections[1].z, file["rotationDirections"][1][2].get<float>());
  EXPECT_EQ(meteor->congeledColor, content::parseColor(file.at("congeledColor"), "", ""));
  ASSERT_TRUE(meteor->expConf);
  EXPECT_EQ(meteor->expConf->colors.size(), doc.at("explosion").at("colors").size());
  EXPECT_FLOAT_EQ(player->transform().localScale().x, file.at("scale").get<float>());
}

}  // namespace
}  // namespace orb::test
