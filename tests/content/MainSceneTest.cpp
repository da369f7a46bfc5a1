// The main scene's start-up: what it needs from the assets and the templates is found there, once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "content/scenes/MainScene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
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

// Scripts and tests press and read the screens' buttons, toggles and labels by object name, so no
// two of them may share one (a "Text", or a button's caption "Label", is read through its named
// parent). The shop's cards repeat their parts under a numbered card of their own.
TEST_F(MainSceneTest, EveryButtonToggleAndNamedLabelHasANameOfItsOwn) {
  const TempConfigDir settings;
  content::registerAll(scene);
  scene.loadSceneNow(content::kMainScene);
  std::map<std::string, int> seen;
  const std::function<void(const GameObject&, bool)> walk = [&](const GameObject& o, bool card) {
    const bool inCard = card || o.name().rfind("ShopItem", 0) == 0;
    const bool named =
        o.get<Selectable>() || (o.get<Text>() && o.name() != "Text" && o.name() != "Label");
    if (named && !inCard) ++seen[o.name()];
    for (const GameObject* c : o.children())
      walk(*c, inCard);
  };
  for (const GameObject* root : scene.roots())
    walk(*root, false);
  ASSERT_GT(seen.count("PlayButton"), 0u);
  for (const auto& [name, count] : seen)
    EXPECT_EQ(count, 1) << name;
}

}  // namespace
}  // namespace orb::test
