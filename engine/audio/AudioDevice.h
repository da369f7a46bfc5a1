#pragma once
// What the audio system plays through: the sound card (SdlAudioDevice) or the null device that
// plays silently and keeps a record (NullAudioDevice). A device knows voices (one clip sounding
// once or looping, at a gain); which source a voice belongs to is the AudioSystem's business.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ids.h"

namespace orb {

// A voice on a device; 0 is "none". Ids are never reused, so a stale one reads as not playing.
using VoiceId = std::uint64_t;

// One request a source made, as the null device records it.
struct AudioEvent {
  enum class Kind { Play, PlayOneShot, Stop };
  Kind kind = Kind::Play;
  ComponentId source;
  std::string object;   // name of the source's object
  ClipRef clip;         // what was played; null for Stop
  float volume = 0.0f;  // the source's volume, times the one-shot's scale
  bool muted = false;
  bool loop = false;  // Play only
  double time = 0.0;  // real seconds since the audio system started
  // What the listener hears: nothing from a muted source.
  float gain() const { return muted ? 0.0f : volume; }
};

class AudioDevice {
 public:
  virtual ~AudioDevice();
  virtual const char* name() const = 0;

  // Starts `clip` from its first frame at `gain` (0..1). 0 when it could not start.
  virtual VoiceId start(ClipRef clip, float gain, bool loop) = 0;
  // Ends the voice (quickly faded, to avoid a click); nothing for an ended or unknown one.
  virtual void stop(VoiceId voice) = 0;
  virtual void setGain(VoiceId voice, float gain) = 0;
  // True until the voice was stopped or its clip, not looping, has played to the end.
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Once a frame, with the real seconds since the last call: lets go of ended voices (the null
  // device also advances its simulated playback by that much).
  virtual void update(float realSeconds) = 0;
  // Holds every voice where it is (the app is in the background) or lets them go on.
  virtual void setPaused(bool paused) = 0;
  // Every play, play-once and stop a source asked for. The sound card has no use for it.
  virtual void record(const AudioEvent& /*event*/) {}
};

}  // namespace orb
