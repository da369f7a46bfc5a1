#pragma once
// The game's life cycle across reloads of "MainScene": the main menu, the start of a run (with
// the tutorial before the first one), pause, leaving a run, the in-run score and coins, the loss
// menu, the level pass and the two rewards. One controller sits on the "GameControl" object of
// every load of the scene; what must outlive a reload is static, everything else is rebuilt.
//
// Operations taking no arguments are bound to on-screen buttons by the scene builder; the player
// meteor calls UpdateScore, GiveCoin and starts OnLost / PassLevel on itself; the ad manager calls
// ShowExtraLifeBtn / ShowDoubleCoinsBtn on the frame after a reward was earned.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "save/PlayerData.h"

namespace orb {

class AdManager;
class Camera;
class PlayerMove;
class SoundControl;
class Text;
class Toggle;
class Tutorial;

class GeneralGameControl : public Behaviour {
  ORB_COMPONENT(GeneralGameControl)
 public:
  void Start() override;

  // Run frame.
  Routine ShowMenu();
  void PlayGame();
  void PauseGame();
  void GoToMenu();
  void RestartGame();
  void DoSelection();
  void SaveActualData();
  void SaveTutorial();
  void BorrarDatos();
  void ShowOptions();
  void ShowCredits();

  // Events inside a run.
  void UpdateScore(std::int32_t scoreGived);
  void GiveCoin();
  Routine OnLost();
  Routine PassLevel();
  void ShowExtraLifeBtn();
  void ShowDoubleCoinsBtn();
  void ExtraLife();
  void GiveDoubleCoins();
  // While the loss menu shows: each advertisement button is interactable exactly while this loss
  // may offer it and its advertisement is loaded, so one that loads late (or again, after an ad
  // closed early) wakes its button, and one that went away greys it out.
  void refreshAdButtons();

  // For the pause keys, the focus-loss pause and the screens.
  bool isPaused() const { return paused; }
  // A run is on screen: the player's objects are active and the menu is not.
  bool inRun() const;

  // Design time, in declaration order.
  Ref<GameObject> playerElements;
  Ref<PlayerMove> playerMove;
  Ref<AdManager> adManager;
  Ref<Text> scoreText;
  Ref<Text> coinText;
  Ref<GameObject> onDeadMenu;
  Ref<GameObject> onPauseMenu;
  Ref<GameObject> receiveExtraLifeBtn;
  Ref<GameObject> receiveDoubleCoinsBtn;
  Ref<GameObject> pauseButton;
  Ref<GameObject> showExtraLifeAdBtn;
  Ref<GameObject> doubleCoinsAdBtn;
  Ref<GameObject> playerScoreIF;
  Ref<Toggle> enemyToggle;
  Ref<GameObject> GameElements;
  Ref<GameObject> mapGenerator;
  Ref<GameObject> meteorEnemy;
  Ref<GameObject> MenuElements;
  Ref<GameObject> solarSystemParent;  // template
  Ref<GameObject> blackHoleParent;    // template
  Ref<Text> highScore;
  Ref<Text> totalCoins;
  Ref<Text> totalCoinShop;
  Ref<GameObject> options;
  Ref<GameObject> credits;
  Ref<GameObject> shop;
  float timeAfterLose = 2.0f;  // seconds of scaled time
  Ref<Camera> gameCamera;
  std::vector<Color> bgColors;          // at least one
  std::int32_t maxCameraViewField = 0;  // degrees
  Ref<SoundControl> soundCtrl;
  Ref<Tutorial> tutorial;
  // Shown on the main menu while the last save could not be written.
  Ref<GameObject> saveWarning;

  // Kept across scene loads, with their values at program start.
  static bool haveLost;
  static bool passLevel;
  static bool extraLife;
  static bool enemyActive;
  static bool extraLifeGived;
  static bool doubleCoinsGived;
  static std::optional<PlayerData> playerData;  // the working record
  static std::int32_t level;
  static float cameraSize;
  // The merged record of a save that could not be written; it stands in for "player.dta" until a
  // save succeeds, so a full disk or a read-only folder loses no progress while the program runs.
  static std::optional<PlayerData> unsavedRecord;
  // "player.dta" exists but the system refused to read it (permissions, no free handle): the
  // session never writes over it.
  static bool playerFileUnreadable;

 private:
  // "player.dta" as the game sees it: the unsaved record when there is one, else the file (an
  // unreadable file is set aside and reads as none).
  static std::optional<PlayerData> storedRecord();
  // Writes `record`; on failure keeps it as the unsaved record, logs and warns on the menu.
  void writeRecord(const PlayerData& record);
  void showStoredTotals();

  bool paused = true;
  Ref<GameObject> solarSystemInstanced;
  Ref<GameObject> blackHoleInstanced;
  std::int32_t i = 0;

 public:
  // The pause menu's resume button: hidden when, after double coins, that menu stands in for the
  // loss menu while time stands still.
  static constexpr const char* kResumeButton = "ResumeButton";

 private:
  // Whether `adManager` holds the named rewarded advertisement loaded (false without a manager).
  bool adReady(const std::string& adName) const;

  // What the last loss may offer, taken from extraLifeGived / doubleCoinsGived before it cleared
  // them.
  bool extraLifeOffered_ = false;
  bool doubleCoinsOffered_ = false;
};

}  // namespace orb
