/*
 * Turns a JSON document into a ShopSettings, reading each field against its own bounds; the path
 * loader only reads the file and hands the document to the parser.
 */
#include "content/assets/ShopAssets.h"

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"

namespace orb::content {

namespace {
constexpr float kMaxLength = 10000.0f;  // canvas units: ten screens
}

ShopSettings parseShopSettings(const nlohmann::json& doc, const std::string& file) {
  if (!doc.is_object()) throw AssetLoadError(file + ": must be a JSON object");
  AssetFields f(doc, file, "");
  ShopSettings s;
  s.columns = static_cast<int>(f.integer("columns", 1, 12));
  s.xPadding = f.number("xPadding", 0.0f, kMaxLength);
  s.yPadding = f.number("yPadding", 0.0f, kMaxLength);
  // Unlike the other lengths here, this one may be negative.
  s.upMargin = f.number("upMargin", -kMaxLength, kMaxLength);
  s.itemHeight = f.number("itemHeight", 0.0f, kMaxLength, true);
  s.minScrollHeight = f.number("minScrollHeight", 0.0f, kMaxLength);
  s.minScrollWidth = f.number("minScrollWidth", 0.0f, kMaxLength, true);
  const nlohmann::json& size = f.array("itemSize");
  // The order matters: the count is checked before indexing and the type before get, which would
  // throw the JSON library's own error on a string. [300, 400] passes; [0, 400] and [300] fail.
  if (size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
      !(size[0].get<double>() > 0 && size[0].get<double>() <= kMaxLength) ||
      !(size[1].get<double>() > 0 && size[1].get<double>() <= kMaxLength)) {
    // The 10000 in this text repeats kMaxLength by hand, so change both together.
    f.fail("itemSize", "must be [width, height], each above 0 and at most 10000");
  }
  s.itemSize = {size[0].get<float>(), size[1].get<float>()};
  s.noticeSeconds = f.number("noticeSeconds", 0.0f, 60.0f, true);
  s.shakeSeconds = f.number("shakeSeconds", 0.0f, 10.0f, true);
  s.shakeDistance = f.number("shakeDistance", 0.0f, 500.0f);
  s.previewTurnSpeed = f.number("previewTurnSpeed", -720.0f, 720.0f);
  f.finish();
  return s;
}

ShopSettings loadShopSettings(const std::string& path) {
  return parseShopSettings(readJsonFile(path), path);
}

}  // namespace orb::content
