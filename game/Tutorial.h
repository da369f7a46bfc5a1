#pragma once
// The tutorial: a set of step panels paged with a next and a previous button. The game controller
// opens it before the first run of a player who has not seen it; opening it marks it as shown at
// once, and closing it then starts the run. The behaviour sits on the tutorial's own object, which
// is inactive until the tutorial is opened; opening it again shows the step at which it was left.
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace orb {

class GeneralGameControl;

class Tutorial : public Behaviour {
  ORB_COMPONENT(Tutorial)
 public:
  void Show(bool tutorialOnGame);
  void NextStep();
  void PreviousStep();
  void CloseTutorial();

  // Design time, in declaration order.
  std::int32_t index = 0;
  std::vector<Ref<GameObject>> stepObjects;  // at least one
  Ref<GameObject> nextButton;
  Ref<GameObject> PreviousButton;
  Ref<GeneralGameControl> gameCtrl;

 private:
  void showStep(bool shown);

  bool tutorialOnGame = false;
};

}  // namespace orb
