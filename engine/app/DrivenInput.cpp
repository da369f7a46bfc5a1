/*
 * Gathers key, axis, finger and tap calls between frames and turns them into the Input of the next
 * frame in fill. Button presses are used up by one fill, a tap takes two, and held keys, stick
 * values and the finger stand until another call changes them.
 */
#include "engine/app/DrivenInput.h"

#include <SDL_keyboard.h>  // key names

#include <algorithm>
#include <cmath>

#include "engine/app/KeyBindings.h"

namespace orb {

bool DrivenInput::key(const std::string& name, bool down) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  if (down) {
    // insert reports false for a key already held, so a second down without an up counts as a
    // repeat.
    const bool repeat = !held_.insert(code).second;
    for (InputButton b : buttonsForKey(SDL_GetKeyFromName(name.c_str()), repeat))
      presses_.push_back(b);
  } else {
    held_.erase(code);
  }
  return true;
}

void DrivenInput::setAxis(std::string_view name, float value) {
  if (name == "Horizontal") stick_[0] = std::clamp(value, -1.0f, 1.0f);
  if (name == "Vertical") stick_[1] = std::clamp(value, -1.0f, 1.0f);
}

void DrivenInput::touch(Vector2 pixel, TouchPhase phase) {
  if (phase == TouchPhase::Began) {
    tracker_.down(kFinger, pixel);
  } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    tracker_.up(kFinger, pixel);
  } else {
    tracker_.move(kFinger, pixel);
  }
}

void DrivenInput::tap(Vector2 pixel) {
  // Each tap gets an id of its own, counting from 1, so it can't collide with kFinger or an
  // earlier tap.
  downs_.emplace_back(nextTap_++, pixel);
}

void DrivenInput::fill(Input& input, float realSeconds) {
  for (const auto& [source, pixel] : lifts_)
    tracker_.up(source, pixel);
  lifts_.clear();
  for (const auto& [source, pixel] : downs_)
    tracker_.down(source, pixel);
  // lifts_ was just emptied, so the swap clears downs_ and leaves this frame's taps to be lifted
  // by the next fill.
  lifts_.swap(downs_);

  const auto held = [this](int code) { return held_.count(code) > 0; };
  for (int axis = 0; axis < 2; ++axis) {
    // A stick past the filter's dead zone counts in full: the value set is the value read.
    AxisFilter& f = filters_[axis];
    const float keys = f.update(steeringKeys(axis == 0, held), 0.0f, realSeconds);
    const float v = std::abs(stick_[axis]) > std::abs(keys) ? stick_[axis] : keys;
    input.setAxis(axis == 0 ? "Horizontal" : "Vertical", v);
  }
  for (InputButton b : presses_)
    input.pressButton(b);
  presses_.clear();
  input.setTouches(tracker_.frame());
}

}  // namespace orb
