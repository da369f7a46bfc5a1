/*
 * Forwards raised events to a single listener, kept in a function-local static that is built on
 * first use.
 */
#include "game/GameEvents.h"

namespace orb {

GameEvents::Listener& GameEvents::listener() {
  static Listener l;
  return l;
}

void GameEvents::raise(std::string_view name, std::string_view detail) {
  if (const Listener& l = listener()) l(name, detail);
}

void GameEvents::listen(Listener l) {
  listener() = std::move(l);
}

}  // namespace orb
