#pragma once
// The player's meteor. So far only the members the space field generation works with: the run's
// score and the placement rules the meteor advances. Steering, contact rules and effects join this
// class with the meteor itself.
//
// Creation order: the meteor's set-up (Start, default execution order) advances whatever rules
// `objPlacingList` names at that moment; the chunk streamer's Start runs first (a lower execution
// order) and puts its working copy here, so the design-time rules are never changed.
#include <memory>

#include "config/ObjectPlacingList.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class PlayerMove : public Behaviour {
  ORB_COMPONENT(PlayerMove)
 public:
  // The rules advanced at creation and at every scored smash; replaced by the chunk streamer's
  // working copy when the run starts.
  std::shared_ptr<ObjectPlacingList> objPlacingList;

  // Smash score of the current level; kept across scene loads.
  static int score;
};

}  // namespace orb
