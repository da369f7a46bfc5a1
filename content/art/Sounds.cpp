#include "content/art/Sounds.h"

#include <functional>

#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Rng.h"

namespace orb::content {

namespace {

// ---- effects -----------------------------------------------------------------------------------

// A struck bell: a sine with two quieter, quicker overtones (the third slightly off, as in metal).
void bell(SynthBuffer& b, float freq, float at, float decay, float volume) {
  Tone t;
  t.frequency = freq;
  t.duration = decay;
  t.envelope = {0.002f, decay, 0.0f, 0.05f};
  t.volume = volume;
  b.add(t, at);
  t.frequency = freq * 2.0f;
  t.envelope.decay = decay * 0.5f;
  t.volume = volume * 0.3f;
  b.add(t, at);
  t.frequency = freq * 3.01f;
  t.envelope.decay = decay * 0.25f;
  t.volume = volume * 0.12f;
  b.add(t, at);
}

// G5, D6, G6 in quick succession: bright and short, as it sounds at every smash.
ClipRef scoreSound() {
  SynthBuffer b(0.75f);
  bell(b, noteFrequency(79), 0.0f, 0.35f, 0.5f);
  bell(b, noteFrequency(86), 0.045f, 0.4f, 0.45f);
  bell(b, noteFrequency(91), 0.09f, 0.6f, 0.45f);
  return b.finish("score", 0.5f);
}

// B5 then E6 on a softened square wave.
ClipRef coin() {
  SynthBuffer b(0.5f);
  Tone t;
  t.wave = Wave::Square;
  t.filter = {FilterType::LowPass, 4000.0f, 0.0f, 0.707f, 0.0f};
  t.frequency = noteFrequency(83);
  t.duration = 0.07f;
  t.envelope = {0.001f, 0.1f, 0.8f, 0.006f};
  t.volume = 0.3f;
  b.add(t, 0.0f);
  t.frequency = noteFrequency(88);
  t.duration = 0.33f;
  t.envelope = {0.001f, 0.33f, 0.0f, 0.06f};
  b.add(t, 0.07f);
  return b.finish("coin", 0.45f);
}

// A hiss of frost closing in (band-passed noise falling from high to mid), sparkles falling
// through a pentatonic run, and a soft low thud that gives it weight.
ClipRef ice() {
  SynthBuffer b(0.95f);
  Tone frost;
  frost.wave = Wave::Noise;
  frost.seed = 11;
  frost.duration = 0.75f;
  frost.envelope = {0.015f, 0.8f, 0.0f, 0.15f};
  frost.filter = {FilterType::BandPass, 7000.0f, 1800.0f, 2.5f, 0.0f};
  frost.volume = 0.6f;
  b.add(frost, 0.0f);
  const int sparkle[] = {103, 100, 98, 95, 93, 91, 88};  // G7 down to E6: a falling glitter
  for (int i = 0; i < 7; ++i) {
    Tone p;
    p.frequency = noteFrequency(static_cast<float>(sparkle[i]));
    p.duration = 0.3f;
    p.envelope = {0.002f, 0.3f, 0.0f, 0.05f};
    p.volume = 0.2f - 0.015f * static_cast<float>(i);
    b.add(p, 0.02f + 0.06f * static_cast<float>(i));
  }
  Tone thud;
  thud.frequency = 190.0f;
  thud.sweep = -12.0f;
  thud.sweepTime = 0.25f;
  thud.duration = 0.3f;
  thud.envelope = {0.003f, 0.3f, 0.0f, 0.05f};
  thud.volume = 0.35f;
  b.add(thud, 0.0f);
  return b.finish("ice", 0.5f);
}

// A sharp high crack, a short bright noise body and shards tinkling down at uneven intervals.
ClipRef glass() {
  SynthBuffer b(0.55f);
  Tone crack;
  crack.wave = Wave::Noise;
  crack.seed = 21;
  crack.duration = 0.05f;
  crack.envelope = {0.0005f, 0.05f, 0.0f, 0.02f};
  crack.filter = {FilterType::HighPass, 2500.0f, 0.0f, 0.707f, 0.0f};
  crack.volume = 0.8f;
  b.add(crack, 0.0f);
  Tone body = crack;
  body.seed = 22;
  body.duration = 0.25f;
  body.envelope = {0.001f, 0.25f, 0.0f, 0.05f};
  body.filter = {FilterType::BandPass, 5500.0f, 0.0f, 1.5f, 0.0f};
  body.volume = 0.4f;
  b.add(body, 0.0f);
  Rng rng(0x61A55);
  float at = 0.0f;
  for (int i = 0; i < 11; ++i) {
    Tone shard;
    shard.wave = i % 3 == 0 ? Wave::Triangle : Wave::Sine;
    shard.frequency = rng.range(2600.0f, 7200.0f);
    shard.duration = rng.range(0.05f, 0.12f);
    shard.envelope = {0.0005f, shard.duration, 0.0f, 0.03f};
    shard.volume = 0.22f * (1.0f - 0.06f * static_cast<float>(i));
    b.add(shard, at);
    at += rng.range(0.015f, 0.055f);
  }
  return b.finish("glass", 0.65f);
}

// A falling sine thump, a crunch of low-passed noise closing down, and a gritty square growl.
ClipRef hit() {
  SynthBuffer b(0.7f);
  Tone thump;
  thump.frequency = 110.0f;
  thump.sweep = -19.0f;
  thump.sweepTime = 0.3f;
  thump.duration = 0.55f;
  thump.envelope = {0.001f, 0.55f, 0.0f, 0.1f};
  thump.volume = 1.0f;
  b.add(thump, 0.0f);
  Tone crunch;
  crunch.wave = Wave::Noise;
  crunch.seed = 31;
  crunch.duration = 0.35f;
  crunch.envelope = {0.001f, 0.35f, 0.0f, 0.08f};
  crunch.filter = {FilterType::LowPass, 3500.0f, 250.0f, 1.0f, 0.0f};
  crunch.volume = 0.7f;
  b.add(crunch, 0.0f);
  Tone growl;
  growl.wave = Wave::Square;
  growl.frequency = 70.0f;
  growl.sweep = -12.0f;
  growl.duration = 0.25f;
  growl.envelope = {0.002f, 0.25f, 0.0f, 0.05f};
  growl.filter = {FilterType::LowPass, 900.0f, 0.0f, 1.2f, 0.0f};
  growl.volume = 0.3f;
  b.add(growl, 0.0f);
  return b.finish("hit", 0.8f);
}

// A short falling sine blip with a tiny noise tick on its front.
ClipRef click() {
  SynthBuffer b(0.07f);
  Tone blip;
  blip.frequency = 1600.0f;
  blip.sweep = -5.0f;
  blip.sweepTime = 0.015f;
  blip.duration = 0.035f;
  blip.envelope = {0.0005f, 0.035f, 0.0f, 0.01f};
  blip.volume = 0.6f;
  b.add(blip, 0.0f);
  Tone tick;
  tick.wave = Wave::Noise;
  tick.seed = 41;
  tick.duration = 0.008f;
  tick.envelope = {0.0005f, 0.008f, 0.0f, 0.004f};
  tick.filter = {FilterType::HighPass, 3000.0f, 0.0f, 0.707f, 0.0f};
  tick.volume = 0.3f;
  b.add(tick, 0.0f);
  return b.finish("click", 0.4f);
}

// A loop: a steady bed of dark noise whose fade-in and fade-out overlap across the seam with an
// even loudness, puffs of flame and a few crackles.
ClipRef fire() {
  constexpr float kLength = 2.4f, kFade = 0.4f;
  SynthBuffer b(kLength, 1, true);
  Tone bed;
  bed.wave = Wave::Noise;
  bed.seed = 51;
  bed.duration = kLength;
  bed.envelope = {kFade, 1.0f, 1.0f, kFade};
  bed.filter = {FilterType::LowPass, 450.0f, 0.0f, 0.8f, 0.0f};
  bed.volume = 0.8f;
  b.add(bed, 0.0f);
  Tone hiss = bed;
  hiss.seed = 52;
  hiss.filter = {FilterType::BandPass, 1400.0f, 0.0f, 0.8f, 0.0f};
  hiss.volume = 0.12f;
  b.add(hiss, 0.0f);
  Rng rng(0xF12E);
  for (int i = 0; i < 8; ++i) {
    Tone puff = bed;
    puff.seed = 60 + static_cast<std::uint32_t>(i);
    puff.duration = 0.25f;
    puff.envelope = {0.08f, 0.3f, 0.0f, 0.1f};
    puff.filter = {FilterType::LowPass, 500.0f, 0.0f, 1.0f, 1.2f};
    puff.volume = rng.range(0.3f, 0.5f);
    b.add(puff, rng.range(0.0f, kLength));
  }
  for (int i = 0; i < 14; ++i) {
    Tone crackle;
    crackle.wave = Wave::Noise;
    crackle.seed = 80 + static_cast<std::uint32_t>(i);
    crackle.duration = 0.006f;
    crackle.envelope = {0.0005f, 0.006f, 0.0f, 0.004f};
    crackle.filter = {FilterType::HighPass, 2000.0f, 0.0f, 0.707f, 0.0f};
    crackle.volume = rng.range(0.1f, 0.25f);
    b.add(crackle, rng.range(0.0f, kLength));
  }
  return b.finish("fire", 0.35f);
}

// ---- music -------------------------------------------------------------------------------------

std::string noteName(int midi) {
  static const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

std::string chordName(const std::vector<int>& notes) {
  std::string s;
  for (int n : notes) {
    if (!s.empty()) s += '+';
    s += noteName(n);
  }
  return s;
}

// `token` held for `steps` steps.
std::string held(const std::string& token, int steps) {
  std::string s = token;
  for (int i = 1; i < steps; ++i)
    s += " -";
  return s + " ";
}

std::string rests(int steps) {
  std::string s;
  for (int i = 0; i < steps; ++i)
    s += ". ";
  return s;
}

// One bar from a rhythm where R is `root`, O the root an octave up, and . and - as in patterns.
std::string rootBar(int root, std::string_view rhythm) {
  std::string s;
  for (char c : rhythm) {
    if (c == 'R') {
      s += noteName(root);
    } else if (c == 'O') {
      s += noteName(root + 12);
    } else {
      s += c;
    }
  }
  return s + " ";
}

// One bar of 16 steps arpeggiating `chord`: `order` indexes the chord, indexes past its end climb
// an octave; a note every `every` steps.
std::string arpBar(const std::vector<int>& chord, const std::vector<int>& order, int every) {
  std::string s;
  const int n = static_cast<int>(chord.size());
  for (int k = 0; k < 16 / every; ++k) {
    const int i = order[static_cast<size_t>(k) % order.size()];
    s += noteName(chord[static_cast<size_t>(i % n)] + 12 * (i / n)) + " ";
    s += rests(every - 1);
  }
  return s;
}

Instrument pad(float volume) {
  Instrument ins;
  ins.tone.wave = Wave::Saw;
  ins.tone.unison = 3;
  ins.tone.detune = 18.0f;
  ins.tone.width = 0.6f;
  ins.tone.filter = {FilterType::LowPass, 1100.0f, 0.0f, 0.8f, 0.0f};
  ins.tone.envelope = {0.4f, 1.2f, 0.7f, 0.9f};
  ins.tone.volume = volume;
  ins.tone.echo = 0.2f;
  ins.gate = 0.95f;
  return ins;
}

Instrument kick(float volume) {
  Instrument ins;
  ins.tone.frequency = 150.0f;
  ins.tone.sweep = -26.0f;
  ins.tone.sweepTime = 0.12f;
  ins.tone.envelope = {0.0005f, 0.35f, 0.0f, 0.06f};
  ins.tone.volume = volume;
  ins.gate = 1.0f;
  return ins;
}

Instrument noiseDrum(std::uint32_t seed, FilterType type, float cutoff, float q, float decay,
                     float volume) {
  Instrument ins;
  ins.tone.wave = Wave::Noise;
  ins.tone.seed = seed;
  ins.tone.filter = {type, cutoff, 0.0f, q, 0.0f};
  ins.tone.envelope = {0.0005f, decay, 0.0f, decay * 0.3f};
  ins.tone.volume = volume;
  ins.gate = 1.0f;
  return ins;
}

// Drum hits are short whatever they are held for: their envelope has no sustain.
Song song(float bpm, float echoSteps) {
  Song s;
  s.bpm = bpm;
  s.bars = 8;
  s.echo = {echoSteps * s.stepSeconds(), 0.4f, 0.45f, 3500.0f};
  return s;
}

// Calm, spacious A minor at 80 bpm: a soft pad through Am, Fmaj7, C and G, a triangle arpeggio
// echoing in dotted eighths, a slow bell-like melody, a round bass and a heartbeat kick.
ClipRef menuMusic() {
  Song s = song(80.0f, 3.0f);
  const std::vector<std::vector<int>> chords = {
      {57, 60, 64}, {53, 57, 60, 64}, {55, 60, 64}, {55, 59, 62}};  // Am Fmaj7 C/G G
  const int roots[] = {45, 41, 48, 43};                             // A2 F2 C3 G2
  // Each chord a bar, twice through; the arpeggio climbs higher the second time.
  std::string padPart, bassPart, arpPart;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t c = 0; c < chords.size(); ++c) {
      padPart += held(chordName(chords[c]), 16);
      bassPart += rootBar(roots[c], "R - - - - - - - - - - - R - - -");
      arpPart += arpBar(chords[c],
                        pass == 0 ? std::vector<int>{3, 4, 5, 4, 3, 2, 1, 2}
                                  : std::vector<int>{3, 5, 6, 5, 4, 3, 2, 1},
                        2);
    }
  }
  const std::string melody =
      "E5 - - - - - - - D5 - - - C5 - - - | D5 - - - - - - - . . . . . . . . | "
      "C5 - - - - - - - A4 - - - C5 - - - | E5 - - - - - - - . . . . . . . . | "
      "G5 - - - - - - - E5 - - - D5 - - - | E5 - - - - - - - . . . . C5 - - - | "
      "D5 - - - - - - - B4 - - - G4 - - - | B4 - - - - - - - . . . . . . . .";

