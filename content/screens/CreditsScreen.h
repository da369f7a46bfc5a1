#pragma once
// The credits panel ("CreditsPanel", the controller's `credits`), over the main menu: who made the
// game and the libraries and font it is built on, with their licences' names.
#include "content/screens/ScreenKit.h"

namespace orb::content {

GameObject& buildCreditsPanel(Scene& s, GameObject& menu, const ScreenContext& ctx);

}  // namespace orb::content
