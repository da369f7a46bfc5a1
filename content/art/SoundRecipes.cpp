/*
 * Holds the game's sounds as data: effects are lists of tones with start times, songs are tracks
 * that pair an instrument with a pattern text. The effect helpers return tone lists that join
 * merges; the music helpers write pattern text from MIDI note numbers, 16 steps to a bar.
 * soundRecipes builds the whole list once and hands out the same one afterwards. Nothing checks
 * lengths here, so each pattern has to fill whole bars and each song's chords and roots have to
 * match bar for bar.
 */
#include "content/art/SoundRecipes.h"

#include <string_view>

#include "engine/core/Rng.h"

namespace orb::content {

namespace {

// ---- effects -----------------------------------------------------------------------------------

std::vector<PlacedTone> join(std::initializer_list<std::vector<PlacedTone>> parts) {
  // Each tone carries its own start time, so the order of the parts does not move anything in
  // time.
  std::vector<PlacedTone> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A struck bell: a sine with two quieter, quicker overtones (the third slightly off, as in metal).
std::vector<PlacedTone> bell(float freq, float at, float decay, float volume) {
  // With sustain at zero the tone has died away after `decay`, which is also its duration, so the
  // release has hardly anything left to fade.
  const Envelope env{0.002f, decay, 0.0f, 0.05f};
  // For volume 0.5 and decay 0.35 the overtones get volumes 0.15 and 0.06 and decays of 0.175 and
  // 0.0875, so the ring starts bright and ends as the plain fundamental.
  return {
      {Tone{.frequency = freq, .duration = decay, .envelope = env, .volume = volume}, at},
      {Tone{.frequency = freq * 2.0f,
            .duration = decay,
            .envelope = {env.attack, decay * 0.5f, env.sustain, env.release},
            .volume = volume * 0.3f},
       at},
      {Tone{.frequency = freq * 3.01f,
            .duration = decay,
            .envelope = {env.attack, decay * 0.25f, env.sustain, env.release},
            .volume = volume * 0.12f},
       at},
  };
}

// Sparkles falling through a pentatonic run, G7 down to E6.
std::vector<PlacedTone> iceSparkles() {
  // MIDI numbers for G7 E7 D7 B6 A6 G6 E6. The loop's bound and the volume slope below are fitted
  // to these seven.
  const int sparkle[] = {103, 100, 98, 95, 93, 91, 88};
  std::vector<PlacedTone> v;
  // Starts run from 0.02 to 0.38 and volumes from 0.2 down to 0.11. The last sparkle ends at 0.68
  // plus its 0.05 release, inside the 0.95 seconds of the "ice" effect.
  for (int i = 0; i < 7; ++i) {
    v.push_back({Tone{.frequency = noteFrequency(static_cast<float>(sparkle[i])),
                      .duration = 0.3f,
                      .envelope = {0.002f, 0.3f, 0.0f, 0.05f},
                      .volume = 0.2f - 0.015f * static_cast<float>(i)},
                 0.02f + 0.06f * static_cast<float>(i)});
  }
  return v;
}

// Shards of glass tinkling down at uneven intervals (a fixed seed: the same shards every run).
std::vector<PlacedTone> glassShards() {
  // The order of the draws is part of the sound: frequency, duration, then the gap to the next
  // shard. An added, removed or swapped draw changes every shard after it.
  Rng rng(0x61A55);
  std::vector<PlacedTone> v;
  float at = 0.0f;
  for (int i = 0; i < 11; ++i) {
    // Shards 0, 3, 6 and 9 are triangles, a little richer than the sines between them.
    Tone shard{.wave = i % 3 == 0 ? Wave::Triangle : Wave::Sine};
    shard.frequency = rng.range(2600.0f, 7200.0f);
    shard.duration = rng.range(0.05f, 0.12f);
    // The decay is the drawn duration itself, so short and long shards alike fade out fully by
    // their end.
    shard.envelope = {0.0005f, shard.duration, 0.0f, 0.03f};
    // Falls evenly from 0.22 for the first shard to 0.22 * 0.4 = 0.088 for the eleventh. More than
    // 17 shards would take the factor below zero.
    shard.volume = 0.22f * (1.0f - 0.06f * static_cast<float>(i));
    v.push_back({shard, at});
    // Advanced after the push, so the first shard sounds together with the crack at time zero.
    at += rng.range(0.015f, 0.055f);
  }
  return v;
}

// The fade serves as both attack and release of the bed. The two have to stay equal, since the
// release past the loop's end is what covers the attack at its start.
constexpr float kFireLength = 2.4f, kFireFade = 0.4f;
// Full sustain keeps the level even between the fades, so the decay of 1.0 changes nothing. The
// hiss of the "fire" effect borrows this envelope, and the puffs start out as copies of the whole
// tone.
const Tone kFireBed{.wave = Wave::Noise,
                    .duration = kFireLength,
                    .envelope = {kFireFade, 1.0f, 1.0f, kFireFade},
                    .filter = {FilterType::LowPass, 450.0f, 0.0f, 0.8f, 0.0f},
                    .volume = 0.8f,
                    .seed = 51};

// Puffs of flame and crackles scattered over the fire's loop.
std::vector<PlacedTone> fireFlickers() {
  // One generator serves both loops, so the puffs' draws come first and changing their number
  // would also move every crackle.
  Rng rng(0xF12E);
  std::vector<PlacedTone> v;
  for (int i = 0; i < 8; ++i) {
    // Only the noise wave is left of the bed once the fields below are replaced. A field added to
    // kFireBed later would reach the puffs too.
    Tone puff = kFireBed;
    // Seeds 60 to 67 here and 80 to 93 for the crackles keep each burst's noise apart from the
    // others and from the beds' 51 and 52.
    puff.seed = 60 + static_cast<std::uint32_t>(i);
    puff.duration = 0.25f;
    puff.envelope = {0.08f, 0.3f, 0.0f, 0.1f};
    puff.filter = {FilterType::LowPass, 500.0f, 0.0f, 1.0f, 1.2f};
    puff.volume = rng.range(0.3f, 0.5f);
    // Drawn into a variable after the volume, which fixes the order of the two draws. A start near
    // the loop's end is allowed, so a puff can reach past it.
    const float at = rng.range(0.0f, kFireLength);
    v.push_back({puff, at});
  }
  for (int i = 0; i < 14; ++i) {
    Tone crackle{.wave = Wave::Noise,
                 .duration = 0.006f,
                 .envelope = {0.0005f, 0.006f, 0.0f, 0.004f},
                 .filter = {FilterType::HighPass, 2000.0f, 0.0f, 0.707f, 0.0f},
                 .seed = 80 + static_cast<std::uint32_t>(i)};
    crackle.volume = rng.range(0.1f, 0.25f);
    // Uniform over the whole loop, so crackles may fall close together or leave gaps.
    const float at = rng.range(0.0f, kFireLength);
    v.push_back({crackle, at});
  }
  return v;
}

// ---- music -------------------------------------------------------------------------------------

std::string noteName(int midi) {
  // Sharps only: the B flat of a chord, 58, is written A#3.
  static const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // MIDI 60 gives kNames[0] and 60 / 12 - 1 = 4, so "C4"; 73 gives "C#5". The number must not be
  // negative, or the index would fall outside the table.
  return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

// Each rest ends in a space, so the result can stand directly before more pattern text; 64 steps
// are four silent bars. Zero or fewer steps give an empty text.
std::string rests(int steps) {
  std::string s;
  for (int i = 0; i < steps; ++i)
    s += ". ";
  return s;
}

// Each chord held for a bar of 16 steps.
std::string chordBars(const std::vector<std::vector<int>>& chords) {
  // A minor, {57, 60, 64}, becomes "A3+C4+E4" followed by fifteen holds: one step struck and
  // fifteen held.
  std::string s;
  for (const auto& chord : chords) {
    // The notes of one step are joined by "+" without spaces, as a space would start a new step.
    // An empty chord would leave the bar one step short, so each chord needs a note.
    for (size_t i = 0; i < chord.size(); ++i)
      s += (i ? "+" : "") + noteName(chord[i]);
    for (int i = 1; i < 16; ++i)
      s += " -";
    s += " ";
  }
  return s;
}

// One bar for each root from a rhythm where R is the root, O the root an octave up, and . and -
// as in patterns.
std::string rootBars(const std::vector<int>& roots, std::string_view rhythm) {
  // Root 45 turns "R - . O" into "A2 - . A3". The rhythm's length is taken as it is, so it must
  // itself hold 16 steps.
  std::string s;
  for (int root : roots) {
    for (char c : rhythm) {
      if (c == 'R') {
        s += noteName(root);
      } else if (c == 'O') {
        s += noteName(root + 12);
      } else {
        // Spaces, holds and rests pass through unchanged, and so would any other letter.
        s += c;
      }
    }
    // The rhythms end without a space; without this one the last step of a bar would run into the
    // first of the next.
    s += " ";
  }
  return s;
}

// One bar of 16 steps for each chord, arpeggiating it: `order` indexes the chord, indexes past its
// end climb an octave; a note every `every` steps.
std::string arpBars(const std::vector<std::vector<int>>& chords, const std::vector<int>& order,
                    int every) {
  // Neither the chords nor `order` may be empty, since both lengths are used as divisors.
  std::string s;
  for (const auto& chord : chords) {
    const int n = static_cast<int>(chord.size());
    // `every` has to divide 16: with 2 a bar gets 8 notes of 2 steps, while 3 would give 5 notes
    // and only 15 steps. A short `order` starts over within the bar.
    for (int k = 0; k < 16 / every; ++k) {
      const int i = order[static_cast<size_t>(k) % order.size()];
      // For {57, 60, 64}, index 4 is entry 1 an octave up, 72 or C5. In a chord of four notes
      // index 3 is still the top note and the climb starts at index 4.
      s += noteName(chord[static_cast<size_t>(i % n)] + 12 * (i / n)) + " ";
      // With `every` at 1 this adds nothing and the notes follow each other step by step.
      s += rests(every - 1);
    }
  }
  return s;
}

// The menu and the first run song share this slow pad and differ only in its volume; the second
// run song writes its own with a much quicker attack.
Instrument pad(float volume) {
  // C++ requires these named fields in the order their struct declares them, here and in every
  // table below, so a new one has to go in its declared place.
  return {.tone = {.wave = Wave::Saw,
                   .envelope = {0.4f, 1.2f, 0.7f, 0.9f},
                   .filter = {FilterType::LowPass, 1100.0f, 0.0f, 0.8f, 0.0f},
                   .volume = volume,
                   .unison = 3,
                   .detune = 18.0f,
                   .width = 0.6f,
                   .echo = 0.2f},
          .gate = 0.95f};
}

// The kick's patterns write x, which names no note, so the pitch is set here: it starts at 150 Hz
// and drops quickly, which makes the thump.
Instrument kick(float volume) {
  return {.tone = {.frequency = 150.0f,
                   .sweep = -26.0f,
                   .sweepTime = 0.12f,
                   .envelope = {0.0005f, 0.35f, 0.0f, 0.06f},
                   .volume = volume},
          .gate = 1.0f};
}

// Drum hits are short whatever they are held for: their envelope has no sustain.
Instrument noiseDrum(std::uint32_t seed, FilterType type, float cutoff, float q, float decay,
                     float volume, float pan = 0.0f, float accent = 1.4f) {
  // The release follows the decay, so one number sets the drum's length: the clap's 0.16 gives a
  // release of 0.048. Callers pass different seeds, which keeps their noises from being the same.
  // The two hats raise the accent, and theirs are the only patterns written with a capital X.
  return {.tone = {.wave = Wave::Noise,
                   .envelope = {0.0005f, decay, 0.0f, decay * 0.3f},
                   .filter = {type, cutoff, 0.0f, q, 0.0f},
                   .volume = volume,
                   .pan = pan,
                   .seed = seed},
          .gate = 1.0f,
          .accent = accent};
}

// Repeats `echoSteps` steps apart.
Echo songEcho(float bpm, float echoSteps) {
  // 60 / bpm is a beat and a quarter of it one step. At 80 bpm a step lasts 0.1875 s, so three
  // steps repeat after 0.5625 s, a dotted eighth. The tempo must match the song's own .bpm, or the
  // repeats fall off the grid.
  return {echoSteps * (60.0f / bpm / 4.0f), 0.4f, 0.45f, 3500.0f};
}

// Calm, spacious A minor at 80 bpm: a soft pad through Am, Fmaj7, C and G, a triangle arpeggio
// echoing in dotted eighths, a slow bell-like melody, a round bass and a heartbeat kick. Each chord
// is a bar, twice through; the arpeggio climbs higher the second time.
Song menuSong() {
  // Four bars of chords, which the tracks below write twice to fill the song's eight. The third is
  // C with G at the bottom; its C comes from the bass.
  const std::vector<std::vector<int>> chords = {
      {57, 60, 64}, {53, 57, 60, 64}, {55, 60, 64}, {55, 59, 62}};  // Am Fmaj7 C/G G
  // Matched to the chords by position: root i sounds under chord i, so both lists change together.
  const std::vector<int> roots = {45, 41, 48, 43};                  // A2 F2 C3 G2
  // Two notes a bar, held for 12 and 4 steps, the second leading into the next bar.
  const char* bass = "R - - - - - - - - - - - R - - -";
  // Eight bars at 80 bpm last 24 seconds. The pitched tracks spell out all eight, the drums a
  // single bar. In the second arpeggio pass index 6 reaches A5 over A minor, but only C5 over the
  // four-note Fmaj7.
  return {
      .bpm = 80.0f,
      .bars = 8,
      .echo = songEcho(80.0f, 3.0f),
      .tracks =
          {
              {"pad", pad(0.09f), chordBars(chords) + chordBars(chords)},
              {"arp",
               {.tone = {.wave = Wave::Triangle,
                         .envelope = {0.003f, 0.35f, 0.0f, 0.1f},
                         .filter = {FilterType::LowPass, 900.0f, 0.0f, 1.0f, 1.5f},
                         .volume = 0.11f,
                         .pan = 0.25f,
                         .echo = 0.5f}},
               arpBars(chords, {3, 4, 5, 4, 3, 2, 1, 2}, 2) +
                   arpBars(chords, {3, 5, 6, 5, 4, 3, 2, 1}, 2)},
              {"melody",
               {.tone = {.wave = Wave::Triangle,
                         .vibratoRate = 5.0f,
                         .vibratoDepth = 0.08f,
                         .envelope = {0.01f, 1.3f, 0.25f, 0.6f},
                         .filter = {FilterType::LowPass, 2400.0f, 0.0f, 0.707f, 0.0f},
                         .volume = 0.16f,
                         .pan = -0.2f,
                         .echo = 0.45f},
                .gate = 0.9f},
               "E5 - - - - - - - D5 - - - C5 - - - | D5 - - - - - - - . . . . . . . . | "
               "C5 - - - - - - - A4 - - - C5 - - - | E5 - - - - - - - . . . . . . . . | "
               "G5 - - - - - - - E5 - - - D5 - - - | E5 - - - - - - - . . . . C5 - - - | "
               "D5 - - - - - - - B4 - - - G4 - - - | B4 - - - - - - - . . . . . . . ."},
              {"bass",
               {.tone = {.wave = Wave::Triangle,
                         .envelope = {0.01f, 0.6f, 0.6f, 0.25f},
                         .filter = {FilterType::LowPass, 420.0f, 0.0f, 0.8f, 0.0f},
                         .volume = 0.32f},
                .gate = 0.9f},
               rootBars(roots, bass) + rootBars(roots, bass)},
              {"kick", kick(0.25f), "x . . . . . . . . . . . . . . ."},
              {"shaker", noiseDrum(7, FilterType::HighPass, 8000.0f, 0.707f, 0.03f, 0.05f, 0.3f),
               ". . x . . . x . . . x . . . x ."},
          },
  };
}

// Driving D minor at 126 bpm: four-on-the-floor kick, claps, offbeat hats, a squelchy saw bass,
// a square arpeggio throughout and a saw lead over the second half (Dm Bb F C, then Dm Bb C A).
Song runSong1() {
  // Eight chords for eight bars, so nothing is written twice here. The last, A major with its C#,
  // pulls back to the D minor of the first bar when the song starts over; the lead ends on the
  // same C#.
  const std::vector<std::vector<int>> chords = {{62, 65, 69}, {58, 62, 65}, {60, 65, 69},
                                                {60, 64, 67}, {62, 65, 69}, {58, 62, 65},
                                                {60, 64, 67}, {57, 61, 64}};
  // D2 A#1 F2 C2, then D2 A#1 C2 A1: the lowest note of each chord's harmony, even where the chord
  // above is turned so that another note lies at its bottom, as in the F of bar three.
  const std::vector<int> roots = {38, 34, 41, 36, 38, 34, 36, 33};
  // A short pitched knock layered under the clap: its pattern is the same as the clap's, so the
  // two have to be changed together.
  const Instrument snap{.tone = {.wave = Wave::Triangle,
                                 .frequency = 200.0f,
                                 .sweep = -5.0f,
                                 .sweepTime = 0.05f,
                                 .envelope = {0.0005f, 0.08f, 0.0f, 0.03f},
                                 .volume = 0.25f},
                        .gate = 1.0f};
  // The arpeggio's order has 16 entries at one step each, so it runs exactly once per bar. The
  // lead rests for 64 steps and then plays four written bars, which together make the eight. Clap
  // and snap fall on steps 4 and 12, the second and fourth beats, where the kick also strikes.
  return {
      .bpm = 126.0f,
      .bars = 8,
      .echo = songEcho(126.0f, 3.0f),
      .tracks =
          {
              {"pad", pad(0.05f), chordBars(chords)},
              {"bass",
               {.tone = {.wave = Wave::Saw,
                         .envelope = {0.003f, 0.18f, 0.3f, 0.05f},
                         .filter = {FilterType::LowPass, 200.0f, 0.0f, 2.2f, 2.6f},
                         .volume = 0.33f},
                .gate = 0.7f},
               rootBars(roots, "R - . R O . R . R - . R O . R O")},
              {"arp",
               {.tone = {.wave = Wave::Square,
                         .duty = 0.25f,
                         .envelope = {0.002f, 0.12f, 0.0f, 0.04f},
                         .filter = {FilterType::LowPass, 900.0f, 0.0f, 1.2f, 1.8f},
                         .volume = 0.06f,
                         .pan = 0.3f,
                         .echo = 0.35f},
                .gate = 0.5f},
               arpBars(chords, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 1}, 1)},
              {"lead",
               {.tone = {.wave = Wave::Saw,
                         .vibratoRate = 5.5f,
                         .vibratoDepth = 0.12f,
                         .envelope = {0.006f, 0.35f, 0.55f, 0.15f},
                         .filter = {FilterType::LowPass, 1800.0f, 0.0f, 1.0f, 1.0f},
                         .volume = 0.11f,
                         .pan = -0.15f,
                         .unison = 2,
                         .detune = 10.0f,
                         .width = 0.3f,
                         .echo = 0.3f},
                .gate = 0.9f},
               rests(64) +
                   "D5 - - - F5 - - - A5 - - - G5 - F5 - | F5 - - - D5 - - - - - - - . . . . | "
                   "E5 - - - G5 - - - C6 - - - A#5 - A5 - | A5 - - - - - - - E5 - - - C#5 - - -"},
              {"kick", kick(0.9f), "x . . . x . . . x . . . x . . ."},
              {"clap", noiseDrum(3, FilterType::BandPass, 1800.0f, 0.9f, 0.16f, 0.4f),
               ". . . . x . . . . . . . x . . ."},
              {"snap", snap, ". . . . x . . . . . . . x . . ."},
              {"hat", noiseDrum(5, FilterType::HighPass, 7000.0f, 0.707f, 0.045f, 0.1f, 0.2f, 1.8f),
               "x . X . x . X . x . X . x x X ."},
          },
  };
}

// Bright E minor at 140 bpm in half time: a 3-3-2 square bass, a thin chiptune lead singing a
// pentatonic melody with echoes, a wide pad (Em C G D Em C Am B) and a lighter kit.
Song runSong2() {
  // The chords are turned so that every note stays between 62 and 72. The pad therefore moves by
  // small steps while the bass makes the leaps.
  const std::vector<std::vector<int>> chords = {{64, 67, 71}, {64, 67, 72}, {62, 67, 71},
                                                {62, 66, 69}, {64, 67, 71}, {64, 67, 72},
                                                {64, 69, 72}, {63, 66, 71}};
  // E2 C2 G2 D2 E2 C2 A2 B1, one for each chord above. The B in the last bar leads back to E at
  // the start.
  const std::vector<int> roots = {40, 36, 43, 38, 40, 36, 45, 35};
  // The half-time feel comes from the snare, struck once a bar on step 8 where the first run song
  // claps twice. The bass strikes on steps 0, 3 and 6 and again on 8, 11 and 14, the last an
  // octave up. Noise and body of the snare are separate tracks with the same pattern and must stay
  // in step.
  return {
      .bpm = 140.0f,
      .bars = 8,
      .echo = songEcho(140.0f, 3.0f),
      .tracks =
          {
              {"pad",
               {.tone = {.wave = Wave::Saw,
                         .envelope = {0.05f, 0.6f, 0.6f, 0.4f},
                         .filter = {FilterType::LowPass, 1500.0f, 0.0f, 0.8f, 0.0f},
                         .volume = 0.07f,
                         .unison = 3,
                         .detune = 18.0f,
                         .width = 0.9f,
                         .echo = 0.2f},
                .gate = 0.95f},
               chordBars(chords)},
              {"bass",
               {.tone = {.wave = Wave::Square,
                         .envelope = {0.003f, 0.25f, 0.45f, 0.05f},
                         .filter = {FilterType::LowPass, 320.0f, 0.0f, 1.4f, 1.8f},
                         .volume = 0.28f},
                .gate = 0.8f},
               rootBars(roots, "R . . R . . R . R . . R . . O .")},
              {"lead",
               {.tone = {.wave = Wave::Square,
                         .vibratoRate = 6.0f,
                         .vibratoDepth = 0.1f,
                         .duty = 0.125f,
                         .envelope = {0.004f, 0.3f, 0.5f, 0.1f},
                         .filter = {FilterType::LowPass, 2600.0f, 0.0f, 0.9f, 0.8f},
                         .volume = 0.085f,
                         .pan = 0.15f,
                         .echo = 0.35f},
                .gate = 0.85f},
               "B4 . E5 . G5 . B5 - - - A5 . G5 . E5 . | G5 - - - E5 - - - . . D5 . E5 - - - | "
               "D5 . G5 . B5 . D6 - - - B5 . A5 . G5 . | A5 - - - F#5 - - - . . E5 . D5 - - - | "
               "E5 . G5 . B5 . E6 - - - D6 . B5 . G5 . | C6 - - - B5 - - - G5 - - - E5 - - - | "
               "A5 . C6 . B5 . A5 . G5 - - - E5 . G5 . | F#5 - - - - - - - D#5 - - - B4 - - -"},
              {"kick", kick(0.85f), "x . . . . . . x . . x . . . . ."},
              {"snare", noiseDrum(9, FilterType::BandPass, 2400.0f, 0.7f, 0.2f, 0.45f),
               ". . . . . . . . x . . . . . . ."},
              {"snareBody",
               {.tone = {.wave = Wave::Triangle,
                         .frequency = 180.0f,
                         .sweep = -4.0f,
                         .sweepTime = 0.06f,
                         .envelope = {0.0005f, 0.1f, 0.0f, 0.03f},
                         .volume = 0.3f},
                .gate = 1.0f},
               ". . . . . . . . x . . . . . . ."},
              {"hat",
               noiseDrum(13, FilterType::HighPass, 8000.0f, 0.707f, 0.035f, 0.09f, -0.25f, 2.0f),
               "x . x . x . x . x . x . x . X x"},
          },
  };
}

// Each effect's length has to leave room for its last tone with its release: the third bell of
// "score" ends at 0.09 + 0.6 + 0.05 = 0.74 of 0.75 seconds. "fire" is different: its length is the
// loop's period, and the beds' release runs past it on purpose.
std::vector<SoundRecipe> makeRecipes() {
  // In "coin" the second note starts at 0.07, just as the first one's duration ends, so the pitch
  // jumps without a gap. Whoever shortens or lengthens the first note has to move the second as
  // well.
  return {
      // G5, D6, G6 in quick succession: bright and short, as it sounds at every smash.
      {"score", 0.5f,
       EffectScore{.seconds = 0.75f,
                   .tones = join({bell(noteFrequency(79), 0.0f, 0.35f, 0.5f),
                                  bell(noteFrequency(86), 0.045f, 0.4f, 0.45f),
                                  bell(noteFrequency(91), 0.09f, 0.6f, 0.45f)})}},
      // B5 then E6 on a softened square wave.
      {"coin", 0.45f,
       EffectScore{.seconds = 0.5f,
                   .tones =
                       {
                           {{.wave = Wave::Square,
                             .frequency = noteFrequency(83),
                             .duration = 0.07f,
                             .envelope = {0.001f, 0.1f, 0.8f, 0.006f},
                             .filter = {FilterType::LowPass, 4000.0f, 0.0f, 0.707f, 0.0f},
                             .volume = 0.3f},
                            0.0f},
                           {{.wave = Wave::Square,
                             .frequency = noteFrequency(88),
                             .duration = 0.33f,
                             .envelope = {0.001f, 0.33f, 0.0f, 0.06f},
                             .filter = {FilterType::LowPass, 4000.0f, 0.0f, 0.707f, 0.0f},
                             .volume = 0.3f},
                            0.07f},
                       }}},
      // A hiss of frost closing in (band-passed noise falling from high to mid), sparkles and a
      // soft low thud that gives it weight.
      {"ice", 0.5f,
       EffectScore{.seconds = 0.95f,
                   .tones = join({{{{.wave = Wave::Noise,
                                     .duration = 0.75f,
                                     .envelope = {0.015f, 0.8f, 0.0f, 0.15f},
                                     .filter = {FilterType::BandPass, 7000.0f, 1800.0f, 2.5f, 0.0f},
                                     .volume = 0.6f,
                                     .seed = 11},
                                    0.0f}},
                                  iceSparkles(),
                                  {{{.frequency = 190.0f,
                                     .sweep = -12.0f,
                                     .sweepTime = 0.25f,
                                     .duration = 0.3f,
                                     .envelope = {0.003f, 0.3f, 0.0f, 0.05f},
                                     .volume = 0.35f},
                                    0.0f}}})}},
      // A sharp high crack, a short bright noise body and shards tinkling down.
      {"glass", 0.65f,
       EffectScore{.seconds = 0.55f,
                   .tones = join({{{{.wave = Wave::Noise,
                                     .duration = 0.05f,
                                     .envelope = {0.0005f, 0.05f, 0.0f, 0.02f},
                                     .filter = {FilterType::HighPass, 2500.0f, 0.0f, 0.707f, 0.0f},
                                     .volume = 0.8f,
                                     .seed = 21},
                                    0.0f},
                                   {{.wave = Wave::Noise,
                                     .duration = 0.25f,
                                     .envelope = {0.001f, 0.25f, 0.0f, 0.05f},
                                     .filter = {FilterType::BandPass, 5500.0f, 0.0f, 1.5f, 0.0f},
                                     .volume = 0.4f,
                                     .seed = 22},
                                    0.0f}},
                                  glassShards()})}},
      // A falling sine thump, a crunch of low-passed noise closing down, and a gritty square growl.
      {"hit", 0.8f,
       EffectScore{.seconds = 0.7f,
                   .tones =
                       {
                           {{.frequency = 110.0f,
                             .sweep = -19.0f,
                             .sweepTime = 0.3f,
                             .duration = 0.55f,
                             .envelope = {0.001f, 0.55f, 0.0f, 0.1f},
                             .volume = 1.0f},
                            0.0f},
                           {{.wave = Wave::Noise,
                             .duration = 0.35f,
                             .envelope = {0.001f, 0.35f, 0.0f, 0.08f},
                             .filter = {FilterType::LowPass, 3500.0f, 250.0f, 1.0f, 0.0f},
                             .volume = 0.7f,
                             .seed = 31},
                            0.0f},
                           {{.wave = Wave::Square,
                             .frequency = 70.0f,
                             .sweep = -12.0f,
                             .duration = 0.25f,
                             .envelope = {0.002f, 0.25f, 0.0f, 0.05f},
                             .filter = {FilterType::LowPass, 900.0f, 0.0f, 1.2f, 0.0f},
                             .volume = 0.3f},
                            0.0f},
                       }}},
      // A short falling sine blip with a tiny noise tick on its front.
      {"click", 0.4f,
       EffectScore{.seconds = 0.07f,
                   .tones =
                       {
                           {{.frequency = 1600.0f,
                             .sweep = -5.0f,
                             .sweepTime = 0.015f,
                             .duration = 0.035f,
                             .envelope = {0.0005f, 0.035f, 0.0f, 0.01f},
                             .volume = 0.6f},
                            0.0f},
                           {{.wave = Wave::Noise,
                             .duration = 0.008f,
                             .envelope = {0.0005f, 0.008f, 0.0f, 0.004f},
                             .filter = {FilterType::HighPass, 3000.0f, 0.0f, 0.707f, 0.0f},
                             .volume = 0.3f,
                             .seed = 41},
                            0.0f},
                       }}},
      // A loop: a steady bed of dark noise whose fade-in and fade-out overlap across the seam with
      // an even loudness, a thin hiss over it, puffs of flame and a few crackles.
      {"fire", 0.35f,
       EffectScore{.seconds = kFireLength,
                   .loop = true,
                   .tones = join({{{kFireBed, 0.0f},
                                   {{.wave = Wave::Noise,
                                     .duration = kFireLength,
                                     .envelope = kFireBed.envelope,
                                     .filter = {FilterType::BandPass, 1400.0f, 0.0f, 0.8f, 0.0f},
                                     .volume = 0.12f,
                                     .seed = 52},
                                    0.0f}},
                                  fireFlickers()})}},
      {"menu", 0.45f, menuSong()},
      {"run1", 0.5f, runSong1()},
      {"run2", 0.5f, runSong2()},
  };
}

}  // namespace

// The reference stays valid until the program shuts down, so callers may keep it and the recipes'
// addresses.
const std::vector<SoundRecipe>& soundRecipes() {
  // Built on the first call and never changed afterwards; C++ makes this first call safe from
  // several threads at once.
  static const std::vector<SoundRecipe> recipes = makeRecipes();
  return recipes;
}

}  // namespace orb::content