  Instrument arp;
  arp.tone.wave = Wave::Triangle;
  arp.tone.filter = {FilterType::LowPass, 900.0f, 0.0f, 1.0f, 1.5f};
  arp.tone.envelope = {0.003f, 0.35f, 0.0f, 0.1f};
  arp.tone.volume = 0.11f;
  arp.tone.echo = 0.5f;
  arp.tone.pan = 0.25f;
  Instrument bellLead;
  bellLead.tone.wave = Wave::Triangle;
  bellLead.tone.filter = {FilterType::LowPass, 2400.0f, 0.0f, 0.707f, 0.0f};
  bellLead.tone.envelope = {0.01f, 1.3f, 0.25f, 0.6f};
  bellLead.tone.vibratoRate = 5.0f;
  bellLead.tone.vibratoDepth = 0.08f;
  bellLead.tone.volume = 0.16f;
  bellLead.tone.echo = 0.45f;
  bellLead.tone.pan = -0.2f;
  bellLead.gate = 0.9f;
  Instrument bass;
  bass.tone.wave = Wave::Triangle;
  bass.tone.filter = {FilterType::LowPass, 420.0f, 0.0f, 0.8f, 0.0f};
  bass.tone.envelope = {0.01f, 0.6f, 0.6f, 0.25f};
  bass.tone.volume = 0.32f;
  bass.gate = 0.9f;
  Instrument shaker = noiseDrum(7, FilterType::HighPass, 8000.0f, 0.707f, 0.03f, 0.05f);
  shaker.tone.pan = 0.3f;

