/*
 * Renders single tones into buffers and measures the finished clips, since the exact waveform
 * matters less than its pitch, level and silences. Pitch is counted in zero crossings and level
 * taken as RMS over a time window. Because finishing a buffer scales it to the asked peak, levels
 * are compared within one clip, or between clips after allowing for that scale. The later tests
 * cover looping buffers, where sound running past the end has to return at the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/Synth.h"

namespace orb {
namespace {

ClipRef render(const Tone& t, float seconds, float peak = 0.8f) {
  SynthBuffer b(seconds);
  b.add(t, 0.0f);
  return b.finish("t", peak);
}

// Rising zero crossings between two times: the frequency of a clean tone, in cycles.
int risingCrossings(const AudioClip& c, float from, float to) {
  // The count starts at a + 1 so that both samples of each pair lie inside the window. Indices are
  // time times rate, so the times are seconds for a one-channel clip.
  const auto& s = c.samples();
  int n = 0;
  const auto a = static_cast<size_t>(from * c.sampleRate()),
             b = static_cast<size_t>(to * c.sampleRate());
  for (size_t i = a + 1; i < b; ++i)
    n += s[i - 1] < 0.0f && s[i] >= 0.0f ? 1 : 0;
  return n;
}

// The window must hold at least one sample, as the sum is divided by b - a. Summing in double
// keeps thousands of small squares from losing precision.
float rmsBetween(const AudioClip& c, float from, float to) {
  const auto& s = c.samples();
  double sum = 0;
  const auto a = static_cast<size_t>(from * c.sampleRate()),
             b = static_cast<size_t>(to * c.sampleRate());
  for (size_t i = a; i < b; ++i)
    sum += s[i] * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

Tone held(Wave wave, float freq, float seconds) {
  Tone t;
  t.wave = wave;
  t.frequency = freq;
  t.duration = seconds;
  // The third value, 1, keeps the tone at full level until its release, so windows inside the note
  // see a steady level.
  t.envelope = {0.005f, 0.1f, 1.0f, 0.01f};
  return t;
}

TEST(Synth, SameParametersGiveTheSameSamplesAndSeedsVaryNoise) {
  Tone t = held(Wave::Noise, 0.0f, 0.2f);
  t.filter = {FilterType::BandPass, 3000.0f, 500.0f, 4.0f, 1.0f};
  const ClipRef a = render(t, 0.3f), b = render(t, 0.3f);
  EXPECT_EQ(a->samples(), b->samples());
  // Only the seed changes, so any difference in the samples comes from the noise itself.
  t.seed = 2;
  EXPECT_NE(render(t, 0.3f)->samples(), a->samples());
}

TEST(Synth, EveryWaveStaysInRangeAtItsPeakWhateverTheSettings) {
  struct Case {
    const char* what;
    Wave wave;
    float volume;
    Filter filter;
    float sweep;
  };
  // Settings chosen to overshoot. A sweep is in semitones: 96 of them are 8 octaves, taking 220 Hz
  // to 56320 Hz, above half of any common sample rate, while -96 takes it down to about 0.86 Hz.
  const Case cases[] = {
      {"loud sine", Wave::Sine, 50.0f, {}, 0.0f},
      {"saw through a ringing low-pass",
       Wave::Saw,
       5.0f,
       {FilterType::LowPass, 800.0f, 8000.0f, 20.0f, 3.0f},
       0.0f},
      {"square rising past the top",
       Wave::Square,
       2.0f,
       {FilterType::HighPass, 100.0f, 0.0f, 8.0f, 0.0f},
       96.0f},
      {"noise band",
       Wave::Noise,
       3.0f,
       {FilterType::BandPass, 15000.0f, 30.0f, 12.0f, -2.0f},
       0.0f},
      {"triangle sweeping to nothing", Wave::Triangle, 1.0f, {}, -96.0f},
  };
  for (const Case& c : cases) {
    Tone t = held(c.wave, 220.0f, 0.3f);
    t.volume = c.volume;
    t.filter = c.filter;
    t.sweep = c.sweep;
    // The clip's peak has to equal the asked one whether the raw sound is far too loud, as with
    // volume 50, or too quiet.
    for (float peak : {0.5f, 1.0f}) {
      const ClipRef clip = render(t, 0.4f, peak);
      EXPECT_NEAR(clip->peak(), peak, 1e-5f) << c.what;
      for (float s : clip->samples())
        ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << c.what;
    }
  }
}

TEST(Synth, PitchAndSweepLandWhereAsked) {
  EXPECT_NEAR(risingCrossings(*render(held(Wave::Sine, 441.0f, 1.0f), 1.0f), 0.0f, 1.0f), 441, 1);
  Tone fall = held(Wave::Sine, 880.0f, 1.0f);
  fall.sweep = -12.0f;  // an octave down over the held second
  const ClipRef c = render(fall, 1.0f);
  // The pitch is already falling inside the window, so a tenth of a second holds about 86 cycles
  // rather than 88. At the end it has not quite reached 440 Hz, hence 45 rather than 44.
  EXPECT_NEAR(risingCrossings(*c, 0.0f, 0.1f), 86, 2);  // ~ 880 Hz at the start
  EXPECT_NEAR(risingCrossings(*c, 0.9f, 1.0f), 45, 2);  // ~ 440 Hz at the end
  EXPECT_NEAR(noteFrequency(69), 440.0f, 1e-3f);
  // Nine semitones below A4: 440 * 2^(-9/12) = 261.626.
  EXPECT_NEAR(noteFrequency(60), 261.626f, 1e-2f);
}

// Level of `tone` through `filter` relative to the same tone unfiltered. Both go into one buffer,
// at different times, so normalising the clip scales them alike.
float passed(const Tone& tone, const Filter& filter) {
  SynthBuffer b(1.0f);
  b.add(tone, 0.0f);
  Tone f = tone;
  f.filter = filter;
  b.add(f, 0.5f);
  const ClipRef c = b.finish("f", 1.0f);
  // Both windows begin 0.1 s into their tone, past the attack and the filter's first swing. The
  // callers' tones last 0.4 s, so the first has faded before the second begins at 0.5 s.
  return rmsBetween(*c, 0.6f, 0.9f) / rmsBetween(*c, 0.1f, 0.4f);
}

TEST(Synth, FiltersKeepTheirBandAndDropTheRest) {
  // The outer tones lie about three octaves either side of the 1000 Hz cutoff: 8000 is 8 times it,
  // 120 roughly an eighth.
  const Tone high = held(Wave::Sine, 8000.0f, 0.4f), low = held(Wave::Sine, 120.0f, 0.4f);
  const Tone mid = held(Wave::Sine, 1000.0f, 0.4f);
  const Filter lowPass{FilterType::LowPass, 1000.0f, 0.0f, 0.707f, 0.0f};
  const Filter highPass{FilterType::HighPass, 1000.0f, 0.0f, 0.707f, 0.0f};
  const Filter band{FilterType::BandPass, 1000.0f, 0.0f, 4.0f, 0.0f};
  EXPECT_GT(passed(low, lowPass), 0.95f);
  EXPECT_LT(passed(high, lowPass), 0.05f);
  EXPECT_GT(passed(high, highPass), 0.95f);
  EXPECT_LT(passed(low, highPass), 0.05f);
  EXPECT_GT(passed(mid, band), 0.9f);
  EXPECT_LT(passed(low, band), 0.05f);
  EXPECT_LT(passed(high, band), 0.05f);
  Filter gliding = lowPass;  // from 1 kHz up past the tone: the tone opens up over the note
  gliding.cutoffEnd = 16000.0f;
  SynthBuffer b(0.4f);
  Tone g = high;
  g.filter = gliding;
  b.add(g, 0.0f);
  const ClipRef c = b.finish("g", 1.0f);
  // Both levels come from the same clip, so its scaling cancels out. The windows stay clear of the
  // 5 ms attack and of the release after 0.4 s.
  EXPECT_LT(rmsBetween(*c, 0.01f, 0.05f), 0.2f * rmsBetween(*c, 0.35f, 0.39f));
}

TEST(Synth, EnvelopesStartAndEndWithoutSteps) {
  for (Wave w : {Wave::Square, Wave::Saw, Wave::Noise}) {
    Tone t = held(w, 300.0f, 0.1f);
    t.envelope = {0.0f, 0.1f, 1.0f, 0.0f};  // asked for no attack or release at all
    SynthBuffer b(0.3f);
    b.add(t, 0.05f);
    const ClipRef c = b.finish("e", 1.0f);
    const auto& s = c->samples();
    const size_t start = static_cast<size_t>(0.05f * c->sampleRate());
    float worst = 0.0f;  // largest sample-to-sample jump where the note begins and ends
    // Four jumps from the note's first sample on. A square or saw switched on at full level could
    // cover most of the range in one of them, so staying under 0.5 shows a ramp even with an
    // attack of zero.
    for (size_t i = start; i < start + 4; ++i)
      worst = std::max(worst, std::fabs(s[i + 1] - s[i]));
    const size_t end = start + static_cast<size_t>(0.1f * c->sampleRate());
    // Whatever fade closes the note must be over within 80 samples of its nominal end, and from
    // there on the samples have to be exactly zero, not merely small.
    for (size_t i = end + 80; i < end + 200; ++i)
      EXPECT_FLOAT_EQ(s[i], 0.0f) << "released by then";
    EXPECT_LT(worst, 0.5f) << static_cast<int>(w);
    EXPECT_FLOAT_EQ(s.back(), 0.0f);
  }
}

TEST(Synth, LoopBufferWrapsWhatRunsPastItsEnd) {
  Tone t = held(Wave::Saw, 330.0f, 0.4f);
  t.filter = {FilterType::LowPass, 2000.0f, 0.0f, 2.0f, 0.0f};
  SynthBuffer loop(1.0f, 2, true);
  SynthBuffer flat(2.0f, 2, false);
  // The note runs from 0.8 s to about 1.21 s, so roughly 0.21 s of it passes the end of the loop.
  loop.add(t, 0.8f);
  flat.add(t, 0.8f);
  const ClipRef l = loop.finish("l", 1.0f), f = flat.finish("f", 1.0f);
  // The loop is the flat render folded onto itself, sample for sample.
  const size_t n = l->samples().size();
  // The wrapped tail ends before 0.8 s and so never overlaps the note's start. Folding therefore
  // leaves the peak as it was, both clips are scaled alike, and samples can be compared directly.
  // With interleaved channels, n samples further is exactly one loop length later.
  for (size_t i = 0; i < n; ++i)
    ASSERT_NEAR(l->samples()[i], f->samples()[i] + f->samples()[i + n], 1e-5f) << i;
  EXPECT_GT(rmsBetween(*l, 0.0f, 0.15f), 0.1f) << "the tail sounds over the start";
}

TEST(Synth, LoopEchoHasSettledSoTheClipRepeatsSeamlessly) {
  // One loop with an echo against the same notes played twelve times in a row: the loop must match
  // a repetition from the settled middle of the long version.
  const float len = 0.5f;
  Tone t = held(Wave::Triangle, 500.0f, 0.05f);
  t.envelope = {0.002f, 0.05f, 0.0f, 0.02f};
  t.echo = 1.0f;
  const Echo echo{0.2f, 0.6f, 0.8f, 3000.0f};
  SynthBuffer loop(len, 2, true), flat(len * 12, 2, false);
  loop.setEcho(echo);
  flat.setEcho(echo);
  // The note starts 0.4 s into a 0.5 s loop and its first echo comes 0.2 s later, at 0.6 s: 0.1 s
  // into the next pass.
  loop.add(t, 0.4f);
  for (int k = 0; k < 12; ++k)
    flat.add(t, 0.4f + len * static_cast<float>(k));
  const ClipRef l = loop.finish("l", 1.0f), f = flat.finish("f", 1.0f);
  const size_t n = l->samples().size();
  // Each clip was scaled by its own peak, so the loop is first brought to the long clip's level.
  // Without this factor, equal shapes would still differ sample by sample.
  const float scale =
      rmsBetween(*f, 10 * len, 11 * len - 0.01f) / rmsBetween(*l, 0.0f, len - 0.01f);
  float worst = 0.0f;
  // Skipping 10 * n samples compares the loop with the eleventh pass, when echoes of the earlier
  // passes have built up to a steady level.
  for (size_t i = 0; i < n; ++i)
    worst = std::max(worst, std::fabs(l->samples()[i] * scale - f->samples()[10 * n + i]));
  EXPECT_LT(worst, 0.01f);
  EXPECT_GT(rmsBetween(*l, 0.0f, 0.35f), 0.01f) << "echoes of the note ring over the start";
}

TEST(Synth, EchoRepeatsASoundAfterItsDelay) {
  Tone t = held(Wave::Sine, 1000.0f, 0.02f);
  t.envelope = {0.001f, 0.02f, 0.0f, 0.005f};
  t.echo = 1.0f;
  SynthBuffer b(1.0f);
  b.setEcho({0.3f, 0.5f, 0.5f, 0.0f});
  b.add(t, 0.0f);
  const ClipRef c = b.finish("e", 1.0f);
  // The dry sound has died away and the first repeat is not due until 0.3 s, so this stretch must
  // be silent.
  EXPECT_LT(rmsBetween(*c, 0.1f, 0.28f), 1e-4f);
  EXPECT_GT(rmsBetween(*c, 0.3f, 0.33f), 0.05f);  // the first repeat
  EXPECT_GT(rmsBetween(*c, 0.6f, 0.63f), 0.02f);  // the second, quieter
  EXPECT_LT(rmsBetween(*c, 0.6f, 0.63f), rmsBetween(*c, 0.3f, 0.33f));
}

TEST(Synth, BadBuffersAreRefused) {
  EXPECT_THROW(SynthBuffer(0.0f), std::invalid_argument);
  // NaN fails every ordering comparison, so a test such as seconds <= 0 alone would let it
  // through.
  EXPECT_THROW(SynthBuffer(std::nanf("")), std::invalid_argument);
  EXPECT_THROW(SynthBuffer(1.0f, 3), std::invalid_argument);
  EXPECT_THROW(SynthBuffer(1.0f, 1, false, 100), std::invalid_argument);
  SynthBuffer silent(0.1f);
  // Scaling to a peak divides by the loudest sample, which is zero here.
  EXPECT_EQ(silent.finish("s", 1.0f)->peak(), 0.0f) << "nothing added: silence, not NaN";
}

}  // namespace
}  // namespace orb
