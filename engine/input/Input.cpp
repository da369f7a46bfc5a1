/*
 * Matches axis names exactly, case included; an unknown name reads as 0, and a value set for it is
 * dropped.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace orb {

float Input::getAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return 0.0f;
}

void Input::setAxis(std::string_view name, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  if (name == "Horizontal") horizontal_ = value;
  if (name == "Vertical") vertical_ = value;
}

}  // namespace orb
