#pragma once
// The shop screen's layout and feedback (assets/shop.json): the grid's columns, spacing and
// content size, the item's size, how long notices stay and how the item shakes when the coins do
// not reach, and how fast the preview turns. Loading checks every field and throws
// AssetLoadError with the file, the JSON path and the problem.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace orb::content {

struct ShopSettings {
  int columns = 3;
  float xPadding = 330.0f;  // canvas units
  float yPadding = 430.0f;
  float upMargin = 215.0f;
  float itemHeight = 430.0f;
  float minScrollHeight = 1000.0f;
  float minScrollWidth = 1000.0f;
  Vector2 itemSize{300.0f, 400.0f};
  float noticeSeconds = 2.5f;
  float shakeSeconds = 0.45f;
  float shakeDistance = 18.0f;
  float previewTurnSpeed = 40.0f;  // degrees per second
};

ShopSettings parseShopSettings(const nlohmann::json& doc, const std::string& file);
ShopSettings loadShopSettings(const std::string& path);

}  // namespace orb::content
