/*
 * Builds checked clips and measures their loudness. Both public ways of making one go through the
 * private constructor, which vets rate and channel count; the one taking samples then stores them,
 * derives the frame count and cleans each value.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace orb {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, NoSamples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {
  if (sampleRate_ <= 0) {
    throw std::invalid_argument("clip " + name_ + ": sample rate must be > 0");
  }
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("clip " + name_ + ": channels must be 1 or 2");
  }
}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string name, int sampleRate, int channels,
                                                   size_t frames) {
  // std::make_shared could not reach the private constructor, hence the plain new.
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, frames, NoSamples{}));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : AudioClip(std::move(name), sampleRate, channels, 0, NoSamples{}) {
  samples_ = std::move(samples);
  // The delegated constructor has already limited channels_ to 1 or 2, so this never divides by
  // zero; 5 stereo samples leave remainder 1 and throw.
  if (samples_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument("clip " + name_ + ": sample count is not a whole number of frames");
  }
  frames_ = samples_.size() / static_cast<size_t>(channels_);
  for (float& s : samples_) {
    // NaN goes first: both comparisons below are false for it, so the clamp would let it through.
    if (std::isnan(s)) s = 0.0f;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
  }
}

float AudioClip::peak() const {
  float p = 0.0f;
  for (float s : samples_)
    p = std::max(p, std::fabs(s));
  return p;
}

float AudioClip::rms() const {
  if (samples_.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples_)
    sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace orb
