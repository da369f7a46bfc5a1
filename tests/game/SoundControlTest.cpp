// The sound control on a small scene of its own: named sounds, the fire loop, the stored mute and
// volume choices across a restart of the program (a fresh engine reading the same settings file).
#include "game/SoundControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Rng.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

// The clip holds seconds * 1000 equal samples to match the 1000 passed to it, so the default of
// 1.0 makes 1000 samples. The name matters more than the sound, because the tests look clips up by
// it.
ClipRef clip(const char* name, float seconds = 1.0f) {
  return std::make_shared<AudioClip>(name, 1000, 1,
                                     std::vector<float>(size_t(seconds * 1000), 0.1f));
}

// One launch of the program: an engine with a recording audio device and a sound control wired
// like the game's.
struct Launch {
  // Stored choices take effect while this constructor runs, so a test that wants particular
  // settings must write them before it creates a Launch.
  Launch() {
    engine.addSystem<AudioSystem>(AudioOutput::Silent);
    Scene& s = engine.scene;
    GameObject& player = s.create("Player");
    auto& effects = player.add<AudioSource>();
    effects.clip = clip("fire");
    effects.loop = true;
    // This source starts without a clip; PlaySound("bgMusic") later gives it one of the tracks in
    // the control's music list.
    GameObject& inGame = s.create("InGameMusic");
    GameObject& menu = s.create("MenuMusic");
    menu.add<AudioSource>().clip = clip("menu");
    GameObject& sfx = s.create("SfxToggle");
    sfx.add<Image>().sprite = on;
    GameObject& mus = s.create("MusicToggle");
    mus.add<Image>().sprite = on;
    GameObject& ctrl = s.create("SoundControl");
    // The object stays inactive until the sources, clips and buttons below are assigned, so the
    // control wakes with all of them in place.
    ctrl.setActive(false);
    ctrl.add<AudioSource>();
    auto& sc = ctrl.add<SoundControl>();
    sc.playerAudioSource = player.get<AudioSource>();
    sc.inGameMusicSource = &inGame.add<AudioSource>();
    sc.menuMusicSource = menu.get<AudioSource>();
    sc.music = {clip("run1"), clip("run2")};
    sc.scoreSound = clip("score");
    sc.clickSound = clip("click");
    sc.coin = clip("coin");
    sc.ice = clip("ice");
    sc.glass = clip("glass");
    sc.hit = clip("hit");
    // The control gets the very clip the effect source already loops, so playing "fire" again
    // leaves a clip of the same name on that source.
    sc.fire = effects.clip;
    sc.sfxButton = &sfx.add<Button>();
    sc.musicButton = &mus.add<Button>();
    sc.SFXMuted = sc.MusicMuted = off;
    sc.SFXUnmuted = sc.MusicUnmuted = on;
    ctrl.setActive(true);
    control = &sc;
    // One frame lets the start-up work finish before a test looks at mutes, volumes, pictures or
    // stored settings.
    engine.runFrame(1.0f / 60.0f);
  }
  NullAudioDevice& rec() { return *engine.system<AudioSystem>()->recorder(); }
  // Counts both ways a sound can start, so a test need not know whether the control plays a
  // source's own clip or a one-shot over it. The count covers what was recorded since the last
  // clearEvents().
  int played(const char* name) {
    return rec().count(AudioEvent::Kind::Play, name) +
           rec().count(AudioEvent::Kind::PlayOneShot, name);
  }
  AudioSource& source(const char* object) { return *engine.scene.find(object)->get<AudioSource>(); }
  const Sprite& picture(const char* object) {
    return engine.scene.find(object)->get<Image>()->sprite;
  }

  // Both pictures are a single pixel of the same four bytes, so only the identity of their
  // textures tells them apart; that is why the tests compare the texture and not its content.
  Sprite on = Sprite::whole(
      std::make_shared<Texture>(1, 1, TextureFormat::Rgba8, std::vector<std::uint8_t>(4, 255)));
  Sprite off = Sprite::whole(
      std::make_shared<Texture>(1, 1, TextureFormat::Rgba8, std::vector<std::uint8_t>(4, 255)));
  Engine engine;
  SoundControl* control = nullptr;
};

