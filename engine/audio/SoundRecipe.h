#pragma once
// A clip described as data: either an effect (tones placed on a buffer) or a song for the
// sequencer. The same recipe always makes the same clip, sample for sample, so a made clip can be
// kept on disk under the recipe's hash and read back on the next launch (see ClipCache).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"

namespace orb {

// One tone of an effect: starts `at` seconds in, its volume times `gain`.
struct PlacedTone {
  Tone tone = {};
  float at = 0.0f;
  float gain = 1.0f;
};

struct EffectScore {
  float seconds = 1.0f;
  int channels = 1;
  bool loop = false;  // circular: tones running past the end go on from the start
  std::vector<PlacedTone> tones = {};
};

struct SoundRecipe {
  std::string name;
  float peak = 0.5f;  // the clip is scaled so its largest sample is this
  std::variant<EffectScore, Song> score;
};

// Raise whenever a change to the synthesis or the sequencer alters a single sample: clips kept on
// disk are keyed by it together with the recipe.
inline constexpr std::uint32_t kSynthRevision = 1;

// Makes the clip (milliseconds for an effect, tens of them for a song). Throws
// std::invalid_argument as SynthBuffer and renderSong do.
ClipRef synthesize(const SoundRecipe& recipe);
// The clip synthesize() makes, with its name, rate, channels and length but no samples (see
// AudioClip::silent), at once: for an output that plays nothing.
ClipRef silentClip(const SoundRecipe& recipe);

// A 64-bit hash of every value in the recipe and of kSynthRevision.
std::uint64_t recipeHash(const SoundRecipe& recipe);

}  // namespace orb
