// The game's flow through the real "MainScene" and its screens, buttons pressed by their object
// names: first launch and the tutorial, leaving runs and what is saved, the data reset, level
// colours, the mute choices across a restart of the program, pausing and the keyboard focus.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

#include "content/Content.h"
#include "content/art/Icons.h"
#include "content/scenes/MainScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileIO.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GeneralGameControl.h"
#include "game/MenuNavigation.h"
#include "game/PlayerPreferences.h"
#include "game/Tutorial.h"
#include "player/PlayerMove.h"
#include "save/CharactersData.h"
#include "save/SaveSystem.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

class GameFlowTest : public ByNameTest {
 protected:
  GameFlowTest() : data_(freshTempDir("flow")) { Paths::setDataDirOverride(data_); }
  ~GameFlowTest() override {
    GeneralGameControl::haveLost = GeneralGameControl::passLevel = false;
    GeneralGameControl::extraLife = false;
    GeneralGameControl::level = 0;
    GeneralGameControl::playerData.reset();
    GeneralGameControl::unsavedRecord.reset();
    GeneralGameControl::playerFileUnreadable = false;
    PlayerMove::score = 0;
    engine_.reset();
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // A launch of the program: a fresh engine opening "MainScene".
  void launch() {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    content::installSystems(*engine_, false);
    content::registerAll(engine_->scene);
    engine_->scene.loadSceneNow(content::kMainScene);
  }
  Engine& game() override { return *engine_; }
  float timeScale() const { return engine_->time.timeScale; }
  Input& input() { return engine_->input; }
  static std::optional<PlayerData> stored() {
    auto r = SaveSystem::LoadData<PlayerData>("player.dta");
    return r ? r.value() : std::nullopt;
  }
  static void store(PlayerData d) { ASSERT_TRUE(SaveSystem::SaveData(d, "player.dta")); }
  // From the menu into a run, the tutorial already seen.
  void startRun() {
    press("PlayButton");
    ASSERT_TRUE(shown("Player"));
  }

  TempConfigDir config_;
  std::filesystem::path data_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(GameFlowTest, FirstLaunchCreatesTheRecordAndTheTutorialComesBeforeTheFirstRun) {
  launch();
  frames(2);
  ASSERT_TRUE(stored());
  EXPECT_EQ(*stored(), PlayerData(0, 0, false));
  EXPECT_TRUE(shown("MainMenu"));
  EXPECT_EQ(text("HighScoreText"), "0");
  EXPECT_EQ(text("TotalCoinsText"), "0");
  EXPECT_FALSE(shown("Player"));
  EXPECT_FALSE(shown("MapGenerator"));
  EXPECT_FALSE(shown("MeteorEnemy"));

  press("PlayButton");
  EXPECT_TRUE(shown("Tutorial"));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_FALSE(shown("Player"));
  EXPECT_TRUE(stored()->getTutorialViewed());  // marked as soon as it opened

  press("TutorialClose");
  EXPECT_FALSE(shown("Tutorial"));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(shown("Player"));
  EXPECT_TRUE(shown("MapGenerator"));
  EXPECT_TRUE(shown("MeteorEnemy"));
  EXPECT_TRUE(shown("Hud"));
  EXPECT_FALSE(shown("MainMenu"));
}

TEST_F(GameFlowTest, TutorialPagesForwardAndBackAndHidesTheButtonAtEachEnd) {
  launch();
  frames(2);
  press("PlayButton");
  Tutorial& t = *find("Tutorial").get<Tutorial>();
  const int last = static_cast<int>(t.stepObjects.size()) - 1;
  ASSERT_GE(last, 3);
  auto check = [&](int index, bool previous, bool next, const char* after) {
    EXPECT_EQ(t.index, index) << after;
    EXPECT_EQ(shown("TutorialPrevious"), previous) << after;
    EXPECT_EQ(shown("TutorialNext"), next) << after;
    for (int i = 0; i <= last; ++i)
      EXPECT_EQ(t.stepObjects[size_t(i)]->activeSelf(), i == index) << after << " step " << i;
  };
  check(0, false, true, "opening");
  for (int i = 1; i < last; ++i) {
    press("TutorialNext");
    check(i, true, true, "next");
  }
  press("TutorialNext");
  check(last, true, false, "next to the last");
  t.NextStep();  // its button is hidden there; paging on stays on the last step
  check(last, true, false, "next at the last");
  press("TutorialPrevious");
  check(last - 1, true, true, "previous");
  for (int i = last - 2; i >= 0; --i)
    press("TutorialPrevious");
  check(0, false, true, "back to the first");
  t.PreviousStep();
  check(0, false, true, "previous at the first");
}

TEST_F(GameFlowTest, LeavingARunKeepsTheBestScoreAndAddsTheCoins) {
  struct Case {
    int storedScore, runScore, expected;
    const char* leaveBy;
  } cases[] = {
      {50, 40, 50, "MenuButton"}, {50, 60, 60, "MenuButton"}, {50, 50, 50, "RestartButton"}};
  for (const Case& c : cases) {
    store(PlayerData(c.storedScore, 10, true));
    launch();
    frames(2);
    EXPECT_EQ(text("HighScoreText"), std::to_string(c.storedScore));
    startRun();
    GeneralGameControl::playerData->setScore(c.runScore);
    GeneralGameControl::playerData->setCoins(4);
    PlayerMove::score = 9;
    press("PauseButton");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("PauseMenu"));
    press(c.leaveBy);
    frames(2);  // the reload, then the menu routine's second step
    EXPECT_EQ(*stored(), PlayerData(c.expected, 14, true)) << c.runScore;
    EXPECT_EQ(PlayerMove::score, 0);
    const bool restarted = std::string(c.leaveBy) == "RestartButton";
    EXPECT_EQ(shown("Player"), restarted);
    if (!restarted) {
      EXPECT_EQ(text("HighScoreText"), std::to_string(c.expected));
      EXPECT_EQ(text("TotalCoinsText"), "14");
    }
    EXPECT_EQ(timeScale(), 1.0f);
    GeneralGameControl::haveLost = false;
  }
}

TEST_F(GameFlowTest, ResetAsksFirstThenClearsTheRecordAndKeepsTheCharacters) {
  store(PlayerData(120, 35, true));
  const CharactersData owned({1, 0, 2, 1});
  ASSERT_TRUE(SaveSystem::SaveData(owned, "characters.dta"));
  launch();
  frames(2);
  press("OptionsButton");
  EXPECT_TRUE(shown("OptionsPanel"));
  press("ResetDataButton");
  EXPECT_TRUE(shown("ResetConfirm"));
  press("ResetConfirmNo");
  EXPECT_EQ(*stored(), PlayerData(120, 35, true));  // nothing erased without the second yes
  press("ResetDataButton");
  press("ResetConfirmYes");
  EXPECT_FALSE(shown("ResetConfirm"));
  EXPECT_EQ(*stored(), PlayerData(0, 0, false));
  EXPECT_EQ(text("HighScoreText"), "0");
  EXPECT_EQ(text("TotalCoinsText"), "0");
  EXPECT_EQ(SaveSystem::LoadData<CharactersData>("characters.dta").value(), owned);
  press("OptionsClose");
  press("PlayButton");
  EXPECT_TRUE(shown("Tutorial"));  // the tutorial comes again
}

TEST_F(GameFlowTest, ALevelPassOpensWithABlackHoleAndTheLevelsBackgroundColour) {
  store(PlayerData(0, 0, true));
  const std::vector<Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  const int expected[] = {1, 2, 0, 1};
  for (int level = 1; level <= 4; ++level) {
    GeneralGameControl::haveLost = GeneralGameControl::passLevel = true;
    GeneralGameControl::level = level;
    launch();
    ctrl().bgColors = colors;
    frames(1);
    const Color bg = find("Main Camera").get<Camera>()->backgroundColor;
    const Color want = colors[size_t(expected[level - 1])];
    EXPECT_TRUE(bg.r == want.r && bg.g == want.g && bg.b == want.b) << "level " << level;
    EXPECT_FALSE(GeneralGameControl::passLevel);
    GameObject& hole = *find("GameControl").children().back();
    EXPECT_EQ(hole.tag(), "BlackHole");
    EXPECT_EQ(hole.get<Collider>(), nullptr);
  }
  // A run from the menu keeps the designed colour.
  GeneralGameControl::haveLost = false;
  launch();
  frames(2);
  const Color designed = find("Main Camera").get<Camera>()->backgroundColor;
  startRun();
  EXPECT_EQ(find("Main Camera").get<Camera>()->backgroundColor.g, designed.g);
}

TEST_F(GameFlowTest, MuteChoicesMadeInOptionsHoldAcrossARestartOfTheProgram) {
  launch();
  frames(2);
  press("OptionsButton");
  press("SfxButton");
  press("MusicButton");
  launch();
  frames(2);
  EXPECT_TRUE(find("Player").get<AudioSource>()->mute);
  EXPECT_TRUE(find("MenuMusic").get<AudioSource>()->mute);
  EXPECT_TRUE(find("InGameMusic").get<AudioSource>()->mute);
  EXPECT_EQ(find("SfxButton").get<Image>()->sprite.texture, content::icons().soundOff.texture);
  EXPECT_EQ(find("MusicButton").get<Image>()->sprite.texture, content::icons().musicOff.texture);
  press("OptionsButton");
  press("MusicButton");
  EXPECT_FALSE(find("MenuMusic").get<AudioSource>()->mute);
  EXPECT_FALSE(find("InGameMusic").get<AudioSource>()->mute);
}

// F11 (or the window manager) changes full screen outside the options toggle: what the window
// then reports is stored for the next launch and shown on the toggle, in the menu and in a run.
// A launch whose window never reports full screen (headless) leaves the stored choice alone.
TEST_F(GameFlowTest, FullScreenChangedByTheWindowIsStoredAndShownOnTheToggle) {
  store(PlayerData(0, 0, true));
  const auto toggled = [&] { return find("FullScreenToggle").get<Toggle>()->isOn(); };
  const auto stored = [] { return Settings::getInt(PlayerPreferences::kFullScreen, -1); };
  launch();
  frames(2);
  input().setFullScreen(true);
  frames(1);
  EXPECT_EQ(stored(), 1);
  EXPECT_TRUE(toggled());

  launch();
  frames(3);
  EXPECT_EQ(stored(), 1);
  EXPECT_TRUE(toggled());
  startRun();
  input().setFullScreen(true);
  frames(1);
  input().setFullScreen(false);
  frames(1);
  EXPECT_EQ(stored(), 0);
  EXPECT_FALSE(toggled());
}

TEST_F(GameFlowTest, TheMenuMusicGivesWayToARunsMusicAndComesBackWithTheMenu) {
  store(PlayerData(0, 0, true));
  launch();
  frames(2);
  auto playing = [&](const char* source) { return find(source).get<AudioSource>()->isPlaying(); };
  EXPECT_TRUE(playing("MenuMusic"));
  EXPECT_FALSE(playing("InGameMusic"));
  startRun();
  EXPECT_FALSE(playing("MenuMusic"));
  EXPECT_TRUE(playing("InGameMusic"));
  press("PauseButton");
  EXPECT_TRUE(playing("InGameMusic"));  // a pause holds the game, not its music
  press("MenuButton");
  frames(1);
  EXPECT_TRUE(playing("MenuMusic"));
  EXPECT_FALSE(playing("InGameMusic"));
}

TEST_F(GameFlowTest, LosingTheFocusPausesAndResumingCountsDownInRealTime) {
  store(PlayerData(0, 0, true));
  launch();
  frames(2);
  startRun();
  input().setFocusLost(true);
  frames(1);
  EXPECT_TRUE(ctrl().isPaused());
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown("PausePanel"));

