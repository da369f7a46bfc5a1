// Every body the field can place and every enemy rock, as shipped: each of their tagged parts is
// shaped the way the meteor's rule for that tag expects, so no contact in a run is ever ignored.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/assets/BodyAssets.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "player/PlayerMove.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

void collectTagged(GameObject& o, std::vector<Ref<GameObject>>& out) {
  if (!o.compareTag("Untagged")) out.push_back(o.ref());
  for (GameObject* c : o.children())
    collectTagged(*c, out);
}

TEST(ShippedContacts, EveryTaggedPartOfTheShippedBodiesFitsItsRule) {
  const StraightIntoRun run;
  const WithoutEnemies calm;
  Engine engine;
  content::installSystems(engine, false);
  content::registerAll(engine.scene);
  engine.scene.loadSceneNow(content::kMainScene);
  engine.runFrame(1.0f / 60.0f);
  PlayerMove& meteor = *PlayerMove::flying();

  std::vector<std::string> names = content::bodyTemplateNames();
  for (const char* rock :
       {"EnemyBoulder", "EnemyDart", "EnemyShardA", "EnemyShardB", "EnemyShardC"}) {
    names.emplace_back(rock);
  }
  std::vector<Ref<GameObject>> copies;
  float x = 2000.0f;
  for (const std::string& name : names) {
    const GameObject* original = engine.scene.findTemplate(name);
    ASSERT_NE(original, nullptr) << name;
    copies.push_back(engine.scene.instantiate(*original, {x += 200.0f, 0, 0}, Quaternion()).ref());
  }
  engine.runFrame(1.0f / 60.0f);  // the bodies build themselves

  std::vector<Ref<GameObject>> tagged;
  for (const Ref<GameObject>& copy : copies)
    collectTagged(*copy, tagged);
  std::set<std::string> tags;
  Log::clear();
  for (const Ref<GameObject>& part : tagged) {
    if (!part) continue;  // taken away by an earlier smash of its body
    tags.insert(part->tag());
    meteor.OnContact(*part);
  }
  for (const std::string& line : Log::lines()) {
    if (line.find("ignored") != std::string::npos) ADD_FAILURE() << line;
  }
  const std::set<std::string> table = {
      "CompletePlanet", "Asteroid", "Satellite", "Astronaut", "MeteorEnemy", "SpeedBoost",
      "Coin",           "Bomb",     "Ice",       "BlackHole", "Teleporter"};
  for (const std::string& tag : table)
    EXPECT_TRUE(tags.count(tag)) << "no shipped part is tagged " << tag;
  for (const std::string& tag : tags)
    EXPECT_TRUE(table.count(tag)) << "a shipped part carries the unknown tag " << tag;
}

}  // namespace
}  // namespace orb::test
