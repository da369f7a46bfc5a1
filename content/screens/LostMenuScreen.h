#pragma once
// The loss menu ("LostMenu", the controller's onDeadMenu) and the two reward claims: the run's
// score and coins, the best score with a "NEW BEST" banner, the two advertisement buttons
// ("ExtraLifeAdButton", "DoubleCoinsAdButton") each with the reason it is greyed out beneath,
// and "LostRestartButton" and "LostMenuButton". The claims ("ExtraLifeClaim" holding
// "ClaimExtraLifeButton", "DoubleCoinsClaim" holding "ClaimDoubleCoinsButton") take the loss
// menu's place once a reward was earned.
#include "content/screens/ScreenKit.h"

namespace orb::content {

// Builds them inactive and hands them to the controller.
GameObject& buildLostMenu(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx);

}  // namespace orb::content