  s.tracks = {
      {"pad", pad(0.09f), padPart},
      {"arp", arp, arpPart},
      {"melody", bellLead, melody},
      {"bass", bass, bassPart},
      {"kick", kick(0.25f), "x . . . . . . . . . . . . . . ."},
      {"shaker", shaker, ". . x . . . x . . . x . . . x ."},
  };
  return renderSong(s, "menu", 0.45f);
}

// Driving D minor at 126 bpm: four-on-the-floor kick, claps, offbeat hats, a squelchy saw bass,
// a square arpeggio throughout and a saw lead over the second half (Dm Bb F C, then Dm Bb C A).
ClipRef runMusic1() {
  Song s = song(126.0f, 3.0f);
  const std::vector<std::vector<int>> chords = {{62, 65, 69}, {58, 62, 65}, {60, 65, 69},
                                                {60, 64, 67}, {62, 65, 69}, {58, 62, 65},
                                                {60, 64, 67}, {57, 61, 64}};
  const int roots[] = {38, 34, 41, 36, 38, 34, 36, 33};
  std::string padPart, bassPart, arpPart;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    padPart += held(chordName(chords[bar]), 16);
    bassPart += rootBar(roots[bar], "R - . R O . R . R - . R O . R O");
    arpPart += arpBar(chords[bar], {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 1}, 1);
  }
  const std::string lead = rests(64) +
                           "D5 - - - F5 - - - A5 - - - G5 - F5 - | F5 - - - D5 - - - - - - - . . "
                           ". . | E5 - - - G5 - - - C6 - - - A#5 - A5 - | A5 - - - - - - - E5 - - "
                           "- C#5 - - -";

