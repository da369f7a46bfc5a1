#pragma once
// The device of headless runs and tests: plays nothing, keeps time like a real one and records
// every request. A voice of a clip that does not loop ends once its length has elapsed in the real
// (unscaled) seconds given to update(), as on a sound card.
#include <deque>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace orb {

class NullAudioDevice : public AudioDevice {
 public:
  const char* name() const override { return "null"; }
  VoiceId start(ClipRef clip, float gain, bool loop) override;
  void stop(VoiceId voice) override;
  void setGain(VoiceId voice, float gain) override;
  bool isPlaying(VoiceId voice) const override;
  void update(float realSeconds) override;
  void setPaused(bool paused) override { paused_ = paused; }
  void record(const AudioEvent& event) override;

  // The record, oldest first. It keeps the most recent kMaxEvents; recorded() counts them all.
  const std::deque<AudioEvent>& events() const { return events_; }
  size_t recorded() const { return recorded_; }
  void clearEvents() { events_.clear(); }
  // Events of `kind` in the record, only those of the clip named `clip` when one is given.
  int count(AudioEvent::Kind kind, std::string_view clip = {}) const;

  size_t voicesPlaying() const { return voices_.size(); }
  // Gain of a playing voice; -1 when it is not playing.
  float gainOf(VoiceId voice) const;
  // Seconds into its clip a playing voice is (wrapped, for a loop); -1 when it is not playing.
  double positionOf(VoiceId voice) const;

  static constexpr size_t kMaxEvents = 65536;

 private:
  struct Voice {
    ClipRef clip;
    float gain;
    bool loop;
    double elapsed = 0.0;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::deque<AudioEvent> events_;
  size_t recorded_ = 0;
  bool paused_ = false;
};

}  // namespace orb
