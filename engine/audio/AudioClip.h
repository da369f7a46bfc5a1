#pragma once
// A clip: PCM samples, floats in [-1, 1], mono or interleaved stereo. Clips never change once
// made; sources and devices share them as shared_ptr<const AudioClip>.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orb {

class AudioClip {
 public:
  // `samples` holds frames × channels values; out-of-range values are clamped to [-1, 1] and NaN
  // becomes 0, so a clip is always safe to mix. Throws std::invalid_argument for a sample rate
  // that is not positive, a channel count other than 1 or 2, or a sample count that is not a whole
  // number of frames.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // A clip of that shape holding no samples (samples() is empty, peak and rms are 0): a stand-in
  // for an output that plays nothing and only times its voices. A device that mixes refuses it.
  // Throws as the constructor does.
  static std::shared_ptr<const AudioClip> silent(std::string name, int sampleRate, int channels,
                                                 size_t frames);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  size_t frames() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  const std::vector<float>& samples() const { return samples_; }

  // Largest absolute sample, and the root mean square over every sample.
  float peak() const;
  float rms() const;

 private:
  struct NoSamples {};
  AudioClip(std::string name, int sampleRate, int channels, size_t frames, NoSamples);

  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
  size_t frames_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace orb
