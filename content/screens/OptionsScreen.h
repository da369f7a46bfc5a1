#pragma once
// The options panel ("OptionsPanel", the controller's `options`), over the main menu: the effects
// and music toggles (their pictures are the sound control's), the music and effects volumes, the
// steering sensitivity, full screen, and the data reset behind a confirmation step.
#include "content/screens/ScreenKit.h"

namespace orb::content {

// Also hands the two toggles and their pictures to the sound control (before it wakes).
GameObject& buildOptionsPanel(Scene& s, GameObject& menu, const ScreenContext& ctx);

}  // namespace orb::content
