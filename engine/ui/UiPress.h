#pragma once
// Finding where to tap to press a control by its object's name, as a player would: the control
// must be shown (laid out this frame, active in the hierarchy), interactable and enabled, and the
// point tapped must reach it (nothing drawn over it there). A control inside a scroll view that is
// scrolled out of sight is scrolled into view first, as a player drags the list to reach it.
// Among several controls of that name the topmost shown one is taken.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

class UiSystem;

struct PressPoint {
  std::optional<Vector2> pixel;  // where to tap (screen pixels, origin bottom left)
  std::string problem;           // why there is none
};

PressPoint findPressPoint(UiSystem& ui, std::string_view name);

// Every shown control one could press now, by object name (for monkey tests), topmost last.
std::vector<std::string> pressableNames(UiSystem& ui);

}  // namespace orb
