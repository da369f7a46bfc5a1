/*
 * Forwards a source's requests and queries to the current AudioSystem, passing the source itself
 * along. The system is looked up afresh on each call, so no pointer is kept here that could go
 * stale.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace orb {

void AudioSource::play() {
  if (AudioSystem* audio = AudioSystem::current()) audio->play(*this);
}

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
  if (AudioSystem* audio = AudioSystem::current()) {
    audio->playOneShot(*this, std::move(oneShot), volumeScale);
  }
}

void AudioSource::stop() {
  if (AudioSystem* audio = AudioSystem::current()) audio->stop(*this);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = AudioSystem::current();
  return audio && audio->isPlaying(*this);
}

int AudioSource::soundsPlaying() const {
  const AudioSystem* audio = AudioSystem::current();
  return audio ? audio->soundsPlaying(*this) : 0;
}

void AudioSource::onActivate() {
  // With no clip set, playOnAwake makes no request at all.
  if (playOnAwake && clip) play();
}

void AudioSource::onDeactivate() {
  if (AudioSystem* audio = AudioSystem::current()) audio->release(*this);
}

// Makes the same release() call as onDeactivate().
void AudioSource::onDestroy() {
  if (AudioSystem* audio = AudioSystem::current()) audio->release(*this);
}

}  // namespace orb
