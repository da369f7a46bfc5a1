/*
 * Turns the play and stop requests of sources into voices on one device and keeps them in step
 * with their sources. A request is checked, recorded on the device, then booked in the source's
 * entry in playing_, which holds the voice of its own clip, those of its one-shots and the gains
 * last applied. The frame update moves the device on first, then drops ended voices, silences
 * sources that may no longer sound and pushes changed gains. An entry lives while it has a voice,
 * so a source's absence from playing_ means it is silent.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace orb {

namespace {
std::unique_ptr<AudioDevice> openOutput(AudioOutput output) {
  // Null is a valid answer here, as it is when no card opens: the constructor that receives it
  // puts the null device in its place.
  if (output == AudioOutput::Silent) return nullptr;
  std::string error;
  auto card = SdlAudioDevice::open(error);
  if (!card) Log::line("audio: no sound device (" + error + "); sounds play silently");
  return card;
}

// The gain a source's one-shots play at (before their own scale): its volume, clamped, or nothing
// when muted.
float gainOf(const AudioSource& s) {
  if (s.mute || !(s.volume > 0.0f)) return 0.0f;  // NaN reads as silent too
  return std::min(s.volume, 1.0f);
}

// The gain of the source's own clip: the same, scaled by its clip volume.
float ownGainOf(const AudioSource& s) {
  if (!(s.clipVolume > 0.0f)) return 0.0f;
  return gainOf(s) * std::min(s.clipVolume, 1.0f);
}

bool audible(const AudioSource& s) {
  return s.enabled && s.alive() && s.gameObject().activeInHierarchy();
}
}  // namespace

AudioSystem::AudioSystem(AudioOutput output) : AudioSystem(openOutput(output)) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
  // Also finds a null device that the caller passed in. The pointer does not own it; device_ does.
  recorder_ = dynamic_cast<NullAudioDevice*>(device_.get());
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
  Engine* engine = Engine::tryCurrent();
  return engine ? engine->system<AudioSystem>() : nullptr;
}

void AudioSystem::lateUpdate() {
  const Engine* engine = Engine::tryCurrent();
  // Without an engine, or while paused or held, the frame counts as zero seconds, so clock_ stands
  // still too.
  const float dt = engine && !paused() ? engine->time.unscaledDeltaTime : 0.0f;
  clock_ += dt;
  device_->update(dt);
  for (size_t i = 0; i < playing_.size();) {
    Playing& p = playing_[i];
    AudioSource* s = p.source.get();  // empty at once when the source or its object is destroyed
    // silence() empties the entry, so the erase below is sure to be reached and a null s never
    // gets to applyGain().
    if (!s || !audible(*s)) silence(p);
    if (p.own && !device_->isPlaying(p.own)) p.own = 0;
    std::erase_if(p.oneShots, [this](const OneShot& o) { return !device_->isPlaying(o.voice); });
    if (!p.own && p.oneShots.empty()) {
      // The next entry moves into slot i, so i must not advance.
      playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    applyGain(p, *s);
    ++i;
  }
}

void AudioSystem::setPaused(bool paused) {
  paused_ = paused;
  // Passes the combined state: ending the window's pause while the game still holds the sounds
  // leaves the device paused.
  device_->setPaused(this->paused());
}

void AudioSystem::setHeld(bool held) {
  held_ = held;
  device_->setPaused(paused());
}

// Restarts the source's own clip, ending the voice it had; its one-shots play on.
void AudioSystem::play(AudioSource& source) {
  if (!mayPlay(source, source.clip)) return;
  note(AudioEvent::Kind::Play, source, source.clip, ownGainOf(source));
  Playing& p = entry(source);
  applyGain(p, source);
  if (p.own) device_->stop(p.own);
  // The device may answer 0 when it cannot start a voice. The entry then has no own voice and,
  // without one-shots, goes at the next lateUpdate().
  p.own = device_->start(source.clip, p.ownGain, source.loop);
}

void AudioSystem::playOneShot(AudioSource& source, ClipRef clip, float volumeScale) {
  if (!mayPlay(source, clip)) return;
  const float scale = volumeScale > 0.0f ? volumeScale : 0.0f;
  // Records the volume asked for, before mute and the cap: volume 0.5 at scale 3 is noted as 1.5,
  // though the voice starts at 1.0.
  note(AudioEvent::Kind::PlayOneShot, source, clip, std::min(source.volume, 1.0f) * scale);
  Playing& p = entry(source);
  applyGain(p, source);
  // A scale above 1 may lift a quiet source but never past full volume.
  const VoiceId voice = device_->start(std::move(clip), std::min(p.gain * scale, 1.0f), false);
  if (voice) p.oneShots.push_back({voice, scale});
}

void AudioSystem::stop(AudioSource& source) {
  note(AudioEvent::Kind::Stop, source, nullptr, 0.0f);
  forget(source);
}

void AudioSystem::release(AudioSource& source) {
  forget(source);
}

// Asks the device as well, because an ended voice stays in the entry until the next lateUpdate().
// One-shots do not count here.
bool AudioSystem::isPlaying(const AudioSource& source) const {
  const Playing* p = find(source);
  return p && p->own && device_->isPlaying(p->own);
}

int AudioSystem::soundsPlaying(const AudioSource& source) const {
  const Playing* p = find(source);
  if (!p) return 0;
  int n = p->own && device_->isPlaying(p->own) ? 1 : 0;
  for (const OneShot& o : p->oneShots)
    n += device_->isPlaying(o.voice) ? 1 : 0;
  return n;
}

// Callers ask this before note(), so a refused request reaches the log but not the device's
// record.
bool AudioSystem::mayPlay(const AudioSource& source, const ClipRef& clip) const {
  if (!audible(source)) {
    Log::line("audio: " + source.gameObject().name() + " is not active; nothing played");
    return false;
  }
  if (!clip) {
    Log::line("audio: " + source.gameObject().name() + " has no clip to play");
    return false;
  }
  return true;
}

void AudioSystem::note(AudioEvent::Kind kind, const AudioSource& source, const ClipRef& clip,
                       float volume) {
  AudioEvent e;
  e.kind = kind;
  e.source = source.id();
  e.object = source.gameObject().name();
  e.clip = clip;
  // NaN needs its own test: std::max(NaN, 0.0f) returns its first argument, the NaN.
  e.volume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
  e.muted = source.mute;
  e.loop = kind == AudioEvent::Kind::Play && source.loop;
  e.time = clock_;
  device_->record(e);
}

AudioSystem::Playing* AudioSystem::find(const AudioSource& source) {
  for (Playing& p : playing_) {
    if (p.source.id() == source.id()) return &p;
  }
  return nullptr;
}

const AudioSystem::Playing* AudioSystem::find(const AudioSource& source) const {
  return const_cast<AudioSystem*>(this)->find(source);
}

// The reference holds only until playing_ grows or shrinks. A new entry starts with the source's
// present gains, so an applyGain() right after it changes nothing.
AudioSystem::Playing& AudioSystem::entry(AudioSource& source) {
  if (Playing* p = find(source)) return *p;
  Playing& p = playing_.emplace_back();
  p.source = Ref<AudioSource>(source);
  p.gain = gainOf(source);
  p.ownGain = ownGainOf(source);
  return p;
}

// Calls the device only for gains that differ from the last ones applied. One-shots are worked out
// again from their unclamped scale: at scale 3, a volume going from 0.5 to 0.25 takes the voice
// from 1.0 to 0.75.
void AudioSystem::applyGain(Playing& p, const AudioSource& source) {
  const float own = ownGainOf(source);
  if (own != p.ownGain) {
    p.ownGain = own;
    if (p.own) device_->setGain(p.own, own);
  }
  const float gain = gainOf(source);
  if (gain == p.gain) return;
  p.gain = gain;
  for (const OneShot& o : p.oneShots)
    device_->setGain(o.voice, std::min(gain * o.scale, 1.0f));
}

void AudioSystem::silence(Playing& p) {
  if (p.own) device_->stop(p.own);
  for (const OneShot& o : p.oneShots)
    device_->stop(o.voice);
  p.own = 0;
  p.oneShots.clear();
}

void AudioSystem::forget(const AudioSource& source) {
  for (size_t i = 0; i < playing_.size(); ++i) {
    if (playing_[i].source.id() != source.id()) continue;
    silence(playing_[i]);
    playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
    // entry() looks before it adds, so a source has at most one entry.
    return;
  }
}

}  // namespace orb
