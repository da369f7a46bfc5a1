#include "game/FullScreenFollow.h"

#include "engine/frame/Engine.h"
#include "engine/ui/Toggle.h"
#include "game/PlayerPreferences.h"

namespace orb {

void FullScreenFollow::Start() {
  seen_ = Engine::current().input.fullScreen();
}

void FullScreenFollow::Update() {
  const bool now = Engine::current().input.fullScreen();
  if (now == seen_) return;
  seen_ = now;
  if (PlayerPreferences::fullScreen() != now) PlayerPreferences::setFullScreen(now);
  // Shown without its listeners: they would ask the window for what it already is.
  if (Toggle* t = toggle.get()) t->setIsOn(now, false);
}

}  // namespace orb
