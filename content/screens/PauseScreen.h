#pragma once
// The pause menu ("PauseMenu", the controller's onPauseMenu): the game dimmed behind, Resume,
// Restart and Menu, and the 3-2-1 countdown ("Countdown") shown in place of the buttons while the
// run comes back.
#include "content/screens/ScreenKit.h"

namespace orb {
class PauseControl;
}

namespace orb::content {

GameObject& buildPauseMenu(Scene& s, GeneralGameControl& ctrl, PauseControl& pause,
                           const ScreenContext& ctx);

}  // namespace orb::content