class SoundControlTest : public ::testing::Test {
 protected:
  // Each test gets its own settings folder, made before the test body creates a Launch, so no
  // choice stored by another test leaks in.
  TempConfigDir config;
};

TEST_F(SoundControlTest, NamedSoundsPlayOnTheirSourcesAndOtherNamesDoNothing) {
  Launch game;
  struct Case {
    const char* name;
    const char* clip;  // null: nothing plays
  } cases[] = {{"score", "score"}, {"coin", "coin"},  {"freeze", "ice"},  {"unfreeze", "glass"},
               {"hit", "hit"},     {"menu", "menu"},  {"Score", nullptr}, {"COIN", nullptr},
               {"", nullptr},      {"click", nullptr}};
  for (const Case& c : cases) {
    // Without this, start-up events and those of earlier cases would still be recorded, and the
    // empty check for unknown names would fail.
    game.rec().clearEvents();
    game.control->PlaySound(c.name);
    if (c.clip) {
      EXPECT_EQ(game.played(c.clip), 1) << c.name;
    } else {
      EXPECT_TRUE(game.rec().events().empty()) << c.name;
    }
  }
  // One-shots go over the effect source's own clip without replacing it.
  EXPECT_EQ(game.source("Player").clip->name(), "fire");
}

TEST_F(SoundControlTest, RunMusicIsOneOfTheTracksFromItsStart) {
  Launch game;
  Random::seed(7);
  // The first value after seeding with 7 is the reference for the loop below. The wide range makes
  // an accidental match with a later draw very unlikely.
  const int firstDraw = Random::range(0, 1 << 30);
  int seen[2] = {0, 0};
  for (int i = 0; i < 60; ++i) {
    // Every run seeded alike, as with --seed: the track still varies, and the music takes
    // nothing from the draws the field makes.
    Random::seed(7);
    game.control->PlaySound("bgMusic");
    // If choosing a track had used this generator, this would be the second draw after the seed
    // and would differ from firstDraw.
    EXPECT_EQ(Random::range(0, 1 << 30), firstDraw);
    const std::string& name = game.source("InGameMusic").clip->name();
    ASSERT_TRUE(name == "run1" || name == "run2") << name;
    // The comparison serves as the index: run1 counts in seen[0], run2 in seen[1].
    ++seen[name == "run2"];
    EXPECT_TRUE(game.source("InGameMusic").isPlaying());
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  // A list of one track must still yield a valid pick, and it replaces the clip left by the last
  // of the 60 rounds.
  game.control->music = {clip("only")};
  game.control->PlaySound("bgMusic");
  EXPECT_EQ(game.source("InGameMusic").clip->name(), "only");
}

TEST_F(SoundControlTest, StopFireEndsEverythingTheEffectSourcePlaysAndPlayFireBringsTheLoopBack) {
  Launch game;
  AudioSource& effects = game.source("Player");
  effects.play();
  game.control->PlaySound("score");
  // The two sounds are the looping fire clip and the score one-shot on top of it.
  EXPECT_EQ(effects.soundsPlaying(), 2);
  game.control->StopSound("coin");  // only "fire" stops anything
  EXPECT_EQ(effects.soundsPlaying(), 2);
  game.control->StopSound("fire");
  EXPECT_EQ(effects.soundsPlaying(), 0);
  game.control->PlaySound("fire");
  EXPECT_TRUE(effects.isPlaying());
  EXPECT_EQ(effects.clip->name(), "fire");
}

TEST_F(SoundControlTest, FirstLaunchWritesBothChoicesOnAndClicksSound) {
  Launch game;
  // The fallback of -1 tells a missing key from a stored 1, so this passes only if the launch
  // wrote the choice itself.
  EXPECT_EQ(Settings::getInt(SoundControl::kSoundEffectsOn, -1), 1);
  EXPECT_EQ(Settings::getInt(SoundControl::kMusicOn, -1), 1);
  EXPECT_FALSE(game.source("Player").mute);
  EXPECT_FALSE(game.source("MenuMusic").mute);
  game.control->PlayClickSound();
  EXPECT_EQ(game.played("click"), 1);
}

TEST_F(SoundControlTest, MuteChoicesHoldAcrossARestartOfTheProgram) {
  {
    // The inner block ends this launch, engine included, before the settings are reloaded, so the
    // next one can learn the choices only from what was stored.
    Launch game;
    game.control->ChangeSoundEffectsState();
    game.control->ChangeMusicState();
    EXPECT_TRUE(game.source("Player").mute);
    EXPECT_TRUE(game.source("InGameMusic").mute);
    EXPECT_TRUE(game.source("MenuMusic").mute);
  }
  Settings::reload();
  {
    Launch game;
    EXPECT_TRUE(game.source("Player").mute);
    EXPECT_TRUE(game.source("InGameMusic").mute);
    EXPECT_TRUE(game.source("MenuMusic").mute);
    EXPECT_EQ(game.picture("SfxToggle").texture, game.off.texture);
    EXPECT_EQ(game.picture("MusicToggle").texture, game.off.texture);
    game.control->PlayClickSound();
    // With effects muted the click is not started at all, rather than started silently: the
    // recorder sees no play event.
    EXPECT_EQ(game.played("click"), 0);
    // Music back on unmutes both music sources together.
    game.control->ChangeMusicState();
    EXPECT_FALSE(game.source("InGameMusic").mute);
    EXPECT_FALSE(game.source("MenuMusic").mute);
    EXPECT_EQ(game.picture("MusicToggle").texture, game.on.texture);
    EXPECT_EQ(Settings::getInt(SoundControl::kMusicOn), 1);
  }
}

TEST_F(SoundControlTest, StoredValuesOutOfRangeAreReadSafely) {
  Settings::setInt(SoundControl::kSoundEffectsOn, 7);  // anything but 0 is on
  Settings::setInt(SoundControl::kMusicOn, -3);
  // Volumes are stored as whole percentages and limited to 0..100 when read: 250 becomes 1.0 and
  // -40 becomes 0.0.
  Settings::setInt(SoundControl::kMusicVolume, 250);
  Settings::setInt(SoundControl::kEffectsVolume, -40);
  Launch game;
  EXPECT_FALSE(game.source("Player").mute);
  EXPECT_FALSE(game.source("MenuMusic").mute);
  EXPECT_FLOAT_EQ(game.control->MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(game.control->EffectsVolume(), 0.0f);
  EXPECT_FLOAT_EQ(game.source("Player").volume, 0.0f);
  game.control->PlayClickSound();
  // The effects volume is 0 here, yet the click is still started; the on/off choice decides that,
  // not the volume.
  EXPECT_EQ(game.played("click"), 1);
}

TEST_F(SoundControlTest, VolumesScaleTheDesignTimeVolumesAndHoldAcrossLaunches) {
  {
    Launch game;
    game.control->SetMusicVolume(0.25f);
    // 1.7 is above the top of the range, so it is held to 1.0 and stored as 100, while 0.25 above
    // is stored as 25.
    game.control->SetEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(game.source("MenuMusic").volume, 0.25f);
    EXPECT_FLOAT_EQ(game.source("Player").volume, 1.0f);
  }
  Settings::reload();
  Launch game;
  EXPECT_EQ(Settings::getInt(SoundControl::kMusicVolume), 25);
  EXPECT_EQ(Settings::getInt(SoundControl::kEffectsVolume), 100);
  EXPECT_FLOAT_EQ(game.source("MenuMusic").volume, 0.25f);
  // The run music takes the stored volume at launch, before any track has been put on its source.
  EXPECT_FLOAT_EQ(game.source("InGameMusic").volume, 0.25f);
}

}  // namespace
}  // namespace orb::test
