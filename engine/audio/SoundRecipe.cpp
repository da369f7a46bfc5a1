#include "engine/audio/SoundRecipe.h"

#include <type_traits>

namespace orb {

namespace {

// FNV-1a over the values, field by field (never over padding).
class Hasher {
 public:
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  // Structs are refused here and need a hash() overload. Raw bytes are hashed, so 0.0f and -0.0f
  // differ although they compare equal.
  template <typename T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void operator()(T v) { bytes(&v, sizeof v); }
  // The length goes first so neighbouring strings can't blur: "ab", "c" and "a", "bc" hash
  // differently.
  void operator()(const std::string& s) {
    (*this)(s.size());
    bytes(s.data(), s.size());
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// A new field in one of these structs must be hashed below; the sizes remind whoever adds one.
static_assert(sizeof(Tone) == 96 && sizeof(Envelope) == 16 && sizeof(Filter) == 20 &&
                  sizeof(Echo) == 16 && sizeof(Instrument) == 104,
              "a field was added to a sound struct: hash it in recipeHash");

void hash(Hasher& h, const Envelope& e) {
  h(e.attack), h(e.decay), h(e.sustain), h(e.release);
}
void hash(Hasher& h, const Filter& f) {
  h(f.type), h(f.cutoff), h(f.cutoffEnd), h(f.resonance), h(f.envelopeOctaves);
}
void hash(Hasher& h, const Tone& t) {
  h(t.wave), h(t.frequency), h(t.sweep), h(t.sweepTime), h(t.vibratoRate), h(t.vibratoDepth);
  h(t.duty), h(t.duration);
  hash(h, t.envelope);
  hash(h, t.filter);
  h(t.volume), h(t.pan), h(t.unison), h(t.detune), h(t.width), h(t.echo), h(t.seed);
}
void hash(Hasher& h, const EffectScore& e) {
  h(e.seconds), h(e.channels), h(e.loop), h(e.tones.size());
  for (const PlacedTone& p : e.tones) {
    hash(h, p.tone);
    h(p.at), h(p.gain);
  }
}
// The size check above leaves out Song and Track, so nothing reminds whoever adds a field to them.
void hash(Hasher& h, const Song& s) {
  h(s.bpm), h(s.beatsPerBar), h(s.stepsPerBeat), h(s.bars), h(s.swing), h(s.stereo);
  h(s.echo.time), h(s.echo.feedback), h(s.echo.level), h(s.echo.damping);
  h(s.tracks.size());
  for (const Track& t : s.tracks) {
    h(t.name);
    hash(h, t.instrument.tone);
    h(t.instrument.gate), h(t.instrument.accent);
    h(t.pattern);
    h(t.volume);
  }
}

}  // namespace

ClipRef synthesize(const SoundRecipe& recipe) {
  if (const Song* song = std::get_if<Song>(&recipe.score)) {
    return renderSong(*song, recipe.name, recipe.peak);
  }
  const EffectScore& effect = std::get<EffectScore>(recipe.score);
  // No echo is set, so tones with an echo share get the default Echo. Its values aren't hashed for
  // effects; changing them calls for a new kSynthRevision.
  SynthBuffer buffer(effect.seconds, effect.channels, effect.loop);
  for (const PlacedTone& p : effect.tones)
    buffer.add(p.tone, p.at, p.gain);
  return buffer.finish(recipe.name, recipe.peak);
}

ClipRef silentClip(const SoundRecipe& recipe) {
  // The buffer's shape is fixed when it is made; its samples only by finish().
  const Song* song = std::get_if<Song>(&recipe.score);
  const EffectScore* effect = std::get_if<EffectScore>(&recipe.score);
  // A default song lasts 64 steps of 0.125 s, 8 s or 352800 frames. The constructor still throws
  // on a bad length, but patterns aren't parsed.
  const SynthBuffer shape = song ? SynthBuffer(song->seconds(), song->stereo ? 2 : 1, true)
                                 : SynthBuffer(effect->seconds, effect->channels, effect->loop);
  return AudioClip::silent(recipe.name, shape.sampleRate(), shape.channels(),
                           static_cast<size_t>(shape.frames()));
}

std::uint64_t recipeHash(const SoundRecipe& recipe) {
  Hasher h;
  h(kSynthRevision);
  h(recipe.name);
  h(recipe.peak);
  // Keeps an effect and a song apart even if their fields gave the same bytes.
  h(recipe.score.index());
  std::visit([&h](const auto& score) { hash(h, score); }, recipe.score);
  return h.value();
}

}  // namespace orb
