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

 private:
  bool paused = true;
  Ref<GameObject> solarSystemInstanced;
  Ref<GameObject> blackHoleInstanced;
  std::int32_t i = 0;
};

}  // namespace orb
