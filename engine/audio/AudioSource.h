#pragma once
// A sound emitter on an object: its own clip (played with play(), optionally looping) and any
// number of clips played once over it (playOneShot). Volume and mute apply to everything the
// source plays, at once; a muted source keeps playing, silently, so unmuting it brings back what
// is still sounding. Loop is read when play() starts.
//
// Sources play through the Engine's AudioSystem; without one they do nothing. A source that is not
// active in the hierarchy, or is disabled, plays nothing; deactivating, disabling or destroying it
// ends what it plays. Copies of a template source copy its fields, not what it is playing.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace orb {

class AudioSource : public Component {
  ORB_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  AudioSource(const AudioSource&) = default;

  ClipRef clip;
  float volume = 1.0f;  // 0..1; values outside are clamped when played
  // A further 0..1 scale on the source's own clip only (an engine loop following the throttle),
  // applied at once like volume; one-shots keep the source's volume alone.
  float clipVolume = 1.0f;
  bool loop = false;
  bool mute = false;
  // Play `clip` every time the source becomes active in the hierarchy.
  bool playOnAwake = false;

  // Plays `clip` from its start, ending what the previous play() started; one-shots go on.
  void play();
  // Plays `oneShot` once at volume × volumeScale, over whatever the source plays; `clip` is left
  // as it is.
  void playOneShot(ClipRef oneShot, float volumeScale = 1.0f);
  // Ends everything the source plays: its own clip and every one-shot still sounding.
  void stop();
  // True while the source's own clip plays (one-shots do not count; see soundsPlaying()).
  bool isPlaying() const;
  // Everything the source plays now: its own clip and the one-shots.
  int soundsPlaying() const;

 protected:
  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;
};

}  // namespace orb