  press("ResumeButton");
  EXPECT_TRUE(shown("Countdown"));
  EXPECT_FALSE(shown("PausePanel"));
  frames(60 * 2 + 50);  // under three seconds: still stopped
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(find("Countdown").findChild("Text")->get<Text>()->text, "1");
  frames(20);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(ctrl().isPaused());
  EXPECT_FALSE(shown("PauseMenu"));

  // The pause key pauses; losing the focus during the countdown goes back to the pause menu.
  input().pressButton(InputButton::Pause);
  frames(1);
  EXPECT_TRUE(ctrl().isPaused());
  input().pressButton(InputButton::Pause);
  frames(30);
  EXPECT_TRUE(shown("Countdown"));
  input().setFocusLost(true);
  frames(1);
  EXPECT_FALSE(shown("Countdown"));
  EXPECT_TRUE(shown("PausePanel"));
  frames(60 * 4);
  EXPECT_EQ(timeScale(), 0.0f);
}

// Escape is both a cancel and a pause key: each screen takes it once, as one or the other.
TEST_F(GameFlowTest, EscapeDoesOneThingOnEachScreen) {
  launch();
  frames(2);
  auto escape = [&] {
    input().pressButton(InputButton::Cancel);
    input().pressButton(InputButton::Pause);
    frames(2);
  };
  press("OptionsButton");
  escape();
  EXPECT_FALSE(shown("OptionsPanel"));
  EXPECT_TRUE(shown("MainMenu"));

  press("PlayButton");  // the first run opens the tutorial
  escape();
  EXPECT_FALSE(shown("Tutorial"));
  EXPECT_TRUE(shown("Player"));
  EXPECT_FALSE(ctrl().isPaused());
  EXPECT_EQ(timeScale(), 1.0f);

  escape();
  EXPECT_TRUE(ctrl().isPaused());
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_FALSE(shown("Countdown"));
  escape();
  EXPECT_TRUE(shown("Countdown"));
  frames(60 * 3 + 10);
  EXPECT_FALSE(ctrl().isPaused());
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(GameFlowTest, FocusLossInTheMenuOrTheTutorialChangesNothing) {
  launch();
  frames(2);
  input().setFocusLost(true);
  frames(1);
  EXPECT_FALSE(shown("PauseMenu"));
  press("PlayButton");
  input().setFocusLost(true);
  input().pressButton(InputButton::Pause);
  frames(1);
  EXPECT_FALSE(shown("PauseMenu"));
  EXPECT_TRUE(shown("Tutorial"));
}

TEST_F(GameFlowTest, KeysMoveAVisibleFocusPressItAndCloseThePanel) {
  launch();
  frames(2);
  MenuNavigation& nav = *find("GameControl").get<MenuNavigation>();
  auto key = [&](InputButton b) {
    input().pressButton(b);
    frames(2);
  };
  EXPECT_EQ(nav.focused(), nullptr);
  EXPECT_FALSE(shown("FocusFrame"));
  key(InputButton::Down);
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->name(), "PlayButton");
  EXPECT_TRUE(shown("FocusFrame"));
  key(InputButton::Down);
  EXPECT_EQ(nav.focused()->name(), "ShopButton");
  key(InputButton::Down);
  EXPECT_EQ(nav.focused()->name(), "OptionsButton");
  key(InputButton::Right);
  EXPECT_EQ(nav.focused()->name(), "CreditsButton");
  key(InputButton::Left);
  key(InputButton::Submit);
  EXPECT_TRUE(shown("OptionsPanel"));
  key(InputButton::Down);  // the focus moved into the panel on top
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_TRUE(nav.focused()->name() != "OptionsButton");
  key(InputButton::Cancel);
  EXPECT_FALSE(shown("OptionsPanel"));
}

