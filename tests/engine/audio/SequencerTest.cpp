/*
 * Checks the path from text to sound in the sequencer: note names become MIDI numbers, pattern
 * strings become timed notes, and whole songs become clips. The parsing tests compare the parsed
 * fields directly. The song tests start from one shared click track, change a field or two and
 * render it, then measure short stretches of the samples to see which steps sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/Sequencer.h"

namespace orb {
namespace {

// An octave is 12 numbers and C0 is 12, so C3 is 48 and F#3 is 48 + 6 = 54. Cb4 keeps octave 4 but
// lies one below C4, at 59. Lower-case letters, a missing octave, two digits or two accidentals
// all give -1.
TEST(Sequencer, NoteNames) {
  struct Case {
    const char* name;
    int midi;
  };
  for (const Case& c :
       {Case{"A4", 69}, Case{"C4", 60}, Case{"F#3", 54}, Case{"Bb2", 46}, Case{"B9", 131},
        Case{"C0", 12}, Case{"Cb4", 59}, Case{"H4", -1}, Case{"c4", -1}, Case{"A", -1},
        Case{"A#", -1}, Case{"A44", -1}, Case{"A#b4", -1}, Case{"", -1}}) {
    EXPECT_EQ(parseNoteName(c.name), c.midi) << c.name;
  }
}

TEST(Sequencer, PatternsReadNotesChordsHoldsAndAccents) {
  // Steps count from 0: C4 at 0 with a hold at 1, x at 3, the chord at 4 with holds at 5 and 6, X
  // at 7, G4 at 9. Spaces and tabs both separate steps.
  const Pattern p = parsePattern("C4 - . x | A3+C4+E4! - - X  .\tG4");
  EXPECT_EQ(p.steps, 10);  // the bar line is not a step
  ASSERT_EQ(p.notes.size(), 5u);
  EXPECT_EQ(p.notes[0].step, 0);
  EXPECT_EQ(p.notes[0].length, 2);
  EXPECT_EQ(p.notes[0].notes, std::vector<int>{60});
  EXPECT_EQ(p.notes[1].notes, std::vector<int>{PatternNote::kOwnPitch});
  EXPECT_FALSE(p.notes[1].accent);
  EXPECT_EQ(p.notes[2].step, 4);
  EXPECT_EQ(p.notes[2].notes, (std::vector<int>{57, 60, 64}));
  EXPECT_TRUE(p.notes[2].accent);
  EXPECT_EQ(p.notes[2].length, 3);
  EXPECT_TRUE(p.notes[3].accent);
  EXPECT_EQ(p.notes[4].length, 1);
}

TEST(Sequencer, HoldsAtTheStartBelongToTheLastNoteAroundTheLoop) {
  // E4 at step 3 takes the hold at 4. C4 at step 5 runs on into steps 0 and 1 of the next pass,
  // which makes 3.
  const Pattern p = parsePattern("- - . E4 - C4");
  ASSERT_EQ(p.notes.size(), 2u);
  EXPECT_EQ(p.notes[0].length, 2);
  EXPECT_EQ(p.notes[1].length, 3) << "C4 holds over the two steps the pattern starts with";
  EXPECT_EQ(parsePattern("E4 - - -").notes[0].length, 4) << "never longer than the pattern";
}

TEST(Sequencer, BadPatternsNameTheStep) {
  for (const char* bad : {"C4 H4", "C4 +", "C4 A3+", "C4 ?", "xx"}) {
    try {
      parsePattern(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("step "), std::string::npos) << e.what();
    }
  }
  // A bar line is not a step, so this pattern has none at all and is refused rather than read as
  // silence.
  EXPECT_THROW(parsePattern("  | "), std::invalid_argument);
}

Song clickSong() {
  Song s;
  s.bpm = 120.0f;  // 16 steps of 0.125 s: 2 s
  s.bars = 1;
  s.stereo = false;
  Instrument click;
  click.tone.frequency = 1000.0f;
  click.tone.envelope = {0.001f, 0.02f, 0.0f, 0.005f};
  click.gate = 0.1f;
  // Eight steps fill half of the 16, so the pattern plays twice and clicks land on steps 0, 4, 8
  // and 12: 0, 0.5, 1 and 1.5 s.
  s.tracks.push_back({"click", click, "x . . . x . . ."});
  return s;
}

// Highest absolute sample in the 441 samples from a time on, 10 ms at 44100 Hz. The clip must
// reach that far past the time, and have one channel for the index to match it.
float levelAt(const AudioClip& c, float at) {
  const auto from = static_cast<size_t>(at * c.sampleRate());
  float top = 0.0f;
  for (size_t i = from; i < from + 441; ++i)
    top = std::max(top, std::fabs(c.samples()[i]));
  return top;
}

TEST(Sequencer, SongsPlaceStepsInTimeAndRepeatShorterPatterns) {
  const ClipRef c = renderSong(clickSong(), "clicks", 0.9f);
  EXPECT_EQ(c->frames(), 2u * 44100u);
  EXPECT_EQ(c->channels(), 1);
  for (float at : {0.0f, 0.5f, 1.0f, 1.5f})
    EXPECT_GT(levelAt(*c, at), 0.5f) << at;
  for (float at : {0.25f, 0.75f, 1.25f, 1.75f})
    EXPECT_LT(levelAt(*c, at), 1e-6f) << at;

  Song swung = clickSong();
  swung.tracks[0].pattern = ". x";
  swung.swing = 0.5f;  // odd steps a half step late: 0.125 s + 0.0625 s
  const ClipRef s = renderSong(swung, "swing", 0.9f);
  EXPECT_LT(levelAt(*s, 0.125f), 1e-6f);
  EXPECT_GT(levelAt(*s, 0.1875f), 0.5f);
  // The clip's name has no influence on the samples, and rendering the same song twice gives equal
  // results bit for bit.
  EXPECT_EQ(renderSong(clickSong(), "again", 0.9f)->samples(), c->samples());
}

TEST(Sequencer, SongsRefusePatternsThatDoNotFitAndNameTheTrack) {
  Song s = clickSong();
  s.tracks[0].pattern = "x . .";  // 3 steps into 16
  try {
    renderSong(s, "odd", 1.0f);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("track click"), std::string::npos) << e.what();
  }
  // Two steps would divide 16 evenly, so here it is the unknown letter that is refused.
  s.tracks[0].pattern = "x Q";
  EXPECT_THROW(renderSong(s, "bad", 1.0f), std::invalid_argument);
  // Starts from a good song again, so the zero tempo is the only thing left to refuse.
  s = clickSong();
  s.bpm = 0.0f;
  EXPECT_THROW(renderSong(s, "still", 1.0f), std::invalid_argument);
}

}  // namespace
}  // namespace orb