  Instrument bass;
  bass.tone.wave = Wave::Saw;
  bass.tone.filter = {FilterType::LowPass, 200.0f, 0.0f, 2.2f, 2.6f};
  bass.tone.envelope = {0.003f, 0.18f, 0.3f, 0.05f};
  bass.tone.volume = 0.33f;
  bass.gate = 0.7f;
  Instrument arp;
  arp.tone.wave = Wave::Square;
  arp.tone.duty = 0.25f;
  arp.tone.filter = {FilterType::LowPass, 900.0f, 0.0f, 1.2f, 1.8f};
  arp.tone.envelope = {0.002f, 0.12f, 0.0f, 0.04f};
  arp.tone.volume = 0.06f;
  arp.tone.echo = 0.35f;
  arp.tone.pan = 0.3f;
  arp.gate = 0.5f;
  Instrument leadSaw;
  leadSaw.tone.wave = Wave::Saw;
  leadSaw.tone.unison = 2;
  leadSaw.tone.detune = 10.0f;
  leadSaw.tone.width = 0.3f;
  leadSaw.tone.filter = {FilterType::LowPass, 1800.0f, 0.0f, 1.0f, 1.0f};
  leadSaw.tone.envelope = {0.006f, 0.35f, 0.55f, 0.15f};
  leadSaw.tone.vibratoRate = 5.5f;
  leadSaw.tone.vibratoDepth = 0.12f;
  leadSaw.tone.volume = 0.11f;
  leadSaw.tone.echo = 0.3f;
  leadSaw.tone.pan = -0.15f;
  leadSaw.gate = 0.9f;
  Instrument clap = noiseDrum(3, FilterType::BandPass, 1800.0f, 0.9f, 0.16f, 0.4f);
  Instrument snap;
  snap.tone.wave = Wave::Triangle;
  snap.tone.frequency = 200.0f;
  snap.tone.sweep = -5.0f;
  snap.tone.sweepTime = 0.05f;
  snap.tone.envelope = {0.0005f, 0.08f, 0.0f, 0.03f};
  snap.tone.volume = 0.25f;
  snap.gate = 1.0f;
  Instrument hat = noiseDrum(5, FilterType::HighPass, 7000.0f, 0.707f, 0.045f, 0.1f);
  hat.tone.pan = 0.2f;
  hat.accent = 1.8f;

