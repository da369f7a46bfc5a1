#pragma once
// The main menu ("MainMenu", the controller's MenuElements): the title, the best score and the
// coin balance, Play, Shop, Options and Credits, and the note shown when progress could not be
// saved. The options and credits panels are built under it, over the menu.
#include "content/screens/ScreenKit.h"

namespace orb::content {

GameObject& buildMainMenu(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx);

}  // namespace orb::content
