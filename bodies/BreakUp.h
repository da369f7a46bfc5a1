#pragma once
// The end of every smashed body: it shrinks in steps and is destroyed once it has no size left.
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

class BreakUp {
 public:
  enum class End {
    AfterTheWait,  // destroyed one interval after the step that took its scale to zero or below
    AtOnce,        // destroyed, its scale set to exactly zero, on that step itself
  };

  // Takes `step` off `target`'s local scale every `interval` seconds while its x scale is
  // positive, then destroys it. Ends quietly when the target goes away meanwhile (its chunk was
  // unloaded). Awaited by the bodies' break-up routines.
  static Routine ShrinkAway(Ref<GameObject> target, Vector3 step, float interval, End end);
};

}  // namespace orb
