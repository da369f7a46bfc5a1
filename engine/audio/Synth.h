#pragma once
// Clip synthesis: oscillators and noise shaped by envelopes, pitch sweeps and resonant filters,
// mixed into a SynthBuffer that becomes an AudioClip. Everything is computed from the parameters
// alone (noise draws from its own seeded generator), so the same parameters give the same clip,
// sample for sample, on every run.
//
// A loop buffer is circular: a sound that runs past its end goes on from its start, and its echo
// settles before the clip is taken, so the clip repeats without a seam.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace orb {

inline constexpr int kSynthSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Amplitude over a note's life, in seconds; `sustain` is a level 0..1. The attack rises along a
// quarter sine and the release falls along a quarter cosine, so neither starts nor ends with a step
// (no clicks), and two notes crossfading over equal attack and release keep an even loudness.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.2f;     // from the peak to within 1% of `sustain` (exponential)
  float sustain = 0.0f;   // level held while the note is down
  float release = 0.05f;  // to silence after the note is let go
  friend bool operator==(const Envelope&, const Envelope&) = default;
};

enum class FilterType { None, LowPass, HighPass, BandPass };

// A resonant two-pole filter (state-variable, stable at any setting). The cutoff glides
// exponentially from `cutoff` to `cutoffEnd` over the held duration and is raised by
// `envelopeOctaves` octaves at full envelope (bright attack, darker tail).
struct Filter {
  FilterType type = FilterType::None;
  float cutoff = 2000.0f;    // Hz
  float cutoffEnd = 0.0f;    // Hz; 0 keeps `cutoff`
  float resonance = 0.707f;  // Q: 0.707 is flat, higher rings at the cutoff
  float envelopeOctaves = 0.0f;
  friend bool operator==(const Filter&, const Filter&) = default;
};

// One sound: an oscillator (or several, detuned) through an envelope and a filter.
struct Tone {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;   // Hz; unused by Noise
  float sweep = 0.0f;         // semitones the pitch glides (negative: down)
  float sweepTime = 0.0f;     // seconds the glide takes; 0: the held duration
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  float duty = 0.5f;          // Square: part of the cycle that is high
  float duration = 0.1f;      // seconds held, before the release
  Envelope envelope = {};
  Filter filter = {};
  float volume = 0.5f;  // peak amplitude
  float pan = 0.0f;     // -1 left .. 1 right (stereo buffers)
  int unison = 1;       // oscillators per note, spread over `detune` cents
  float detune = 0.0f;
  float width = 0.0f;      // unison oscillators alternate this far to either side
  float echo = 0.0f;       // share sent to the buffer's echo, 0..1
  std::uint32_t seed = 1;  // Noise: its generator's seed
  // Seconds from the start to full silence.
  float length() const { return duration + envelope.release; }
  friend bool operator==(const Tone&, const Tone&) = default;
};

// A feedback delay on the sounds sent to it. In stereo the repeats bounce between the sides.
struct Echo {
  float time = 0.3f;        // seconds between repeats
  float feedback = 0.35f;   // each repeat's level relative to the one before, < 1
  float level = 0.5f;       // level of the repeats in the mix
  float damping = 4000.0f;  // Hz: repeats grow darker; 0 leaves them bright
};

class SynthBuffer {
 public:
  // `seconds` long, mono or stereo. Throws std::invalid_argument for a length that is not positive
  // (or above ten minutes) or a channel count other than 1 or 2.
  SynthBuffer(float seconds, int channels = 1, bool loop = false,
              int sampleRate = kSynthSampleRate);

  // Adds `tone` starting `at` seconds in, its volume times `gain`. In a one-shot buffer what falls
  // outside is dropped; in a loop it wraps around. Tones are rendered by finish(), each distinct
  // one once however often it was added (music repeats itself a lot).
  void add(const Tone& tone, float at, float gain = 1.0f);
  void setEcho(const Echo& echo) { echo_ = echo; }

  // The clip: the echo mixed in, scaled so its largest sample is `peak` (0..1), every sample in
  // [-1, 1], and, for a one-shot, the last milliseconds faded to silence. The buffer is left empty.
  ClipRef finish(std::string name, float peak);

  int frames() const { return frames_; }
  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  bool loop() const { return loop_; }
  float seconds() const { return static_cast<float>(frames_) / static_cast<float>(rate_); }

 private:
  struct Placed {
    Tone tone;
    long long frame;
    float gain;
  };
  void mix(const std::vector<float>& rendered, const Placed& p);
  void renderPlaced();
  void addEcho(std::vector<float>& out) const;

  int frames_;
  int channels_;
  bool loop_;
  int rate_;
  std::vector<Placed> placed_;
  std::vector<float> dry_;
  std::vector<float> send_;
  Echo echo_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteFrequency(float midiNote);

}  // namespace orb
