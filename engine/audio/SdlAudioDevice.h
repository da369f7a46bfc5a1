#pragma once
// The sound card, through SDL_mixer on SDL2's audio device: 44100 Hz, 16-bit stereo, one mixer
// channel per voice (more are allocated as needed, up to kMaxChannels). Clips are converted to the
// card's format the first time they play and kept while they are in use. Only this file and its
// source know SDL_mixer.
//
// Only one can be open at a time (SDL_mixer has one output). Set SDL_AUDIODRIVER=dummy for a
// device that plays in real time to nowhere.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace orb {

class SdlAudioDevice : public AudioDevice {
 public:
  // Null, with the reason in `error`, when no output can be opened (no sound hardware, no driver,
  // one already open).
  static std::unique_ptr<SdlAudioDevice> open(std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  const char* name() const override { return "sdl"; }
  VoiceId start(ClipRef clip, float gain, bool loop) override;
  void stop(VoiceId voice) override;
  void setGain(VoiceId voice, float gain) override;
  bool isPlaying(VoiceId voice) const override;
  void update(float realSeconds) override;
  void setPaused(bool paused) override;

  int sampleRate() const;
  // Clips held in the card's format.
  size_t clipsHeld() const;

  static constexpr int kFirstChannels = 32;
  static constexpr int kMaxChannels = 256;

 private:
  struct Impl;
  explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace orb
