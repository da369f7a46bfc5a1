/*
 * Converts three stored integers to a steering factor and two switches and back, with defaults for
 * keys not yet stored.
 */
#include "game/PlayerPreferences.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Settings.h"

namespace orb {

float PlayerPreferences::steeringSensitivity() {
  const int percent = Settings::getInt(kSteeringSensitivity, 100);
  return static_cast<float>(std::clamp(percent, kMinSensitivity, kMaxSensitivity)) / 100.0f;
}

void PlayerPreferences::setSteeringSensitivity(float factor) {
  // Rounded, then clamped: 1.254 is stored as 125 and 3.0 as 200. Truncating could lose a percent
  // to floating-point error.
  const int percent = static_cast<int>(std::lround(factor * 100.0f));
  Settings::setInt(kSteeringSensitivity, std::clamp(percent, kMinSensitivity, kMaxSensitivity));
}

bool PlayerPreferences::fullScreen() {
  return Settings::getInt(kFullScreen, 0) != 0;
}

void PlayerPreferences::setFullScreen(bool on) {
  Settings::setInt(kFullScreen, on ? 1 : 0);
}

bool PlayerPreferences::cameraTurns() {
  return Settings::getInt(kCameraTurns, 1) != 0;
}

void PlayerPreferences::setCameraTurns(bool on) {
  Settings::setInt(kCameraTurns, on ? 1 : 0);
}

}  // namespace orb
