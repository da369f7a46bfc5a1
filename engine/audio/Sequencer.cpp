/*
 * Turns songs written as text into a rendered clip. Each track's pattern is split into tokens, one
 * per step, and parsed into notes with a step, a length and an accent; the pattern is then
 * repeated to fill the song and its notes are added to one shared buffer as tones. Bad text or
 * step counts throw std::invalid_argument, with the song and track named on the way out.
 */
#include "engine/audio/Sequencer.h"

#include <stdexcept>

namespace orb {

namespace {
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
      ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n')
      ++j;
    // A bar line standing alone is dropped and takes no step: "C4 . | E4 ." has four steps. One
    // glued to a note stays in the token and fails to parse. The j > i test skips the empty token
    // after trailing blanks.
    if (j > i && text.substr(i, j - i) != "|") out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Notes of one token; false when it is not a note, a chord or a hit.
bool parseHit(std::string_view token, PatternNote& note) {
  // Taken off before the rest is read, so in "C4+E4!" the accent covers the whole chord.
  if (!token.empty() && token.back() == '!') {
    note.accent = true;
    token.remove_suffix(1);
  }
  if (token == "x" || token == "X") {
    note.accent = note.accent || token == "X";
    note.notes.push_back(PatternNote::kOwnPitch);
    return true;
  }
  while (!token.empty()) {
    const size_t plus = token.find('+');
    const int midi = parseNoteName(token.substr(0, plus));
    if (midi < 0) return false;
    note.notes.push_back(midi);
    if (plus == std::string_view::npos) break;
    token.remove_prefix(plus + 1);
    if (token.empty()) return false;  // a dangling '+'
  }
  return !note.notes.empty();
}
}  // namespace

// Gives the MIDI number, or -1 when the name is malformed: C4 is (4 + 1) * 12 + 0 = 60 and Bb3 is
// 4 * 12 + 11 - 1 = 58. The lowest valid name, Cb0, gives 11, so a negative result always means
// failure.
int parseNoteName(std::string_view name) {
  static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return -1;
  int pitch = kPitchClass[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') pitch += name[i++] == '#' ? 1 : -1;
  // Exactly one digit must remain, which rejects "C10". The length test comes first and keeps "C#"
  // from being read past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  return (name[i] - '0' + 1) * 12 + pitch;
}

Pattern parsePattern(std::string_view text) {
  const std::vector<std::string_view> toks = tokens(text);
  Pattern p;
  p.steps = static_cast<int>(toks.size());
  if (p.steps == 0) throw std::invalid_argument("pattern has no steps");
  for (int i = 0; i < p.steps; ++i) {
    const std::string_view t = toks[static_cast<size_t>(i)];
    // A hold makes no note of its own; the note before it counts it below. In "- . C4 -" the C4
    // gains two steps, the last and the first.
    if (t == "." || t == "-") continue;
    PatternNote note;
    note.step = i;
    if (!parseHit(t, note)) {
      throw std::invalid_argument("step " + std::to_string(i + 1) + ": '" + std::string(t) +
                                  "' is not a note, x, - or .");
    }
    // Holds follow it round the end of the pattern, up to the next note or rest.
    for (int j = (i + 1) % p.steps; j != i && toks[static_cast<size_t>(j)] == "-";
         j = (j + 1) % p.steps) {
      ++note.length;
    }
    p.notes.push_back(std::move(note));
  }
  return p;
}

ClipRef renderSong(const Song& song, std::string name, float peak) {
  if (!(song.bpm > 0.0f) || song.steps() <= 0) {
    throw std::invalid_argument("song " + name + ": needs a positive tempo and at least one step");
  }
  SynthBuffer buffer(song.seconds(), song.stereo ? 2 : 1, true);
  buffer.setEcho(song.echo);
  const float step = song.stepSeconds();
  for (const Track& track : song.tracks) {
    Pattern pattern;
    try {
      pattern = parsePattern(track.pattern);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("song " + name + ", track " + track.name + ": " + e.what());
    }
    // Only whole repeats fit: in a song of 64 steps a pattern of 16 plays four times, and one of
    // 24 is refused.
    if (song.steps() % pattern.steps != 0) {
      throw std::invalid_argument(
          "song " + name + ", track " + track.name + ": " + std::to_string(pattern.steps) +
          " steps do not divide the song's " + std::to_string(song.steps()));
    }
    const Instrument& ins = track.instrument;
    for (int rep = 0; rep < song.steps() / pattern.steps; ++rep) {
      for (const PatternNote& n : pattern.notes) {
        const int s = n.step + rep * pattern.steps;
        // Swing delays the odd steps, counted from 0, by a fraction of a step: with swing 0.2 and
        // steps of 0.125 s, step 3 starts at 3.2 * 0.125 = 0.4 s.
        const float at = (static_cast<float>(s) + (s % 2 == 1 ? song.swing : 0.0f)) * step;
        // A fresh copy for each note, so accents and pitches do not carry over to the next.
        Tone tone = ins.tone;
        tone.duration = static_cast<float>(n.length) * step * ins.gate;
        tone.volume *= track.volume * (n.accent ? ins.accent : 1.0f);
        for (int midi : n.notes) {
          if (midi != PatternNote::kOwnPitch)
            tone.frequency = noteFrequency(static_cast<float>(midi));
          // A noise drum's hits take turns among four grains, so repeats do not sound stamped
          // out, yet most hits are ones already rendered.
          tone.seed = ins.tone.seed * 2654435761u + static_cast<std::uint32_t>(s % 4);
          buffer.add(tone, at);
        }
      }
    }
  }
  return buffer.finish(std::move(name), peak);
}

}  // namespace orb
