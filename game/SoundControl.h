#pragma once
// Plays the game's effects and music by name and keeps the player's sound choices in the stored
// settings, so they hold across launches: the two mute choices "SoundEffectsOn" and "MusicOn"
// (1 on, 0 off; anything but 0 counts as on) and the two volumes "MusicVolume" and
// "EffectsVolume" (0..100, clamped). One instance sits on the "SoundControl" object of every load
// of "MainScene" and applies the stored choices at its creation.
//
// Named sounds of PlaySound: "score", "coin", "freeze", "unfreeze", "hit" (once, over what the
// player's effect source plays), "bgMusic" (a run track chosen at random), "menu" (the menu music
// from its start) and "fire" (the player's effect source starts its own clip, the meteor's fire
// loop, again: it is what StopSound("fire") silences when the meteor freezes, so a thaw brings
// the fire back). Any other name does nothing; names are compared exactly.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class AudioSource;
class Button;

class SoundControl : public Behaviour {
  ORB_COMPONENT(SoundControl)
 public:
  // Before every other creation step, so nothing plays unmuted for a frame.
  int executionOrder() const override { return -100; }
  void Awake() override;

  void PlaySound(const std::string& soundName);
  void StopSound(const std::string& soundName);
  void PlayClickSound();
  void ChangeSoundEffectsState();
  void ChangeMusicState();

  // The volume sliders, 0..1 (clamped); stored as whole percents.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float MusicVolume() const;
  float EffectsVolume() const;
  bool SoundEffectsOn() const;
  bool MusicOn() const;

  // Design time, in declaration order.
  Ref<AudioSource> playerAudioSource;
  Ref<AudioSource> inGameMusicSource;
  std::vector<ClipRef> music;  // at least one
  Ref<AudioSource> menuMusicSource;
  ClipRef scoreSound;
  ClipRef clickSound;
  ClipRef glass;
  ClipRef ice;
  ClipRef fire;
  ClipRef hit;
  ClipRef coin;
  Ref<Button> sfxButton;
  Sprite SFXMuted;
  Sprite SFXUnmuted;
  Ref<Button> musicButton;
  Sprite MusicMuted;
  Sprite MusicUnmuted;

  static constexpr const char* kSoundEffectsOn = "SoundEffectsOn";
  static constexpr const char* kMusicOn = "MusicOn";
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";

 private:
  void playOnce(const ClipRef& clip);
  void showPicture(const Ref<Button>& button, const Sprite& picture);
  void applyVolumes();

  Ref<AudioSource> audioSource;
  // The sources' design-time volumes, which the volume settings scale.
  float playerBaseVolume_ = 1.0f;
  float clickBaseVolume_ = 1.0f;
  float inGameBaseVolume_ = 1.0f;
  float menuBaseVolume_ = 1.0f;
};

}  // namespace orb