// A "player.dta" that holds no player record is set aside with a log line naming it, and the menu
// comes up as after a first launch; a bad "characters.dta" likewise gives the first character.
TEST_F(GameFlowTest, BadSaveFilesAreSetAsideAndTheGameStartsAsAfterAFirstLaunch) {
  const std::filesystem::path save = data_ / "player.dta";
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"garbage", [&] { ASSERT_TRUE(writeFileAtomic(save, std::string("not a save at all"))); }},
      {"another class",
       [&] {
         ASSERT_TRUE(SaveSystem::SaveData(CharactersData({0, 1}), "player.dta"));
       }},
      {"a folder", [&] { std::filesystem::create_directory(save); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    c.spoil();
    Log::clear();
    launch();
    frames(2);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_EQ(text("HighScoreText"), "0");
    EXPECT_EQ(text("TotalCoinsText"), "0");
    EXPECT_EQ(*stored(), PlayerData(0, 0, false));
    EXPECT_TRUE(std::filesystem::exists(data_ / "player.dta.corrupt"));
    EXPECT_GE(Log::count(save.string()), 1);
    EXPECT_FALSE(shown("SaveWarning"));
  }

  store(PlayerData(0, 0, true));
  ASSERT_TRUE(writeFileAtomic(data_ / "characters.dta", std::string("\x01garbage")));
  PlayerMove::characterIndex = 3;
  launch();
  frames(2);
  startRun();
  EXPECT_EQ(PlayerMove::characterIndex, 0);
  EXPECT_TRUE(std::filesystem::exists(data_ / "characters.dta.corrupt"));
}

