/*
 * Loads the shipped advertisement settings and checks their values, then spoils one field at a
 * time and checks that the parser refuses the document with a message that names the field.
 */
#include "content/assets/AdAssets.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"

namespace orb::test {
namespace {

using content::AssetLoadError;

TEST(AdAssets, ShippedSettingsLoadWithTheirOwnIds) {
  const content::AdAssets a = content::loadAdAssets(ORBITFALL_ASSET_DIR "/ads.json");
  EXPECT_FALSE(a.manager.extraLifeCode.empty());
  EXPECT_NE(a.manager.extraLifeCode, a.manager.doubleCoinsCode);
  EXPECT_EQ(a.network.mode, AdNetworkMode::Normal);
  EXPECT_FLOAT_EQ(a.network.minLoadSeconds, 1.0f);
  EXPECT_FLOAT_EQ(a.network.maxLoadSeconds, 3.0f);
  EXPECT_FLOAT_EQ(a.network.fillRate, 0.9f);
  EXPECT_FLOAT_EQ(a.network.countdownSeconds, 5.0f);
}

TEST(AdAssets, BadFilesNameThePathAndTheProblem) {
  // The cases start from the shipped file, so each document has a single fault and the message can
  // only be about that one.
  const nlohmann::json good = content::readJsonFile(ORBITFALL_ASSET_DIR "/ads.json");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  };
  const Case cases[] = {
      {"/mode", "sometimes", "ads.json: mode: unknown value \"sometimes\""},
      {"/extraLifeCode", "", "ads.json: extraLifeCode: must be 1 to 200 characters"},
      {"/extraLifeCode", "a b", "ads.json: extraLifeCode: must be printable ASCII"},
      {"/doubleCoinsCode", good["extraLifeCode"], "doubleCoinsCode: must differ"},
      {"/normal/fillRate", 1.5, "ads.json: normal.fillRate: "},
      {"/normal/maxLoadSeconds", 0.5, "normal.maxLoadSeconds: must not be below minLoadSeconds"},
      {"/maxRetrySeconds", 1, "maxRetrySeconds: must not be below firstRetrySeconds"},
      {"/firstRetrySeconds", 0, "firstRetrySeconds: "},
      {"/loadSeconds", 2, "loadSeconds: unknown field"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = good;
    // Assigning through the pointer replaces an existing field and creates a missing one, which is
    // how loadSeconds comes in as an unknown field.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      content::parseAdAssets(doc, "assets/ads.json");
      // Reached only if the parser did not throw.
      ADD_FAILURE() << c.pointer << " accepted";
    } catch (const AssetLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.pointer << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace orb::test
