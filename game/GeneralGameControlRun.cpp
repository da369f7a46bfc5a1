// The game controller's events inside a run: the score and its widening view, coins, the loss
// routine and its menu, the level pass, and the two rewards of the advertisements.
#include <string>

#include "ads/AdManager.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameEvents.h"
#include "game/GeneralGameControl.h"
#include "game/LostMenu.h"
#include "game/SoundControl.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {

constexpr float kWidening = 0.1f;  // degrees of field of view per scoring event
constexpr std::int32_t kCoinValue = 5;
constexpr float kSlowMotion = 0.8f;
constexpr const char* kExtraLifeAd = "ExtraLife";
constexpr const char* kDoubleCoinsAd = "DoubleCoins";

PlayerData& workingRecord() {
  // The menu routine makes it; a run started some other way (a test, a tool) counts from zero.
  if (!GeneralGameControl::playerData) GeneralGameControl::playerData = PlayerData(0, 0, false);
  return *GeneralGameControl::playerData;
}

void show(const Ref<Text>& label, std::int32_t value) {
  if (Text* t = label.get()) t->text = std::to_string(value);
}

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

void setInteractable(const Ref<GameObject>& object, bool interactable) {
  if (GameObject* o = object.get()) {
    if (Button* b = o->get<Button>()) b->interactable = interactable;
  }
}

// Why an advertisement button is greyed out, for the loss menu; empty when it is offered.
std::string reasonNotOffered(bool given, bool loaded) {
  if (given) return "used this run";
  return loaded ? "" : "no ad ready";
}

}  // namespace

void GeneralGameControl::UpdateScore(std::int32_t scoreGived) {
  if (SoundControl* sound = soundCtrl.get()) sound->PlaySound("score");
  PlayerData& record = workingRecord();
  record.setScore(record.getScore() + scoreGived);
  show(scoreText, record.getScore());
  if (Camera* camera = gameCamera.get()) {
    camera->fieldOfView += kWidening;
    const float limit = static_cast<float>(maxCameraViewField);
    if (camera->fieldOfView > limit) camera->fieldOfView = limit;
  }
  GameEvents::raise("score");
}

void GeneralGameControl::GiveCoin() {
  PlayerData& record = workingRecord();
  record.setCoins(record.getCoins() + kCoinValue);
  show(coinText, record.getCoins());
  GameEvents::raise("coin");
}

Routine GeneralGameControl::OnLost() {
  Time& time = Engine::current().time;
  time.timeScale = kSlowMotion;
  co_await seconds(timeAfterLose);

  time.timeScale = 0.0f;
  setActive(pauseButton, false);
  if (GameObject* menu = onDeadMenu.get()) menu->setActive(!menu->activeSelf());
  extraLifeOffered_ = !extraLifeGived;
  extraLifeGived = false;
  doubleCoinsOffered_ = !doubleCoinsGived;
  doubleCoinsGived = false;

  if (LostMenu* menu = onDeadMenu ? onDeadMenu->get<LostMenu>() : nullptr) {
    const std::optional<PlayerData> stored = storedRecord();
    const PlayerData& run = workingRecord();
    menu->Show(run.getScore(), run.getCoins(), stored ? stored->getScore() : 0, "", "");
    const PlayerMove* meteor = playerMove.get();
    menu->showEnding(meteor && meteor->swallowed());
  }
  refreshAdButtons();
  GameEvents::raise("lost");
}

void GeneralGameControl::refreshAdButtons() {
  const bool extraLife = adReady(kExtraLifeAd);
  const bool doubleCoins = adReady(kDoubleCoinsAd);
  setInteractable(showExtraLifeAdBtn, extraLifeOffered_ && extraLife);
  setInteractable(doubleCoinsAdBtn, doubleCoinsOffered_ && doubleCoins);
  if (LostMenu* menu = onDeadMenu ? onDeadMenu->get<LostMenu>() : nullptr) {
    menu->showReasons(reasonNotOffered(!extraLifeOffered_, extraLife),
                      reasonNotOffered(!doubleCoinsOffered_, doubleCoins));
  }
}

Routine GeneralGameControl::PassLevel() {
  co_await seconds(timeAfterLose);
  // The working record is left alone: the next level goes on with the run's score and coins.
  PlayerMove::score = 0;
  level += 1;
  passLevel = true;
  haveLost = true;
  GameEvents::raise("level");
  gameObject().scene().loadScene("MainScene");
}

void GeneralGameControl::ShowExtraLifeBtn() {
  setActive(receiveExtraLifeBtn, true);
  setActive(onDeadMenu, false);
}

void GeneralGameControl::ShowDoubleCoinsBtn() {
  setActive(receiveDoubleCoinsBtn, true);
  setActive(onDeadMenu, false);
}

void GeneralGameControl::ExtraLife() {
  setActive(receiveExtraLifeBtn, false);
  extraLifeGived = true;
  extraLife = true;
  haveLost = true;
  paused = false;
  Log::line("LOADING SCENE");
  if (const Camera* camera = gameCamera.get()) cameraSize = camera->fieldOfView;
  GameEvents::raise("extra-life");
  gameObject().scene().loadScene("MainScene");
}

void GeneralGameControl::GiveDoubleCoins() {
  setActive(receiveDoubleCoinsBtn, false);
  PlayerData& record = workingRecord();
  record.setCoins(record.getCoins() * 2);
  show(coinText, record.getCoins());
  GameEvents::raise("double-coins");
  setActive(onPauseMenu, true);
  // The meteor is dead and time stands still: resuming would hide the menu and leave no screen,
  // so this menu offers restart and menu only.
  if (GameObject* menu = onPauseMenu.get()) {
    if (GameObject* resume = menu->findChild(kResumeButton)) resume->setActive(false);
  }
}

bool GeneralGameControl::adReady(const std::string& adName) const {
  AdManager* ads = adManager.get();
  return ads && ads->RewardedAdIsLoaded(adName);
}

}  // namespace orb
