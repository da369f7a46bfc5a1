/*
 * Maps sound names to clips and sources, and keeps mutes and volumes in step with the stored
 * settings. Awake notes each source's design volume, then applies the stored choices; later the
 * toggles and sliders change the setting and the sources together. Volumes are always recomputed
 * from the design values and the settings, so applyVolumes can run at any time after Awake has
 * noted them.
 */
#include "game/SoundControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace orb {

namespace {

// A missing key is written as on; a stored value other than 0 or 1 counts as on.
bool storedOn(const char* key) {
  if (!Settings::hasKey(key)) Settings::setInt(key, 1);
  return Settings::getInt(key, 1) != 0;
}

float storedVolume(const char* key) {
  // The default of 100 leaves a source at its design volume until a choice is stored.
  return std::clamp(Settings::getInt(key, 100), 0, 100) / 100.0f;
}

// The run's track is drawn from a generator of its own, seeded from the system: a --seed makes the
// flight repeat, not the music, and whether a build plays sound leaves the field's draws alone.
Rng& musicDraws() {
  // Seeded at the first draw and kept for the life of the process, so a new SoundControl goes on
  // with the same sequence.
  static Rng rng = [] {
    std::random_device rd;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Two 32-bit draws fill the high and low halves of the seed. The clock is mixed in because
    // random_device may be deterministic on some platforms.
    return Rng((std::uint64_t(rd()) << 32) ^ rd() ^ now);
  }();
  return rng;
}

void storeVolume(const char* key, float volume) {
  // Clamped before rounding: 0.456 is stored as 46 and 1.7 as 100.
  Settings::setInt(key, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
}

}  // namespace

void SoundControl::Awake() {
  audioSource = Ref<AudioSource>(gameObject().get<AudioSource>());
  // Must be read before applyVolumes overwrites them, or the setting would be applied on top of an
  // already scaled volume. A missing source keeps the base of 1.
  if (AudioSource* s = playerAudioSource.get()) playerBaseVolume_ = s->volume;
  if (AudioSource* s = audioSource.get()) clickBaseVolume_ = s->volume;
  if (AudioSource* s = inGameMusicSource.get()) inGameBaseVolume_ = s->volume;
  if (AudioSource* s = menuMusicSource.get()) menuBaseVolume_ = s->volume;

  const bool effectsOn = storedOn(kSoundEffectsOn);
  const bool musicOn = storedOn(kMusicOn);
  // Only a stored "off" needs work here; otherwise the mute flags and pictures stay as designed.
  if (!effectsOn) {
    if (AudioSource* s = playerAudioSource.get()) s->mute = true;
    showPicture(sfxButton, SFXMuted);
  }
  if (!musicOn) {
    if (AudioSource* s = inGameMusicSource.get()) s->mute = true;
    if (AudioSource* s = menuMusicSource.get()) s->mute = true;
    showPicture(musicButton, MusicMuted);
  }
  applyVolumes();
}

void SoundControl::PlaySound(const std::string& soundName) {
  if (soundName == "score") {
    playOnce(scoreSound);
  } else if (soundName == "coin") {
    playOnce(coin);
  } else if (soundName == "freeze") {
    playOnce(ice);
  } else if (soundName == "unfreeze") {
    playOnce(glass);
  } else if (soundName == "hit") {
    playOnce(hit);
  } else if (soundName == "fire") {
    if (AudioSource* s = playerAudioSource.get()) s->play();
  } else if (soundName == "bgMusic") {
    AudioSource* s = inGameMusicSource.get();
    // Leaves before the draw, since an empty list has no track to index.
    if (!s || music.empty()) return;
    s->clip = music[static_cast<size_t>(musicDraws().range(0, static_cast<int>(music.size())))];
    if (s->clip) Log::line("sound: the run plays " + s->clip->name());
    s->play();
  } else if (soundName == "menu") {
    if (AudioSource* s = menuMusicSource.get()) s->play();
  }
}

void SoundControl::StopSound(const std::string& soundName) {
  // One-shot effects and music cannot be stopped by name; only the fire loop can.
  if (soundName != "fire") return;
  if (AudioSource* s = playerAudioSource.get()) s->stop();
}

void SoundControl::PlayClickSound() {
  // The effects toggle mutes the player's source, not the one clicks play on, so the stored choice
  // is asked at each click.
  if (Settings::getInt(kSoundEffectsOn, 1) == 0) return;
  if (AudioSource* s = audioSource.get(); s && clickSound) s->playOneShot(clickSound);
}

void SoundControl::ChangeSoundEffectsState() {
  AudioSource* s = playerAudioSource.get();
  // The assignment flips the mute and yields its new state. Without a source the stored choice is
  // flipped instead: effects that are on give muted = true, and 0 is stored below.
  const bool muted = s ? (s->mute = !s->mute) : SoundEffectsOn();
  showPicture(sfxButton, muted ? SFXMuted : SFXUnmuted);
  Settings::setInt(kSoundEffectsOn, muted ? 0 : 1);
}

void SoundControl::ChangeMusicState() {
  AudioSource* inGame = inGameMusicSource.get();
  if (inGame) inGame->mute = !inGame->mute;
  if (AudioSource* menu = menuMusicSource.get()) menu->mute = !menu->mute;
  // Both music sources are flipped, but the in-game one decides the picture and the stored value;
  // if it is missing, the stored choice is inverted.
  const bool muted = inGame ? inGame->mute : MusicOn();
  showPicture(musicButton, muted ? MusicMuted : MusicUnmuted);
  Settings::setInt(kMusicOn, muted ? 0 : 1);
}

void SoundControl::SetMusicVolume(float volume) {
  // Stored first, because applyVolumes reads the volume back from the settings; what is heard
  // therefore has the same whole-percent rounding.
  storeVolume(kMusicVolume, volume);
  applyVolumes();
}

void SoundControl::SetEffectsVolume(float volume) {
  storeVolume(kEffectsVolume, volume);
  applyVolumes();
}

float SoundControl::MusicVolume() const {
  return storedVolume(kMusicVolume);
}
float SoundControl::EffectsVolume() const {
  return storedVolume(kEffectsVolume);
}
bool SoundControl::SoundEffectsOn() const {
  return Settings::getInt(kSoundEffectsOn, 1) != 0;
}
bool SoundControl::MusicOn() const {
  return Settings::getInt(kMusicOn, 1) != 0;
}

void SoundControl::playOnce(const ClipRef& clip) {
  if (AudioSource* s = playerAudioSource.get(); s && clip) s->playOneShot(clip);
}

void SoundControl::showPicture(const Ref<Button>& button, const Sprite& picture) {
  Button* b = button.get();
  // An unset picture leaves the button's present one in place.
  if (!b || !picture) return;
  if (Image* image = b->gameObject().get<Image>()) image->sprite = picture;
}

void SoundControl::applyVolumes() {
  const float effects = storedVolume(kEffectsVolume);
  const float musicVolume = storedVolume(kMusicVolume);
  // A base of 0.8 with a stored 50 gives 0.4. Scaling the base rather than the current volume
  // keeps repeated calls from compounding.
  if (AudioSource* s = playerAudioSource.get()) s->volume = playerBaseVolume_ * effects;
  if (AudioSource* s = audioSource.get()) s->volume = clickBaseVolume_ * effects;
  if (AudioSource* s = inGameMusicSource.get()) s->volume = inGameBaseVolume_ * musicVolume;
  if (AudioSource* s = menuMusicSource.get()) s->volume = menuBaseVolume_ * musicVolume;
}

}  // namespace orb
