#pragma once
// A step sequencer for short looping music. A song is a number of bars of steps; each track plays
// one instrument from a pattern written as text, one token a step, separated by spaces:
//   C4  F#3  Bb2     a note (letter, optional # or b, octave; A4 is 440 Hz)
//   A3+C4+E4         several notes at once
//   x                the instrument's own pitch (drums)
//   -                hold the previous note one step longer (it wraps round the pattern's end)
//   .                rest
//   a trailing !     accent (X is an accented x)
//   |                a bar line, for the reader; not a step
// A pattern shorter than the song repeats; its length must divide the song's. The song is rendered
// as a loop, so notes ringing past the end sound over the start and the clip repeats seamlessly.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace orb {

struct Instrument {
  Tone tone = {};       // a note replaces its frequency; its duration comes from the steps held
  float gate = 0.8f;    // part of the held steps the note is down before it releases
  float accent = 1.4f;  // volume factor of an accented step
};

struct Track {
  std::string name;
  Instrument instrument;
  std::string pattern;
  float volume = 1.0f;
};

struct Song {
  float bpm = 120.0f;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  int bars = 4;
  float swing = 0.0f;  // every second step comes this part of a step late
  bool stereo = true;
  Echo echo = {};
  std::vector<Track> tracks = {};

  float stepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
  int steps() const { return bars * beatsPerBar * stepsPerBeat; }
  float seconds() const { return stepSeconds() * static_cast<float>(steps()); }
};

// One note (or chord) of a parsed pattern.
struct PatternNote {
  static constexpr int kOwnPitch = -1;  // "x": the instrument's own frequency
  int step = 0;
  int length = 1;          // steps, holds included
  std::vector<int> notes;  // MIDI note numbers, or kOwnPitch
  bool accent = false;
};

struct Pattern {
  int steps = 0;
  std::vector<PatternNote> notes;
};

// Throws std::invalid_argument naming the step and the token that is not understood.
Pattern parsePattern(std::string_view text);
// MIDI number of a note name such as "C4", "F#3" or "Bb2"; -1 when it is not one.
int parseNoteName(std::string_view name);

// Renders the song as a looping clip scaled to `peak`. Throws std::invalid_argument (naming the
// track) for a bad pattern or one whose length does not divide the song's, and for a song with no
// steps or a tempo that is not positive.
ClipRef renderSong(const Song& song, std::string name, float peak);

}  // namespace orb
