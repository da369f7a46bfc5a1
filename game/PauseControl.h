#pragma once
// What pauses a run besides the pause button, and how a run comes back from the pause menu:
//   - the window losing the focus or being minimised during play pauses at once;
//   - the pause key (Escape, P, gamepad Start) pauses, and on the pause menu resumes;
//   - resuming (the resume button or the pause key) hides the menu and counts 3-2-1 on screen in
//     real seconds, then hands over to the controller's PauseGame; losing the focus while it
//     counts goes back to the pause menu.
// Sits on the controller's object, so it runs while the pause menu is hidden.
#include "engine/scene/Behaviour.h"

namespace orb {

class GeneralGameControl;

class PauseControl : public Behaviour {
  ORB_COMPONENT(PauseControl)
 public:
  void Update() override;

  // Starts the countdown from the pause menu; does nothing unless the game is paused on it.
  void Resume();
  bool counting() const { return counting_; }

  Ref<GeneralGameControl> gameCtrl;
  Ref<GameObject> pausePanel;  // the pause menu's buttons, hidden while counting
  Ref<GameObject> countdown;   // the big number over the game (every text below it shows it)
  int countdownFrom = 3;       // real seconds

 private:
  Routine countDown();
  void stopCounting();
  // Play is on screen and running: not in a menu, the tutorial or the loss sequence.
  bool playing() const;

  bool counting_ = false;
  RoutineHandle routine_;
};

}  // namespace orb
