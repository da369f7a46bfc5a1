/*
 * Maps keys to presses and to a steering direction. buttonsForKey works on key codes, which follow
 * the keyboard layout, while steeringKeys works on scan codes, which follow a key's place on the
 * keyboard.
 */
#include "engine/app/KeyBindings.h"

#include <SDL_keyboard.h>  // key codes, scan codes and their names

namespace orb {

std::vector<InputButton> buttonsForKey(std::int32_t keycode, bool repeat) {
  switch (keycode) {
    case SDLK_UP:
      return {InputButton::Up};
    case SDLK_DOWN:
      return {InputButton::Down};
    case SDLK_LEFT:
      return {InputButton::Left};
    case SDLK_RIGHT:
      return {InputButton::Right};
    default:
      break;
  }
  // The arrows have already returned, so a held Escape cancels and pauses once, not with each
  // repeat.
  if (repeat) return {};
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return {InputButton::Submit};
    case SDLK_ESCAPE:
      return {InputButton::Cancel, InputButton::Pause};
    case SDLK_BACKSPACE:
      return {InputButton::Cancel};
    case SDLK_p:
      return {InputButton::Pause};
    default:
      return {};
  }
}

int steeringKeys(bool horizontal, const std::function<bool(int scancode)>& held) {
  const auto either = [&](SDL_Scancode a, SDL_Scancode b) { return held(a) || held(b) ? 1 : 0; };
  if (horizontal) {
    // Opposite sides cancel out: Right with A gives 1 - 1 = 0, while Right with D is still 1.
    return either(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - either(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
  }
  return either(SDL_SCANCODE_UP, SDL_SCANCODE_W) - either(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
}

}  // namespace orb
