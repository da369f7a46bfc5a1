#pragma once
// The player's preferences beyond sound, kept in the stored settings across launches:
//   "SteeringSensitivity"  percent of the designed steering, 50..200 (default 100)
//   "FullScreen"           1 full screen, 0 windowed (default 0); anything but 0 is on
//   "CameraTurns"          1 the view turns with the meteor's heading, 0 a fixed north-up view
//                          (default 1); anything but 0 is on
// Values out of range read clamped. The sound choices live with the sound control.
namespace orb {

class PlayerPreferences {
 public:
  static constexpr const char* kSteeringSensitivity = "SteeringSensitivity";
  static constexpr const char* kFullScreen = "FullScreen";
  static constexpr const char* kCameraTurns = "CameraTurns";
  static constexpr int kMinSensitivity = 50;
  static constexpr int kMaxSensitivity = 200;

  // As a factor: 0.5 .. 2.
  static float steeringSensitivity();
  static void setSteeringSensitivity(float factor);
  static bool fullScreen();
  static void setFullScreen(bool on);
  static bool cameraTurns();
  static void setCameraTurns(bool on);
};

}  // namespace orb
