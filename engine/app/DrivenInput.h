#pragma once
// The player's hands when a script, a bot or a test plays: keys, axes, a finger and taps, turned
// into the Input of each frame the way the window turns the real devices into it. Held keys steer
// through the same ramps as the window's keys; an axis set outright stands like a stick held
// there (whichever of the two is further from 0 wins, as in the window); the finger and the taps
// go through a TouchTracker, so a tap is down on one frame and up on the next, the way a quick
// real tap arrives.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/AxisFilter.h"
#include "engine/input/Input.h"
#include "engine/input/TouchTracker.h"

namespace orb {

class DrivenInput {
 public:
  // An SDL key name ("Left", "Escape", "P"); false when no key has that name.
  bool key(const std::string& name, bool down);
  void setAxis(std::string_view name, float value);
  // Finger 0, in pixels (origin bottom left).
  void touch(Vector2 pixel, TouchPhase phase);
  // A whole tap at a pixel: down before the coming frame, up before the one after.
  void tap(Vector2 pixel);
  // Taps still to finish (down this frame, up the next).
  bool tapping() const { return !lifts_.empty() || !downs_.empty(); }
  bool fingerDown() const { return tracker_.isDown(kFinger); }

  // The input of the coming frame; realSeconds: its frame time (key ramps run on it).
  void fill(Input& input, float realSeconds);

 private:
  static constexpr std::int64_t kFinger = 0;
  std::set<int> held_;  // scan codes
  std::vector<InputButton> presses_;
  float stick_[2] = {0.0f, 0.0f};
  AxisFilter filters_[2];
  TouchTracker tracker_;
  std::vector<std::pair<std::int64_t, Vector2>> downs_, lifts_;
  std::int64_t nextTap_ = 1;
};

}  // namespace orb
