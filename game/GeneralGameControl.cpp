/*
 * Takes the player from the menu into a run, through pauses and back, and merges each run's gains
 * into the stored record. Every way out that saves goes through DoSelection, which reloads the
 * scene; the new controller's Start then reads the static haveLost to choose between menu and run.
 * Reads of the player file go through storedRecord and writes through writeRecord. The read comes
 * first in the merge, because it also decides whether the file may be written over.
 */
#include "game/GeneralGameControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/GameEvents.h"
#include "game/SoundControl.h"
#include "game/Tutorial.h"
#include "player/PlayerMove.h"
#include "save/CharactersData.h"
#include "save/SaveSystem.h"

namespace orb {

namespace {

constexpr const char* kPlayerFile = "player.dta";
constexpr const char* kCharactersFile = "characters.dta";
constexpr const char* kScene = "MainScene";

void setTimeScale(float scale) {
  Engine::current().time.timeScale = scale;
}

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

void setNumber(const Ref<Text>& label, std::int32_t value) {
  if (Text* t = label.get()) t->text = std::to_string(value);
}

// A copy of a template at the world origin, unturned, under `parent`.
Ref<GameObject> copyAtOrigin(const Ref<GameObject>& original, GameObject& parent) {
  // A null template gives an empty reference, which later users test before use.
  const GameObject* t = original.get();
  if (!t) return {};
  return parent.scene()
      .instantiate(*t, Vector3(0.0f), Quaternion(1, 0, 0, 0), parent, Attach::KeepLocal)
      .ref();
}

}  // namespace

bool GeneralGameControl::haveLost = false;
// Set before a reload; PlayGame uses it for the black hole and the new background, then clears it
// so a later restart shows neither.
bool GeneralGameControl::passLevel = false;
bool GeneralGameControl::extraLife = false;
bool GeneralGameControl::enemyActive = true;
bool GeneralGameControl::extraLifeGived = false;
bool GeneralGameControl::doubleCoinsGived = false;
std::optional<PlayerData> GeneralGameControl::playerData;
std::int32_t GeneralGameControl::level = 0;
float GeneralGameControl::cameraSize = 0.0f;
std::optional<PlayerData> GeneralGameControl::unsavedRecord;
bool GeneralGameControl::playerFileUnreadable = false;

// RestartGame, PassLevel and ExtraLife leave haveLost true, so the reloaded scene skips the menu;
// only GoToMenu sets it back.
void GeneralGameControl::Start() {
  if (haveLost) {
    PlayGame();
  } else {
    startRoutine(ShowMenu());
  }
}

Routine GeneralGameControl::ShowMenu() {
  if (SoundControl* sound = soundCtrl.get()) sound->PlaySound("menu");
  setTimeScale(1.0f);
  solarSystemInstanced = copyAtOrigin(solarSystemParent, gameObject());
  setActive(meteorEnemy, false);
  co_await nextFrame();

  setActive(mapGenerator, false);
  if (std::optional<PlayerData> stored = storedRecord()) {
    // Coins start at 0, not at the stored total: SaveActualData adds the working coins to the
    // stored ones, so the total would be counted twice.
    playerData = PlayerData(PlayerMove::score, 0, stored->getTutorialViewed());
  } else {
    playerData = PlayerData(PlayerMove::score, 0, false);
    writeRecord(*playerData);
  }
  showStoredTotals();
}

void GeneralGameControl::PlayGame() {
  const std::optional<PlayerData> stored = storedRecord();
  // With no stored record the working one answers, so a tutorial seen this session isn't shown
  // again.
  const bool tutorialViewed =
      stored ? stored->getTutorialViewed() : (playerData && playerData->getTutorialViewed());
  if (!tutorialViewed) {
    setTimeScale(0.0f);
    if (Tutorial* t = tutorial.get()) {
      // Returns with time stopped and paused, passLevel and extraLife untouched, so the next
      // PlayGame call still finds them as they were.
      t->Show(true);
      return;
    }
  }
  const auto characters = SaveSystem::LoadDataOrSetAside<CharactersData>(kCharactersFile);
  PlayerMove::characterIndex = characters.record ? characters.record->GetSelectedIndex() : 0;

  // A freshly loaded controller has paused true, so the first start sets the scale to 1.
  setTimeScale(paused ? 1.0f : 0.0f);
  paused = false;

  Camera* camera = gameCamera.get();
  if (passLevel) {
    blackHoleInstanced = copyAtOrigin(blackHoleParent, gameObject());
    // Its pull is the welcome of the new level, not a trap: the meteor must not touch it.
    if (GameObject* hole = blackHoleInstanced.get()) {
      if (Collider* c = hole->get<Collider>()) hole->scene().destroyImmediate(*c);
    }
    if (camera && !bgColors.empty()) {
      // Colours repeat once the levels outnumber them: level 7 with 3 colours takes index 1.
      camera->backgroundColor = bgColors[static_cast<size_t>(level) % bgColors.size()];
    }
  }
  if (extraLife) {
    // ExtraLife stored this value before the reload, so the run goes on with the view it had
    // already widened to.
    if (camera) camera->fieldOfView = cameraSize;
    extraLife = false;
  }
  // The backdrop exists only if ShowMenu ran; a run entered straight from Start has none to
  // destroy.
  if (GameObject* backdrop = solarSystemInstanced.get()) backdrop->scene().destroy(*backdrop);

  if (!playerData) playerData = PlayerData(0, 0, true);
  setNumber(coinText, playerData->getCoins());
  setNumber(scoreText, playerData->getScore());
  passLevel = false;

  setActive(playerElements, true);
  setActive(mapGenerator, true);
  setActive(meteorEnemy, enemyActive);
  setActive(MenuElements, false);
  if (SoundControl* sound = soundCtrl.get()) sound->PlaySound("bgMusic");
  GameEvents::raise("start-run");
}

// Time follows the old value of paused, the event the new one: from false, the scale becomes 0,
// paused true, and "pause" is raised. The menu flips its own state instead of following paused, so
// the two must start in step.
void GeneralGameControl::PauseGame() {
  setTimeScale(paused ? 1.0f : 0.0f);
  paused = !paused;
  if (GameObject* menu = onPauseMenu.get()) menu->setActive(!menu->activeSelf());
  GameEvents::raise(paused ? "pause" : "resume");
}

// haveLost must be set before DoSelection, as the reloaded scene's Start reads it.
void GeneralGameControl::GoToMenu() {
  haveLost = false;
  DoSelection();
}

void GeneralGameControl::RestartGame() {
  haveLost = true;
  DoSelection();
}

void GeneralGameControl::DoSelection() {
  paused = false;
  SaveActualData();
  // ShowMenu seeds the next working record from this static, which survives the reload; without
  // the reset the old score would carry over.
  PlayerMove::score = 0;
  level = 0;
  Log::line("LOADING SCENE");
  gameObject().scene().loadScene(kScene);
}

// Keeps the higher score and sums the coins: a run of 120 points and 15 coins over a stored 200
// and 40 writes 200 and 55.
void GeneralGameControl::SaveActualData() {
  if (!playerData) playerData = PlayerData(0, 0, false);
  if (const std::optional<PlayerData> stored = storedRecord()) {
    if (playerData->getScore() < stored->getScore()) playerData->setScore(stored->getScore());
    playerData->setCoins(playerData->getCoins() + stored->getCoins());
  }
  writeRecord(*playerData);
  // On a failed write unsavedRecord already holds its own copy, so resetting the working record
  // here doesn't touch it.
  playerData->Reiniciar();
}

void GeneralGameControl::SaveTutorial() {
  if (!playerData) playerData = PlayerData(0, 0, false);
  playerData->setTutorialViewed(true);
  SaveActualData();
}

// Writes directly instead of through SaveActualData, whose merge would bring the old score and
// coins back.
void GeneralGameControl::BorrarDatos() {
  playerData = PlayerData(0, 0, false);
  unsavedRecord.reset();         // the reset replaces whatever waited to be saved
  playerFileUnreadable = false;  // the player asked for this file to be replaced
  writeRecord(*playerData);
  showStoredTotals();
}

void GeneralGameControl::ShowOptions() {
  setActive(credits, false);
  if (GameObject* panel = options.get()) panel->setActive(!panel->activeSelf());
}

void GeneralGameControl::ShowCredits() {
  setActive(credits, true);
  setActive(options, false);
}

// A paused run still counts. A null player object means no run, while a null menu counts as
// hidden.
bool GeneralGameControl::inRun() const {
  const GameObject* player = playerElements.get();
  const GameObject* menu = MenuElements.get();
  return player && player->activeSelf() && !(menu && menu->activeSelf());
}

// While an unsaved record waits, the file isn't read and playerFileUnreadable keeps its value.
// After a refused write it therefore stays set, and later saves stay in memory, until BorrarDatos
// clears both.
std::optional<PlayerData> GeneralGameControl::storedRecord() {
  if (unsavedRecord) return unsavedRecord;
  auto read = SaveSystem::LoadDataOrSetAside<PlayerData>(kPlayerFile);
  playerFileUnreadable = !read.mayWrite();
  return std::move(read.record);
}

void GeneralGameControl::writeRecord(const PlayerData& record) {
  // A file the system would not let us read may still hold the player's progress: never write
  // over it; this session's progress stays in memory instead.
  const SaveResult<void> saved =
      playerFileUnreadable
          ? SaveResult<void>(SaveError{"player.dta could not be read; it is left as it is"})
          : SaveSystem::SaveData(record, kPlayerFile);
  if (saved) {
    unsavedRecord.reset();
  } else {
    unsavedRecord = record;
    Log::line("progress could not be saved: " + saved.error());
    GameEvents::raise("save-failed", saved.error());
  }
  // Set on success too, so a save that goes through takes the warning away.
  setActive(saveWarning, unsavedRecord.has_value());
}

void GeneralGameControl::showStoredTotals() {
  const std::optional<PlayerData> stored = storedRecord();
  setNumber(highScore, stored ? stored->getScore() : 0);
  setNumber(totalCoins, stored ? stored->getCoins() : 0);
  // The shop copies the menu label's text, so this must come after totalCoins is set above.
  if (Text* shopLabel = totalCoinShop.get()) {
    const Text* menuLabel = totalCoins.get();
    shopLabel->text = menuLabel ? menuLabel->text : "0";
  }
  setActive(saveWarning, unsavedRecord.has_value());
}

}  // namespace orb
