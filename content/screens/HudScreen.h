#pragma once
// The in-run HUD ("Hud"): the run's score at the top, its coins at the top left and the pause
// button at the top right. Built under the player's elements, so it shows exactly during a run.
#include "content/screens/ScreenKit.h"

namespace orb::content {

GameObject& buildHud(Scene& s, GameObject& playerElements, GeneralGameControl& ctrl,
                     const ScreenContext& ctx);

}  // namespace orb::content
