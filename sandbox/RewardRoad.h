#pragma once
// The rewarded advertisements played through, to look at (and take screenshots of): "MainScene"
// straight into a run, then a bomb in the meteor's path and the loss menu's buttons pressed by
// their object names as a player would, across the reloads the rewards make. Each road first
// puts two coins and two astronauts in the path, so the run has coins and a score to keep:
//   --scene Road:ExtraLife    die, watch the extra-life ad to the end, claim, fly on, die again
//   --scene Road:DoubleCoins  die, watch the double-coins ad to the end, claim
//   --scene Road:Early        die, close the extra-life ad after 2 s (nothing earned)
// A step that waits for a button to become interactable waits as long as it takes: with
// --ads never the road stops at the loss menu with both buttons greyed out. Run them with a fresh
// --data-dir, so no tutorial comes first.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace orb::sandbox {

class RoadDriver : public Behaviour {
  ORB_COMPONENT(RoadDriver)
 public:
  struct Step {
    enum Kind { Loot, Bomb, Wait, WaitShown, WaitOffered, Press } kind;
    std::string name;     // the object of WaitShown, WaitOffered and Press
    float seconds = 0.f;  // of Wait, in real seconds
  };

  void Update() override;

  // The road and how far it went: kept across the reloads the rewards make.
  static std::vector<Step> road;
  static size_t next;

 private:
  bool done(const Step& step);
  float waited_ = 0.0f;
};

void registerRewardRoads();

}  // namespace orb::sandbox