  s.tracks = {
      {"pad", pad(0.05f), padPart},
      {"bass", bass, bassPart},
      {"arp", arp, arpPart},
      {"lead", leadSaw, lead},
      {"kick", kick(0.9f), "x . . . x . . . x . . . x . . ."},
      {"clap", clap, ". . . . x . . . . . . . x . . ."},
      {"snap", snap, ". . . . x . . . . . . . x . . ."},
      {"hat", hat, "x . X . x . X . x . X . x x X ."},
  };
  return renderSong(s, "run1", 0.5f);
}

// Bright E minor at 140 bpm in half time: a 3-3-2 square bass, a thin chiptune lead singing a
// pentatonic melody with echoes, a wide pad (Em C G D Em C Am B) and a lighter kit.
ClipRef runMusic2() {
  Song s = song(140.0f, 3.0f);
  const std::vector<std::vector<int>> chords = {{64, 67, 71}, {64, 67, 72}, {62, 67, 71},
                                                {62, 66, 69}, {64, 67, 71}, {64, 67, 72},
                                                {64, 69, 72}, {63, 66, 71}};
  const int roots[] = {40, 36, 43, 38, 40, 36, 45, 35};
  std::string padPart, bassPart;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    padPart += held(chordName(chords[bar]), 16);
    bassPart += rootBar(roots[bar], "R . . R . . R . R . . R . . O .");
  }
  const std::string melody =
      "B4 . E5 . G5 . B5 - - - A5 . G5 . E5 . | G5 - - - E5 - - - . . D5 . E5 - - - | "
      "D5 . G5 . B5 . D6 - - - B5 . A5 . G5 . | A5 - - - F#5 - - - . . E5 . D5 - - - | "
      "E5 . G5 . B5 . E6 - - - D6 . B5 . G5 . | C6 - - - B5 - - - G5 - - - E5 - - - | "
      "A5 . C6 . B5 . A5 . G5 - - - E5 . G5 . | F#5 - - - - - - - D#5 - - - B4 - - -";

  Instrument bass;
  bass.tone.wave = Wave::Square;
  bass.tone.filter = {FilterType::LowPass, 320.0f, 0.0f, 1.4f, 1.8f};
  bass.tone.envelope = {0.003f, 0.25f, 0.45f, 0.05f};
  bass.tone.volume = 0.28f;
  bass.gate = 0.8f;
  Instrument lead;
  lead.tone.wave = Wave::Square;
  lead.tone.duty = 0.125f;
  lead.tone.filter = {FilterType::LowPass, 2600.0f, 0.0f, 0.9f, 0.8f};
  lead.tone.envelope = {0.004f, 0.3f, 0.5f, 0.1f};
  lead.tone.vibratoRate = 6.0f;
  lead.tone.vibratoDepth = 0.1f;
  lead.tone.volume = 0.085f;
  lead.tone.echo = 0.35f;
  lead.tone.pan = 0.15f;
  lead.gate = 0.85f;
  Instrument wide = pad(0.07f);
  wide.tone.width = 0.9f;
  wide.tone.filter.cutoff = 1500.0f;
  wide.tone.envelope = {0.05f, 0.6f, 0.6f, 0.4f};
  Instrument snare = noiseDrum(9, FilterType::BandPass, 2400.0f, 0.7f, 0.2f, 0.45f);
  Instrument snareBody;
  snareBody.tone.wave = Wave::Triangle;
  snareBody.tone.frequency = 180.0f;
  snareBody.tone.sweep = -4.0f;
  snareBody.tone.sweepTime = 0.06f;
  snareBody.tone.envelope = {0.0005f, 0.1f, 0.0f, 0.03f};
  snareBody.tone.volume = 0.3f;
  snareBody.gate = 1.0f;
  Instrument hat = noiseDrum(13, FilterType::HighPass, 8000.0f, 0.707f, 0.035f, 0.09f);
  hat.tone.pan = -0.25f;
  hat.accent = 2.0f;

  s.tracks = {
      {"pad", wide, padPart},
      {"bass", bass, bassPart},
      {"lead", lead, melody},
      {"kick", kick(0.85f), "x . . . . . . x . . x . . . . ."},
      {"snare", snare, ". . . . . . . . x . . . . . . ."},
      {"snareBody", snareBody, ". . . . . . . . x . . . . . . ."},
      {"hat", hat, "x . x . x . x . x . x . x . X x"},
  };
  return renderSong(s, "run2", 0.5f);
}

