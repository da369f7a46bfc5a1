/*
 * Turns the pause key and a lost focus into calls to the controller's PauseGame, and puts a
 * countdown routine between the pause menu and play. PauseGame serves both to pause and to go on,
 * so the state is checked before it is called. While counting_ is set, Update watches only the
 * focus.
 */
#include "game/PauseControl.h"

#include <string>

#include "engine/frame/Engine.h"
#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"

namespace orb {

namespace {

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

bool shown(const Ref<GameObject>& object) {
  const GameObject* o = object.get();
  return o && o->activeSelf();
}

void setTexts(GameObject& o, const std::string& text) {
  if (Text* t = o.get<Text>()) t->text = text;
  for (GameObject* child : o.children())
    setTexts(*child, text);
}

}  // namespace

void PauseControl::Update() {
  GeneralGameControl* ctrl = gameCtrl.get();
  if (!ctrl || !ctrl->inRun()) return;
  const Input& input = Engine::current().input;
  if (counting_) {
    if (input.focusLost()) stopCounting();
    return;
  }
  if (playing() && (input.focusLost() || input.getButtonDown(InputButton::Pause))) {
    ctrl->PauseGame();
  } else if (ctrl->isPaused() && input.getButtonDown(InputButton::Pause)) {
    Resume();
  }
}

void PauseControl::Resume() {
  GeneralGameControl* ctrl = gameCtrl.get();
  // The counting_ test keeps a second press from starting another countdown beside the first.
  if (counting_ || !ctrl || !ctrl->isPaused() || !shown(ctrl->onPauseMenu)) return;
  routine_ = startRoutine(countDown());
}

Routine PauseControl::countDown() {
  counting_ = true;
  setActive(pausePanel, false);
  setActive(countdown, true);
  // From 3 it shows 3, 2 and 1 for at least a second each; from 0 it resumes without waiting.
  for (int n = countdownFrom; n > 0; --n) {
    if (GameObject* c = countdown.get()) setTexts(*c, std::to_string(n));
    // The game is stopped (time scale 0): count real time.
    for (float waited = 0.0f; waited < 1.0f;) {
      co_await nextFrame();
      waited += Engine::current().time.unscaledDeltaTime;
    }
  }
  // The panel is put back before play goes on, so the next pause finds its buttons visible.
  counting_ = false;
  setActive(countdown, false);
  setActive(pausePanel, true);
  if (GeneralGameControl* ctrl = gameCtrl.get()) ctrl->PauseGame();
}

void PauseControl::stopCounting() {
  // The routine is stopped first, or it would still reach PauseGame and resume the run.
  stopRoutine(routine_);
  counting_ = false;
  setActive(countdown, false);
  setActive(pausePanel, true);
}

bool PauseControl::playing() const {
  const GeneralGameControl* ctrl = gameCtrl.get();
  return ctrl && !ctrl->isPaused() && !shown(ctrl->onDeadMenu) &&
         Engine::current().time.timeScale > 0.0f;
}

}  // namespace orb
