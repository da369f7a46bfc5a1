// The sound card path, on SDL's "dummy" audio driver: it consumes sound in real time and plays it
// nowhere, so machines without audio hardware can run these.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"

namespace orb {
namespace {

ClipRef tone(const std::string& name, float seconds, int rate = 44100) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = (i / 50) % 2 ? 0.2f : -0.2f;
  return std::make_shared<const AudioClip>(name, rate, 1, std::move(s));
}

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    if (old_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

// Waits (real time, generously) for `done`, updating the device as a frame would.
template <class Done>
bool waitFor(AudioDevice& device, Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.update(0.01f);
  }
  return done();
}

TEST(SdlAudioDevice, PlaysEndsLoopsAndStopsVoices) {
  AudioDriver driver("dummy");
  std::string error;
  auto device = SdlAudioDevice::open(error);
  if (!device) GTEST_SKIP() << "no dummy audio driver: " << error;

  const VoiceId once = device->start(tone("short", 0.05f), 0.5f, false);
  const VoiceId loop = device->start(tone("loop", 0.05f), 1.0f, true);
  ASSERT_NE(once, 0u);
  ASSERT_NE(loop, 0u);
  EXPECT_TRUE(device->isPlaying(once));
  EXPECT_TRUE(waitFor(*device, [&] { return !device->isPlaying(once); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // a few turns of the loop
  device->update(0.12f);
  EXPECT_TRUE(device->isPlaying(loop));
  device->setPaused(true);
  const VoiceId held = device->start(tone("held", 0.02f), 1.0f, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  device->update(0.1f);
  EXPECT_TRUE(device->isPlaying(held)) << "a voice started while paused waits";
  device->setPaused(false);
  EXPECT_TRUE(waitFor(*device, [&] { return !device->isPlaying(held); }));
  device->setGain(loop, 0.0f);
  device->stop(loop);
  EXPECT_FALSE(device->isPlaying(loop));
  device->stop(loop);  // twice is harmless

  std::string again;
  EXPECT_EQ(SdlAudioDevice::open(again), nullptr);
  EXPECT_NE(again.find("already open"), std::string::npos) << again;

  // More voices than the first channels, and a clip at another rate.
  std::vector<VoiceId> many;
  const ClipRef c = tone("many", 0.5f, 22050);
  for (int i = 0; i < SdlAudioDevice::kFirstChannels + 8; ++i)
    many.push_back(device->start(c, 0.05f, false));
  for (VoiceId v : many) {
    EXPECT_NE(v, 0u);
    EXPECT_TRUE(device->isPlaying(v));
  }
  EXPECT_EQ(device->clipsHeld(), 4u);
}

TEST(SdlAudioDevice, SourcesPlayThroughItInAnEngine) {
  AudioDriver driver("dummy");
  std::string error;
  auto card = SdlAudioDevice::open(error);
  if (!card) GTEST_SKIP() << "no dummy audio driver: " << error;
  Engine engine;
  AudioSystem& audio = engine.addSystem<AudioSystem>(std::move(card));
  EXPECT_EQ(audio.recorder(), nullptr);
  AudioSource& s = engine.scene.create("speaker").add<AudioSource>();
  s.clip = tone("music", 2.0f);
  s.loop = true;
  s.play();
  s.playOneShot(tone("blip", 0.03f));
  EXPECT_EQ(s.soundsPlaying(), 2);
  EXPECT_TRUE(waitFor(audio.device(), [&] { return s.soundsPlaying() == 1; }));
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_EQ(s.soundsPlaying(), 0);
}

TEST(AudioSystemOutput, FallsBackToSilenceWhenNoSoundDeviceOpens) {
  AudioDriver driver("no-such-driver");
  Log::setEchoToStderr(false);
  Log::clear();
  AudioSystem audio(AudioOutput::Speakers);
  EXPECT_NE(audio.recorder(), nullptr) << "plays on the null device instead";
  EXPECT_EQ(Log::count("audio: no sound device"), 1);
  Log::setEchoToStderr(true);
}

}  // namespace
}  // namespace orb
