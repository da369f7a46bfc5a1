#pragma once
// The one mark of everything that kills on contact (bombs, black holes, enemy meteors, bodies too
// large to smash): a hot rim with short spikes pointing out and, where asked, a white "!". It lies
// flat in the game plane with its top towards the top of the screen and beats (DangerPulse), so it
// reads by shape and motion as well as by colour; the rim and the glyph are unlit and keep over
// 7:1 against the field, through red-green colour blindness too.
#include "engine/scene/GameObject.h"

namespace orb {
class Scene;
}

namespace orb::content {

struct DangerMarkShape {
  float radius = 0.5f;  // to the middle of the rim, in the parent's units
  float width = 0.06f;  // of the rim
  int spikes = 12;      // evenly round the rim, none at 0
  float spike = 0.14f;  // how far a spike reaches out from the rim
  // "centre": a "!" over the middle (a body that leaves it free); "top": a "!" standing on the
  // rim's top in place of the top spike; "none": no glyph.
  enum class Glyph { None, Centre, Top } glyph = Glyph::None;
  float glyphHeight = 0.46f;  // of the "!", bar and dot
  float glyphLift = 0.0f;     // the glyph up from the game plane, so it draws over the body
};

// A child "Warning" of `parent` carrying the mark; its rim and spikes on the object itself, the
// glyph on a child "Glyph".
GameObject& dangerMark(Scene& s, GameObject& parent, const DangerMarkShape& shape);

}  // namespace orb::content
