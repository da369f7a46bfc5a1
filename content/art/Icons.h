#pragma once
// Small white pictures for the UI, drawn in code (anti-aliased shapes with a transparent
// background) and tinted by the image that shows them. Made on first use and kept (in a run that
// draws nothing, their pixels only when first read).
#include "engine/ui/UiTypes.h"

namespace orb::content {

struct Icons {
  Sprite soundOn;   // a speaker with sound waves
  Sprite soundOff;  // a speaker with a cross
  Sprite musicOn;   // two beamed notes
  Sprite musicOff;  // the notes struck through
};

const Icons& icons();

}  // namespace orb::content
