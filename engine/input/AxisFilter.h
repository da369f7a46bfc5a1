#pragma once
// Turns the keys and the stick behind one named axis into its value in -1..1. Keys (on/off) ramp
// the value at `sensitivity` units per second towards the pressed side and let it fall back at
// `gravity` units per second, jumping to 0 when the other side is pressed (snap): a tap steers a
// little, a held key fully. A stick's value counts past its dead zone, rescaled so it still
// reaches 1; whichever of keys and stick is further from 0 is the axis.
namespace orb {

struct AxisSettings {
  float sensitivity = 3.0f;  // units per second towards a pressed key
  float gravity = 3.0f;      // units per second back to 0 once released
  bool snap = true;          // reversing jumps through 0
  float deadZone = 0.19f;    // stick values below this read 0
};

class AxisFilter {
 public:
  explicit AxisFilter(AxisSettings s = {}) : settings(s) {}

  // keys: -1 (negative side held), 0 (none or both) or 1; stick: -1..1; seconds: the frame time
  // (real time, so steering keys work the same while the game runs slowed down).
  float update(int keys, float stick, float seconds);
  float value() const { return value_; }
  void reset() { keys_ = value_ = 0.0f; }

  AxisSettings settings;

 private:
  float keys_ = 0.0f;  // the ramped key part
  float value_ = 0.0f;
};

}  // namespace orb
