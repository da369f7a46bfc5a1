#pragma once
// What the keyboard's keys mean to the game, for the window and for scripted keys alike: the menu
// and pause presses a key makes when it goes down, and which keys held steer which way.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Input.h"

namespace orb {

// The presses a key (an SDL key code) makes as it goes down; a held key's repeats only move.
std::vector<InputButton> buttonsForKey(std::int32_t keycode, bool repeat);

// -1, 0 or 1 along the "Horizontal" (Right / D against Left / A) or "Vertical" (Up / W against
// Down / S) axis; held(scancode) tells whether an SDL scan code is down.
int steeringKeys(bool horizontal, const std::function<bool(int scancode)>& held);

}  // namespace orb
