/*
 * Simulates playback with a table of voices whose elapsed time grows by the seconds passed to
 * update(). A voice is playing exactly while it is in the table, so stopping or ending one means
 * erasing it, and calls with an unknown id do no harm. Events go to a separate bounded queue that
 * playback does not touch.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace orb {

VoiceId NullAudioDevice::start(ClipRef clip, float gain, bool loop) {
  // 0 stands for no voice; real ids count up from 1.
  if (!clip) return 0;
  const VoiceId id = next_++;
  voices_.emplace(id, Voice{std::move(clip), gain, loop});
  return id;
}

void NullAudioDevice::stop(VoiceId voice) {
  voices_.erase(voice);
}

void NullAudioDevice::setGain(VoiceId voice, float gain) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.gain = gain;
}

bool NullAudioDevice::isPlaying(VoiceId voice) const {
  return voices_.count(voice) != 0;
}

void NullAudioDevice::update(float realSeconds) {
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    v.elapsed += realSeconds;
    // An empty clip ends at once even when looping: there is nothing to repeat.
    const double length = v.clip->length();
    const bool ended = length <= 0.0 || (!v.loop && v.elapsed >= length);
    it = ended ? voices_.erase(it) : std::next(it);
  }
}

void NullAudioDevice::record(const AudioEvent& event) {
  if (events_.size() >= kMaxEvents) events_.pop_front();
  events_.push_back(event);
  ++recorded_;
}

int NullAudioDevice::count(AudioEvent::Kind kind, std::string_view clip) const {
  int n = 0;
  for (const AudioEvent& e : events_) {
    if (e.kind != kind) continue;
    // Events without a clip, such as stops, match only when no name is given.
    if (!clip.empty() && (!e.clip || e.clip->name() != clip)) continue;
    ++n;
  }
  return n;
}

float NullAudioDevice::gainOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.gain;
}

double NullAudioDevice::positionOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return -1.0;
  const Voice& v = it->second;
  // A loop's elapsed time is never wrapped in the table, only here: 5 s into a 2 s loop reads as 1
  // s.
  return v.loop ? std::fmod(v.elapsed, static_cast<double>(v.clip->length())) : v.elapsed;
}

}  // namespace orb
