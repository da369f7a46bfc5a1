#pragma once
// The tutorial ("Tutorial", the Tutorial behaviour's own object): five step panels, each a picture
// drawn from the game's own templates and a short text (steering; smash what is smaller; the
// pick-ups; the dangers; the teleporter), paged with "TutorialPrevious" / "TutorialNext" and
// closed with "TutorialClose".
#include "content/screens/ScreenKit.h"

namespace orb {
class Tutorial;
}

namespace orb::content {

Tutorial& buildTutorial(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx);

}  // namespace orb::content
