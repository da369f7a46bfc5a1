#pragma once
// The engine's audio: owns the device and tracks what each AudioSource plays. Add one to the Engine
// before the scene is built (engine.addSystem<AudioSystem>(AudioOutput::Speakers)); sources find
// it through the Engine.
//
// Once a frame (lateUpdate) it advances the device by the real frame time (sounds ignore the time
// scale: music and clicks go on while the game is paused), lets go of ended voices, ends what
// destroyed, deactivated or disabled sources still play, and applies changed volumes and mutes.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Ref.h"

namespace orb {

class AudioSource;
class NullAudioDevice;

enum class AudioOutput {
  Silent,    // the null device: nothing is heard, everything is recorded
  Speakers,  // the sound card, or the null device (with a log line) when there is none
};

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(AudioOutput output = AudioOutput::Silent);
  // Plays through `device`; a null one means the null device.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio system of the current Engine; null when there is no Engine or it has none.
  static AudioSystem* current();

  AudioDevice& device() { return *device_; }
  // The null device when it is what plays, for tests and headless runs; null otherwise.
  NullAudioDevice* recorder() const { return recorder_; }
  // Real seconds the frames have given the audio so far.
  double clock() const { return clock_; }
  // Sources with something playing.
  size_t sourcesPlaying() const { return playing_.size(); }
  // For the window backend while the app is minimised or in the background: every sound holds
  // where it is and goes on when unpaused. (The game's own pause is the time scale, which sounds
  // ignore.)
  void setPaused(bool paused);
  // For the game, while something covers it (an advertisement on the screen): every sound holds
  // likewise, whatever the window's pause does meanwhile.
  void setHeld(bool held);
  // Whether the sounds stand still, for either reason.
  bool paused() const { return paused_ || held_; }

  void lateUpdate() override;

 private:
  friend class AudioSource;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  struct Playing {
    Ref<AudioSource> source;
    VoiceId own = 0;
    std::vector<OneShot> oneShots;
    float gain = 0.0f;     // the source's gain last applied to its one-shots
    float ownGain = 0.0f;  // and to its own clip
  };

  void play(AudioSource& source);
  void playOneShot(AudioSource& source, ClipRef clip, float volumeScale);
  void stop(AudioSource& source);
  bool isPlaying(const AudioSource& source) const;
  int soundsPlaying(const AudioSource& source) const;
  // Ends what the source plays without recording a stop (deactivation, destruction).
  void release(AudioSource& source);

  bool mayPlay(const AudioSource& source, const ClipRef& clip) const;
  void note(AudioEvent::Kind kind, const AudioSource& source, const ClipRef& clip, float volume);
  Playing* find(const AudioSource& source);
  const Playing* find(const AudioSource& source) const;
  Playing& entry(AudioSource& source);
  void applyGain(Playing& p, const AudioSource& source);
  void silence(Playing& p);
  void forget(const AudioSource& source);

  std::unique_ptr<AudioDevice> device_;
  NullAudioDevice* recorder_ = nullptr;
  std::vector<Playing> playing_;
  double clock_ = 0.0;
  bool paused_ = false;
  bool held_ = false;
};

}  // namespace orb
