/*
 * Pages through the step panels by hiding one, moving index and showing another, and starts the
 * run on closing if it was opened for one.
 */
#include "game/Tutorial.h"

#include "game/GeneralGameControl.h"

namespace orb {

namespace {

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void Tutorial::Show(bool onGame) {
  tutorialOnGame = onGame;
  gameObject().setActive(true);
  if (GeneralGameControl* ctrl = gameCtrl.get()) ctrl->SaveTutorial();
}

void Tutorial::NextStep() {
  const auto last = static_cast<std::int32_t>(stepObjects.size()) - 1;
  // Hidden before index moves, as showStep acts on the current index.
  showStep(false);
  ++index;
  // With three steps last is 2: reaching it hides the next button, and a further call is held
  // there.
  if (index >= last) {
    setActive(nextButton, false);
    index = last;
  }
  setActive(PreviousButton, true);
  showStep(true);
}

void Tutorial::PreviousStep() {
  showStep(false);
  --index;
  if (index <= 0) {
    setActive(PreviousButton, false);
    index = 0;
  }
  setActive(nextButton, true);
  showStep(true);
}

void Tutorial::CloseTutorial() {
  gameObject().setActive(false);
  if (!tutorialOnGame) return;
  if (GeneralGameControl* ctrl = gameCtrl.get()) ctrl->PlayGame();
}

void Tutorial::showStep(bool shown) {
  // With no steps NextStep leaves index at -1, which is caught here.
  if (index < 0 || static_cast<size_t>(index) >= stepObjects.size()) return;
  setActive(stepObjects[static_cast<size_t>(index)], shown);
}

}  // namespace orb