struct Recipe {
  const char* name;
  ClipRef (*make)();
};
constexpr Recipe kRecipes[] = {
    {"score", scoreSound}, {"coin", coin},      {"ice", ice},   {"glass", glass},
    {"hit", hit},          {"click", click},    {"fire", fire}, {"menu", menuMusic},
    {"run1", runMusic1},   {"run2", runMusic2},
};

}  // namespace

std::vector<ClipRef> GameSounds::all() const {
  std::vector<ClipRef> v = {scoreSound, coin, ice, glass, hit, clickSound, fire, menuMusic};
  v.insert(v.end(), music.begin(), music.end());
  return v;
}

const std::vector<std::string>& soundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Recipe& r : kRecipes)
      n.emplace_back(r.name);
    return n;
  }();
  return names;
}

ClipRef makeSound(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (name == r.name) return r.make();
  }
  return nullptr;
}

GameSounds makeGameSounds() {
  GameSounds s;
  s.scoreSound = scoreSound();
  s.clickSound = click();
  s.glass = glass();
  s.ice = ice();
  s.fire = fire();
  s.hit = hit();
  s.coin = coin();
  s.menuMusic = menuMusic();
  s.music = {runMusic1(), runMusic2()};
  return s;
}

const GameSounds& gameSounds() {
  static const GameSounds sounds = makeGameSounds();
  return sounds;
}

}  // namespace orb::content