// A good "player.dta" the system will not let us read stays as it is: the game plays on without
// writing over it and the menu says that progress cannot be saved. In a child process, which may
// give up its rights.
TEST_F(GameFlowTest, ASaveTheSystemCannotReadIsNeverWrittenOver) {
  const std::filesystem::path save = data_ / "player.dta";
  store(PlayerData(300, 70, true));
  const std::optional<std::string> before = readFileText(save);
  ASSERT_TRUE(before);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::filesystem::permissions(save, std::filesystem::perms::none);
    // The folder stays writable: only the game's own care keeps the file from being replaced.
    std::filesystem::permissions(data_, std::filesystem::perms::all);
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(90);  // root reads anything
    launch();
    frames(2);
    if (!shown("SaveWarning")) ::_exit(91);
    if (Log::count("Permission denied") < 1) ::_exit(92);
    press("PlayButton");  // the tutorial: the working record says it was never shown
    press("TutorialClose");
    press("PauseButton");
    press("MenuButton");
    frames(2);
    if (!shown("SaveWarning")) ::_exit(93);
    engine_.reset();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::filesystem::permissions(
      save, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(readFileText(save), before);
  EXPECT_FALSE(std::filesystem::exists(data_ / "player.dta.corrupt"));
}

// Writes fail while this lives: no file may grow past zero bytes (what a full disk looks like).
class WritesFail {
 public:
  WritesFail() {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~WritesFail() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(GameFlowTest, AFailedSaveKeepsTheRunInMemoryWarnsAndIsWrittenByTheNextSave) {
  store(PlayerData(20, 5, true));
  launch();
  frames(2);
  EXPECT_FALSE(shown("SaveWarning"));
  startRun();
  GeneralGameControl::playerData->setScore(30);
  GeneralGameControl::playerData->setCoins(7);
  {
    const WritesFail full;
    press("PauseButton");
    press("MenuButton");
    frames(2);
  }
  EXPECT_EQ(*stored(), PlayerData(20, 5, true));  // the file as it was
  EXPECT_GE(Log::count("progress could not be saved"), 1);
  EXPECT_TRUE(shown("SaveWarning"));
  EXPECT_EQ(text("HighScoreText"), "30");
  EXPECT_EQ(text("TotalCoinsText"), "12");

  startRun();
  GeneralGameControl::playerData->setCoins(3);
  press("PauseButton");
  press("MenuButton");
  frames(2);
  EXPECT_EQ(*stored(), PlayerData(30, 15, true));
  EXPECT_FALSE(shown("SaveWarning"));
  EXPECT_EQ(text("TotalCoinsText"), "15");
}

}  // namespace
}  // namespace orb::test
