/*
 * Checks how AudioSource turns its fields and calls into voices on an output device. The fixture
 * runs an Engine whose AudioSystem plays on a NullAudioDevice, which makes no sound but records
 * events and moves its voices on as frames pass. Tests call the source, run frames for time to
 * pass and for changed fields to take effect, then read the device's events, gains and voice
 * count. The last tests cover a source in an engine without an audio system, and the null device
 * by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"

namespace orb {
namespace {

using Kind = AudioEvent::Kind;

// A clip of `seconds` of a quiet constant level: length is all these tests look at.
ClipRef clipOf(const std::string& name, float seconds) {
  // At 1000 samples a second a frame is a millisecond, so 0.3 s gives 300 samples and 0 s gives an
  // empty clip.
  const size_t frames = static_cast<size_t>(seconds * 1000.0f);
  return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<float>(frames, 0.1f));
}

// The members are built in the order they are declared, each from the ones above it, so that order
// has to stay. The constructor body runs after them, and so also clears what was logged while the
// engine was set up.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    Log::setEchoToStderr(false);
    Log::clear();
  }
  ~AudioSourceTest() override { Log::setEchoToStderr(true); }

  // Real seconds pass in frames of 0.1 s.
  void pass(float seconds) {
    // Adding 0.5 rounds to the nearest count, so a product just under a whole number loses no
    // frame: 0.6 s is 6 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
      engine.runFrame(0.1f);
  }

  Engine engine;
  AudioSystem& audio = engine.addSystem<AudioSystem>();
  // recorder() is null when the system plays on a real sound card, so this dereference relies on
  // the default output being the null device.
  NullAudioDevice& device = *audio.recorder();
  GameObject& speaker = engine.scene.create("speaker");
  AudioSource& source = speaker.add<AudioSource>();
  ClipRef music = clipOf("music", 5.0f);
  ClipRef coin = clipOf("coin", 0.3f);
};

TEST_F(AudioSourceTest, PlayOnceSoundsOverTheOwnClipWithoutReplacingIt) {
  source.clip = music;
  source.loop = true;
  source.volume = 0.5f;
  source.play();
  source.playOneShot(coin, 0.8f);

  EXPECT_EQ(source.clip, music);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.soundsPlaying(), 2);
  ASSERT_EQ(device.events().size(), 2u);
  const AudioEvent& play = device.events()[0];
  EXPECT_EQ(play.kind, Kind::Play);
  EXPECT_EQ(play.clip, music);
  EXPECT_TRUE(play.loop);
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_EQ(play.object, "speaker");
  const AudioEvent& once = device.events()[1];
  EXPECT_EQ(once.kind, Kind::PlayOneShot);
  EXPECT_EQ(once.clip, coin);
  // A one-shot's own volume is scaled by the source's: 0.8 * 0.5.
  EXPECT_FLOAT_EQ(once.volume, 0.4f);

  pass(0.5f);  // the one-shot has ended; the loop goes on
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.soundsPlaying(), 1);
  EXPECT_EQ(source.clip, music);
}

// The clip lasts 1 s. It is restarted at 0.6 s, is 0.6 s in at the first check and would have
// ended 0.1 s later without the restart. It ends during the last 0.5 s, while the 5 s one-shot has
// only played 1.1 s.
TEST_F(AudioSourceTest, PlayRestartsTheOwnClipFromItsStartAndLeavesOneShots) {
  source.clip = clipOf("one second", 1.0f);
  source.play();
  pass(0.6f);
  source.playOneShot(music);
  source.play();
  EXPECT_EQ(device.voicesPlaying(), 2u);  // the restarted clip and the one-shot; no third voice
  pass(0.6f);
  EXPECT_TRUE(source.isPlaying()) << "1.2 s after the first play, 0.6 s after the restart";
  pass(0.5f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.soundsPlaying(), 1);  // the one-shot is still going
}

TEST_F(AudioSourceTest, StopEndsTheOwnClipAndEveryOneShot) {
  source.clip = music;
  source.loop = true;
  source.play();
  source.playOneShot(coin);
  source.playOneShot(music);
  source.stop();

  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.soundsPlaying(), 0);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  // One event stands for the whole stop, though three voices ended.
  EXPECT_EQ(device.count(Kind::Stop), 1);
  pass(0.2f);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  EXPECT_EQ(audio.sourcesPlaying(), 0u);

  source.stop();  // stopping a silent source is harmless, and still recorded
  EXPECT_EQ(device.count(Kind::Stop), 2);
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndMuteAppliesToWhatIsSounding) {
  source.clip = music;
  source.volume = 0.7f;
  source.mute = true;
  source.play();
  source.playOneShot(coin);

  ASSERT_EQ(device.events().size(), 2u);
  for (const AudioEvent& e : device.events()) {
    EXPECT_TRUE(e.muted);
    EXPECT_EQ(e.gain(), 0.0f);
  }
  EXPECT_TRUE(source.isPlaying()) << "a muted source still plays";
  EXPECT_EQ(device.voicesPlaying(), 2u);

  source.mute = false;  // unmuting brings back what is still sounding, at the source's volume
  pass(0.1f);
  // The 0.3 s coin has played for 0.1 s, so it still counts beside the music.
  EXPECT_EQ(source.soundsPlaying(), 2);
  source.playOneShot(coin, 0.5f);
  EXPECT_FALSE(device.events().back().muted);
  EXPECT_FLOAT_EQ(device.events().back().gain(), 0.35f);

  source.mute = true;
  pass(0.1f);
  // Voices are numbered from 1 in the order they start: the music, the first coin and the second.
  // After 0.2 s in all, none has ended.
  for (VoiceId v = 1; v <= 3; ++v)
    EXPECT_EQ(device.gainOf(v), 0.0f) << "voice " << v;
}

TEST_F(AudioSourceTest, VolumeChangesReachPlayingVoicesAndAreClamped) {
  source.clip = music;
  source.play();
  source.playOneShot(coin, 0.5f);
  const VoiceId own = 1, once = 2;
  struct Case {
    float volume, own, once;
  };
  // The source's volume is held to 0..1 before the one-shot's 0.5 is applied, so 3.0 gives the
  // one-shot 0.5 and not 1.0. Not-a-number counts as silence.
  for (const Case& c : {Case{0.4f, 0.4f, 0.2f}, Case{3.0f, 1.0f, 0.5f}, Case{-1.0f, 0.0f, 0.0f},
                        Case{std::nanf(""), 0.0f, 0.0f}}) {
    source.volume = c.volume;
    // volume is a plain field, so a frame has to run before the voices follow it. Four frames of
    // 0.01 s stay well within the coin's 0.3 s.
    engine.runFrame(0.01f);
    EXPECT_FLOAT_EQ(device.gainOf(own), c.own) << "volume " << c.volume;
    EXPECT_FLOAT_EQ(device.gainOf(once), c.once) << "volume " << c.volume;
  }
}

TEST_F(AudioSourceTest, ClipVolumeScalesTheOwnClipOnly) {
  source.clip = music;
  source.volume = 0.8f;
  source.clipVolume = 0.5f;
  source.play();  // starts at the scaled gain, before any frame applies it
  EXPECT_FLOAT_EQ(device.gainOf(1), 0.4f);
  source.playOneShot(coin, 0.5f);
  struct Case {
    float volume, clipVolume, own, once;
  };
  // The own clip gets volume * clipVolume, 0.8 * 0.25 = 0.2 in the first case, and the one-shot
  // gets volume * 0.5 = 0.4 whatever clipVolume is. A clipVolume of 4 cannot lift the gain above
  // 1.
  for (const Case& c : {Case{0.8f, 0.25f, 0.2f, 0.4f}, Case{1.0f, 4.0f, 1.0f, 0.5f},
                        Case{0.6f, -1.0f, 0.0f, 0.3f}, Case{0.6f, std::nanf(""), 0.0f, 0.3f}}) {
    source.volume = c.volume;
    source.clipVolume = c.clipVolume;
    engine.runFrame(0.01f);
    EXPECT_FLOAT_EQ(device.gainOf(1), c.own) << "clip volume " << c.clipVolume;
    EXPECT_FLOAT_EQ(device.gainOf(2), c.once) << "clip volume " << c.clipVolume;
  }
}

TEST_F(AudioSourceTest, SoundsKeepRealTimeWhateverTheTimeScale) {
  source.clip = coin;
  engine.time.timeScale = 0.0f;  // the game is paused; its clicks and music are not
  source.play();
  // 0.2 s is inside the 0.3 s clip and 0.4 s is past it, so the clip ends on time although game
  // time stands still.
  pass(0.2f);
  EXPECT_TRUE(source.isPlaying());
  pass(0.2f);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.play();
  pass(2.0f);
  EXPECT_TRUE(source.isPlaying());
}

// The second spent paused does not count: the 0.3 s clip still needs more than 0.2 s after the
// pause to end.
TEST_F(AudioSourceTest, PausedAudioHoldsEverySoundWhereItIs) {
  source.clip = coin;
  source.play();
  audio.setPaused(true);
  pass(1.0f);
  EXPECT_TRUE(source.isPlaying());
  audio.setPaused(false);
  pass(0.2f);
  EXPECT_TRUE(source.isPlaying());
  pass(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

// Hold and pause are kept apart, and either one stops the sounds. Lifting the pause must leave the
// hold in force, or the clip would run out during the second that follows.
TEST_F(AudioSourceTest, TheGamesHoldOutlastsTheWindowsPause) {
  source.clip = coin;
  source.play();
  audio.setHeld(true);
  audio.setPaused(true);  // minimised and back while held
  audio.setPaused(false);
  pass(1.0f);
  EXPECT_TRUE(source.isPlaying());
  audio.setHeld(false);
  pass(0.2f);
  EXPECT_TRUE(source.isPlaying());
  pass(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingASourceEndsItsSounds) {
  source.clip = music;
  source.loop = true;
  source.play();
  source.playOneShot(music);
  speaker.setActive(false);
  // No frame runs in between: deactivating ends the voices at once.
  EXPECT_EQ(device.voicesPlaying(), 0u);
  EXPECT_FALSE(source.isPlaying());

  source.play();  // an inactive source plays nothing
  EXPECT_EQ(device.voicesPlaying(), 0u);
  // The refused play is logged but not recorded, so the count stays at the one play from before.
  EXPECT_EQ(device.count(Kind::Play), 1);
  EXPECT_EQ(Log::count("speaker is not active"), 1);

  speaker.setActive(true);
  source.play();
  source.playOneShot(coin);
  engine.scene.destroy(speaker);
  // Destroying is checked after a frame, unlike deactivating above.
  engine.runFrame(0.01f);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  EXPECT_EQ(audio.sourcesPlaying(), 0u);
}

TEST_F(AudioSourceTest, ParentDeactivationAndDisablingEndSoundsToo) {
  GameObject& parent = engine.scene.create("player");
  GameObject& child = engine.scene.create("effects", parent);
  AudioSource& effects = child.add<AudioSource>();
  effects.playOneShot(coin);
  parent.setActive(false);
  EXPECT_EQ(device.voicesPlaying(), 0u);

  source.clip = music;
  source.play();
  // enabled is a plain field like volume, so the voices end in the next frame.
  source.enabled = false;
  engine.runFrame(0.01f);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  source.play();
  EXPECT_EQ(device.voicesPlaying(), 0u);
}

TEST_F(AudioSourceTest, SceneLoadEndsEverySound) {
  Scene::registerBuilder("AudioTestScene", [](Scene& s) { s.create("empty"); });
  source.clip = music;
  source.loop = true;
  source.play();
  engine.scene.loadScene("AudioTestScene");
  // The source belonged to the scene being replaced, so after this frame only the device and the
  // system are asked.
  engine.runFrame(0.01f);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  EXPECT_EQ(audio.sourcesPlaying(), 0u);
}

TEST_F(AudioSourceTest, CopiesTakeTheFieldsNotTheSoundsAndMayPlayOnAwake) {
  GameObject& tmpl = engine.scene.createTemplate("burner");
  AudioSource& t = tmpl.add<AudioSource>();
  t.clip = music;
  t.loop = true;
  t.volume = 0.3f;
  t.playOnAwake = true;
  EXPECT_EQ(device.voicesPlaying(), 0u) << "templates never play";

  GameObject& copy = engine.scene.instantiate(tmpl, Vector3(0.0f), Quaternion(1, 0, 0, 0));
  AudioSource* s = copy.get<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip, music);
  EXPECT_FLOAT_EQ(s->volume, 0.3f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device.events().back().object, "burner");

  // The original is itself playing here, so a copy that took over its voices would show more than
  // one sound.
  GameObject& second = engine.scene.instantiate(copy, Vector3(0.0f), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(second.get<AudioSource>()->soundsPlaying(), 1) << "its own play, not the original's";
  EXPECT_EQ(device.voicesPlaying(), 2u);
}

TEST_F(AudioSourceTest, MissingClipsAreReportedAndPlayNothing) {
  source.play();
  source.playOneShot(nullptr);
  EXPECT_EQ(device.voicesPlaying(), 0u);
  EXPECT_TRUE(device.events().empty());
  // play() without a clip and playOneShot(nullptr) log the same text, hence 2.
  EXPECT_EQ(Log::count("speaker has no clip"), 2);
}

TEST(AudioWithoutSystem, SourcesDoNothing) {
  Engine engine;
  GameObject& o = engine.scene.create("quiet");
  AudioSource& s = o.add<AudioSource>();
  s.clip = clipOf("c", 1.0f);
  s.play();
  s.playOneShot(s.clip);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.soundsPlaying(), 0);
  s.stop();
  engine.runFrame(0.1f);
}

TEST(NullAudioDevice, RecordKeepsTheMostRecentEvents) {
  NullAudioDevice d;
  for (size_t i = 0; i < NullAudioDevice::kMaxEvents + 10; ++i) {
    AudioEvent e;
    e.time = static_cast<double>(i);
    d.record(e);
  }
  // The oldest events make room: after 10 too many, times 0 to 9 are gone and the front is 10.
  // recorded() still counts the dropped ones.
  EXPECT_EQ(d.events().size(), NullAudioDevice::kMaxEvents);
  EXPECT_EQ(d.recorded(), NullAudioDevice::kMaxEvents + 10);
  EXPECT_EQ(d.events().front().time, 10.0);
}

TEST(NullAudioDevice, LoopsWrapAndEmptyClipsEndAtOnce) {
  NullAudioDevice d;
  const VoiceId loop = d.start(clipOf("l", 1.0f), 1.0f, true);
  const VoiceId empty = d.start(clipOf("e", 0.0f), 1.0f, true);
  // 2.25 s is two full turns of the 1 s loop and 0.25 s into the third. The empty clip ends
  // although it was started as a loop, since it has no length to wrap around.
  d.update(2.25f);
  EXPECT_NEAR(d.positionOf(loop), 0.25, 1e-6);
  EXPECT_FALSE(d.isPlaying(empty));
  // 0 is the id that stands for no voice.
  EXPECT_EQ(d.start(nullptr, 1.0f, false), 0u);
}

}  // namespace
}  // namespace orb
