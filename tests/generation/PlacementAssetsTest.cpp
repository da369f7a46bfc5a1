#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/PlacementAssets.h"
#include "content/templates/MarkerTemplates.h"
#include "generation/GenerationFixture.h"

namespace orb::test {
namespace {

using content::AssetLoadError;
using nlohmann::json;

// Valid as it stands, and copied before each change. Whole numbers such as minRadius 8 are
// accepted for float fields, and the scalable rule meets its extra condition: maxScoreToAppear 100
// + offsetScoreForScale 50 is above 0.
const json kRule = {
    {"nombre", "Coins"},
    {"minScoreToAppear", 0},
    {"maxScoreToAppear", 100},
    {"appearInfinitely", false},
    {"generationMode", "PDS"},
    {"typeOfStelarObject", "SingleAstroObject"},
    {"objectParent", "Body"},
    {"radius", 12.5},
    {"minRadius", 8},
    {"rejectionSamples", 30},
    {"radiusIncremment", 0},
    {"radiusDecremment", 0.5},
    {"scalable", true},
    {"initialScale", 1.5},
    {"offsetScoreForScale", 50},
    {"minScale", 0.5},
};

class PlacementAssets : public GenerationTest {
 protected:
  // Returns the message of the load error, or "(loaded)" if parsing succeeds. Other exception
  // types are not caught and fail the test.
  std::string errorOf(const json& doc) {
    try {
      content::parseObjectPlacingList(doc, "assets/placement.json", scene);
    } catch (const AssetLoadError& e) {
      return e.what();
    }
    return "(loaded)";
  }
  // Builds a list of two rules and changes only the second, so a correct message has to name index
  // 1 and not merely the first rule.
  static json withRule(const std::string& key, const json& value) {
    json rule = kRule;
    // A discarded value means "remove the key". Null could not serve for this, as it would stay in
    // the document as a value.
    if (value.is_discarded()) {
      rule.erase(key);
    } else {
      rule[key] = value;
    }
    return json{{"objectsSettings", json::array({kRule, rule})}};
  }
};

TEST_F(PlacementAssets, ReadsEveryFieldOfARule) {
  json doc = {{"autoUpdate", true}, {"objectsSettings", json::array({kRule})}};
  doc["objectsSettings"][0]["typeOfStelarObject"] = 2;  // numbers work as well as names
  const auto list = content::parseObjectPlacingList(doc, "p.json", scene);
  ASSERT_EQ(list->objectsSettings.size(), 1u);
  const ObjectData& r = list->objectsSettings[0];
  // Documents from withRule leave autoUpdate out and can still load, so the field is optional.
  EXPECT_TRUE(list->autoUpdate);
  EXPECT_EQ(r.nombre, "Coins");
  EXPECT_EQ(r.maxScoreToAppear, 100);
  // Numbers count from 0 in the order Planet, SolarSystem, Asteroids, SingleAstroObject, so 2 is
  // Asteroids.
  EXPECT_EQ(r.typeOfStelarObject, ObjectData::TypeOfStelarObject::Asteroids);
  EXPECT_EQ(r.objectParent, bodyTemplate);
  EXPECT_EQ(r.radius, 12.5f);
  EXPECT_EQ(r.minRadius, 8.0f);
  EXPECT_EQ(r.rejectionSamples, 30);
  EXPECT_EQ(r.radiusDecremment, 0.5f);
  EXPECT_TRUE(r.scalable);
  EXPECT_EQ(r.initialScale, 1.5f);
  EXPECT_EQ(r.offsetScoreForScale, 50.0f);
  EXPECT_EQ(r.minScale, 0.5f);
}

TEST_F(PlacementAssets, EveryBadFieldStopsLoadingWithFilePathAndProblem) {
  const json missing = json::value_t::discarded;
  const std::string at = "assets/placement.json: objectsSettings[1].";
  // Some rows depend on more than one value. With offsetScoreForScale -100 the sum is 100 - 100 =
  // 0, which is not above 0. 3000000000 does not fit a 32-bit int and must be refused rather than
  // wrapped. The "radious" row keeps the correct radius, so the stray key alone is the error. The
  // document with "rules" has both an unknown and a missing field, and the missing one is
  // reported.
  const struct {
    json doc;
    std::string message;
  } cases[] = {
      {withRule("radius", 0), at + "radius: must be > 0"},
      {withRule("minRadius", -2), at + "minRadius: must be > 0"},
      {withRule("radius", "7"), at + "radius: must be a number"},
      {withRule("objectParent", "Moon"), at + "objectParent: no template named \"Moon\""},
      {withRule("typeOfStelarObject", 4), at + "typeOfStelarObject: value 4 out of range 0..3"},
      {withRule("typeOfStelarObject", "Comet"),
       at + "typeOfStelarObject: unknown value \"Comet\" (one of Planet, SolarSystem, Asteroids, "
            "SingleAstroObject)"},
      {withRule("generationMode", 1), at + "generationMode: value 1 out of range 0..0"},
      {withRule("rejectionSamples", 0), at + "rejectionSamples: must be >= 1"},
      {withRule("rejectionSamples", 2.5), at + "rejectionSamples: must be a whole number"},
      {withRule("minScoreToAppear", 3000000000LL), at + "minScoreToAppear: must be <= 2147483647"},
      {withRule("radiusDecremment", -1), at + "radiusDecremment: must be >= 0"},
      {withRule("initialScale", 0), at + "initialScale: must be > 0"},
      {withRule("minScale", 0), at + "minScale: must be > 0"},
      {withRule("offsetScoreForScale", -100),
       at + "offsetScoreForScale: maxScoreToAppear + offsetScoreForScale must be > 0 for a "
            "scalable rule"},
      {withRule("scalable", 1), at + "scalable: must be true or false"},
      {withRule("nombre", missing), at + "nombre: missing"},
      {withRule("radious", 3), at + "radious: unknown field"},
      {json{{"objectsSettings", json::array({kRule, 5})}},
       "assets/placement.json: objectsSettings[1]: must be an object"},
      {json{{"objectsSettings", kRule}},
       "assets/placement.json: objectsSettings: must be an array"},
      {json{{"rules", json::array()}}, "assets/placement.json: objectsSettings: missing"},
      {json::array(), "assets/placement.json: (root): must be an object"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(c.doc), c.message);

  // A rule that is not scalable may have any offset.
  EXPECT_EQ(errorOf([] {
              json d = withRule("offsetScoreForScale", -100);
              // Index 1 is the rule that withRule changed; its sum is still 0, so only the cleared
              // flag lets it load.
              d["objectsSettings"][1]["scalable"] = false;
              return d;
            }()),
            "(loaded)");
}

TEST_F(PlacementAssets, UnreadableFilesAreErrorsToo) {
  const std::string dir = ::testing::TempDir();
  EXPECT_THROW(content::loadObjectPlacingList(dir + "/no-such-file.json", scene), AssetLoadError);
  const std::string bad = dir + "/orbitfall-bad-placement.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(bad) << "{ \"objectsSettings\": [ ";
  try {
    content::loadObjectPlacingList(bad, scene);
    // Without this, a loader that accepted the broken file would let the test pass unnoticed.
    ADD_FAILURE() << "loaded";
  } catch (const AssetLoadError& e) {
    // rfind with position 0 is a prefix test. What follows the prefix is left open, since the
    // parser's own wording may vary.
    EXPECT_EQ(std::string(e.what()).rfind(bad + ": (root): not valid JSON", 0), 0u) << e.what();
  }
}

TEST_F(PlacementAssets, ShippedFilesLoadOverTheGamesTemplates) {
  // Registration has to come before the rules are read, since their parents are expected to be
  // templates.
  content::registerAll(scene);  // every template the game registers, stand-ins for the rest
  const auto list = content::placementRules();
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->objectsSettings.empty());
  EXPECT_EQ(list->objectsSettings[0].nombre, "Star");
  for (const ObjectData& r : list->objectsSettings) {
    EXPECT_TRUE(r.objectParent) << r.nombre;
    EXPECT_TRUE(r.objectParent->isTemplate()) << r.nombre;
  }
  EXPECT_GT(content::streamingSettings().chunkSize, 0);
  EXPECT_GT(content::streamingSettings().maxViewDst, 0.0f);
}

TEST_F(PlacementAssets, StandInsNeverReplaceARealTemplate) {
  GameObject& real = scene.createTemplate("RealCoin");
  scene.registerTemplate("Coin", real);
  content::registerMarkerTemplates(scene);
  EXPECT_EQ(scene.findTemplate("Coin"), &real);
  EXPECT_NE(scene.findTemplate("SolarSystem"), nullptr);
}

TEST_F(PlacementAssets, StreamingSettingsAreCheckedToo) {
  const json good = {
      {"chunkSize", 80},
      {"maxViewDst", 120},
      {"seamBlend", 20},
      {"demo", {{"speed", 12}, {"turnDegrees", 40}, {"turnPeriod", 20}, {"scorePerSecond", 4}}}};
  EXPECT_EQ(content::parseStreamingSettings(good, "s.json").chunkSize, 80);
  // Hides the fixture's errorOf, which parses placement lists; this one parses streaming settings.
  auto errorOf = [](json doc) {
    try {
      content::parseStreamingSettings(doc, "s.json");
    } catch (const AssetLoadError& e) {
      return std::string(e.what());
    }
    return std::string("(loaded)");
  };
  json d = good;
  // A chunk size of 0 would also put maxViewDst and seamBlend over their limits, which scale with
  // it, yet the chunk size itself is what gets reported.
  d["chunkSize"] = 0;
  EXPECT_EQ(errorOf(d), "s.json: chunkSize: must be >= 1");
  d = good;
  // The limit follows the chunk size: 8.5 * 80 = 680, so 2000 is too far while the 120 in good is
  // fine.
  d["maxViewDst"] = 2000;
  EXPECT_EQ(errorOf(d), "s.json: maxViewDst: must be at most 8.5 chunk sizes");
  d = good;
  d["seamBlend"] = 81;  // softening over more than a chunk would reach past the next border
  EXPECT_EQ(errorOf(d), "s.json: seamBlend: must be <= 80");
  d = good;
  // Nested fields are reported with a dotted path from the root, hence demo.turnPeriod.
  d["demo"]["turnPeriod"] = 0;
  EXPECT_EQ(errorOf(d), "s.json: demo.turnPeriod: must be > 0");
}

}  // namespace
}  // namespace orb::test
