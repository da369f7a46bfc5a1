/*
 * Checks that the shipped shop layout loads, and that a layout with one bad value or unknown field
 * is refused by an error that starts with the file name and the field at fault.
 */
#include "content/assets/ShopAssets.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"

namespace orb::test {
namespace {

using content::AssetLoadError;

TEST(ShopAssets, ShippedLayoutLoadsAndBadFilesNameThePathAndTheProblem) {
  const content::ShopSettings shipped = content::loadShopSettings(ORBITFALL_ASSET_DIR "/shop.json");
  EXPECT_EQ(shipped.columns, 3);
  EXPECT_GT(shipped.itemHeight, 0.0f);

  const nlohmann::json good = nlohmann::json::parse(R"({"columns": 3, "xPadding": 330,
    "yPadding": 430, "upMargin": 215, "itemHeight": 430, "minScrollHeight": 1000,
    "minScrollWidth": 1000, "itemSize": [300, 400], "noticeSeconds": 2.5, "shakeSeconds": 0.45,
    "shakeDistance": 18, "previewTurnSpeed": 40})");
  ASSERT_NO_THROW(content::parseShopSettings(good, "s.json"));
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* expected;
  };
  // Entries whose text ends after the field's path pin only where the fault is; the others pin the
  // wording too.
  const Case cases[] = {
      {"columns", 0, "s.json: columns: "},
      {"itemHeight", 0, "s.json: itemHeight: "},
      {"itemSize", {300}, "s.json: itemSize: must be [width, height]"},
      {"itemSize", {300, -1}, "s.json: itemSize: must be [width, height]"},
      {"xPadding", "wide", "s.json: xPadding: "},
      {"colums", 3, "s.json: colums: unknown field"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = good;
    // Replaces the value of a known key, while "colums" is added as a new field beside the good
    // columns.
    doc[c.key] = c.value;
    try {
      content::parseShopSettings(doc, "s.json");
      ADD_FAILURE() << "accepted " << c.key << " = " << c.value.dump();
    } catch (const AssetLoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace orb::test
