/*
 * Writes a made-up input session to a recording file, loads it back and checks that playback gives
 * the same input frame by frame, then feeds malformed text to the parser. session() supplies the
 * frames, RecordingWriter stores them under numbers that start at 1, and loadRecording returns a
 * map that has gaps. Playback fills the gaps by carrying the previous frame forward, and same()
 * judges the result. The second test needs no file on disk, as it hands its text straight to
 * parseRecording.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Recording.h"
#include "engine/core/FileIO.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

// Floats are compared exactly, since playback has to give back the very values that were recorded.
// Mouse position and wheel count only while hasMouse is set: the last frame of session() clears
// hasMouse but still holds the old position, which playback need not reproduce.
bool same(const FrameInput& a, const FrameInput& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (size_t i = 0; i < a.touches.size(); ++i) {
    if (a.touches[i].fingerId != b.touches[i].fingerId ||
        a.touches[i].position != b.touches[i].position || a.touches[i].phase != b.touches[i].phase)
      return false;
  }
  return a.dt == b.dt && a.horizontal == b.horizontal && a.vertical == b.vertical &&
         a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
         a.buttons == b.buttons && a.focusLost == b.focusLost && a.fullScreen == b.fullScreen &&
         a.hasMouse == b.hasMouse && (!a.hasMouse || (a.mouse == b.mouse && a.wheel == b.wheel));
}

Touch touch(int id, float x, float y, TouchPhase phase) {
  Touch t;
  t.fingerId = id;
  t.position = {x, y};
  t.phase = phase;
  return t;
}

// What a window hands over, frame after frame: a finger that goes down, holds, moves and lifts, a
// second finger, keys, a wheel, a resize, a frame time that differs, and frames where nothing
// changes.
std::vector<FrameInput> session() {
  std::vector<FrameInput> frames(12);
  const float dt = 1.0f / 60.0f;
  for (FrameInput& f : frames)
    f.dt = dt;
  frames[1].touches = {touch(0, 100.25f, 200.5f, TouchPhase::Began)};
  frames[2].touches = {touch(0, 100.25f, 200.5f, TouchPhase::Stationary)};
  // 0.1f / 3.0f has no short decimal form, so it compares equal after loading only if the file
  // keeps enough digits.
  frames[3].touches = {touch(0, 0.1f / 3.0f, 201.0f, TouchPhase::Moved),
                       touch(1, 5.0f, 6.0f, TouchPhase::Began)};
  frames[4].touches = {touch(0, 0.1f / 3.0f, 201.0f, TouchPhase::Ended),
                       touch(1, 5.0f, 6.0f, TouchPhase::Stationary)};
  frames[5].touches = {touch(1, 5.0f, 6.0f, TouchPhase::Stationary)};
  frames[5].horizontal = -1.0f / 3.0f;
  frames[6].horizontal = -1.0f / 3.0f;
  frames[6].buttons = 1u << static_cast<int>(InputButton::Pause);
  // The one frame whose time differs from the header's; the next is back at 1/60, so this value
  // must not be carried on.
  frames[6].dt = 0.0213f;
  frames[7].horizontal = 0.7f;
  frames[7].buttons = frames[6].buttons;  // pressed again on the next frame
  frames[7].hasMouse = true;
  frames[7].mouse = {3.5f, 4.25f};
  frames[7].wheel = -2.0f;
  frames[8].hasMouse = true;
  frames[8].mouse = {3.5f, 4.25f};
  frames[8].horizontal = 0.7f;
  frames[8].focusLost = true;
  // Copies the mouse and axis of the frame before, then clears focusLost, which must not stick in
  // playback either.
  frames[9] = frames[8];
  frames[9].focusLost = false;
  frames[9].screenWidth = 540;
  frames[9].screenHeight = 960;
  frames[9].fullScreen = true;
  frames[10] = frames[9];
  frames[11] = frames[9];
  frames[11].hasMouse = false;
  return frames;
}

TEST(Recording, PlaysBackEveryFrameAsItWasWritten) {
  const fs::path file = fs::temp_directory_path() / ("orbitfall-rec-" + std::to_string(::getpid()));
  RecordingHeader h;
  h.build = "abc123";
  h.assets = "feed";
  // The largest 64-bit unsigned value, which a signed or floating-point step on the way would
  // spoil.
  h.seed = 18446744073709551615ull;
  h.ads = "flaky";
  h.dt = 1.0f / 60.0f;
  // The length 7 is given because the bytes start with a zero: built from the bare literal, the
  // string would be empty.
  h.files = {{"data", "player.dta", std::string("\0\x01\xff rec", 7)},
             {"config", "settings.json", "{}"}};
  const std::vector<FrameInput> frames = session();
  {
    // The inner block destroys the writer before the file is loaded.
    RecordingWriter w;
    std::string problem;
    ASSERT_TRUE(w.open(file.string(), h, &problem)) << problem;
    for (size_t i = 0; i < frames.size(); ++i) {
      // Index 4 is frame 5, the number expected in r.dumps below.
      if (i == 4) w.dumpAsked(i + 1);
      w.frame(i + 1, frames[i]);
    }
    w.finish(frames.size(), RunEnd::Quit);
  }
  const RecordingRead read = loadRecording(file.string());
  fs::remove(file);
  ASSERT_TRUE(read.ok()) << read.error;
  const Recording& r = read.recording;
  EXPECT_EQ(r.header.build, "abc123");
  EXPECT_EQ(r.header.seed, h.seed);
  EXPECT_EQ(r.header.ads, "flaky");
  ASSERT_EQ(r.header.files.size(), 2u);
  EXPECT_EQ(r.header.files[0].bytes, h.files[0].bytes);
  EXPECT_EQ(r.dumps, std::vector<std::uint64_t>{5});
  EXPECT_EQ(r.endFrame, frames.size());
  EXPECT_EQ(r.end, RunEnd::Quit);
  // Only frames that changed something are written; the rest carry the last one on.
  EXPECT_LT(r.frames.size(), frames.size());
  // Each step builds on the one before, as in a real playback. A frame found in the map replaces
  // the whole state; a missing one comes from carried(), which is given the header's dt.
  FrameInput current;
  current.dt = r.header.dt;
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto it = r.frames.find(i + 1);
    current = it != r.frames.end() ? it->second : current.carried(r.header.dt);
    EXPECT_TRUE(same(current, frames[i])) << "frame " << i + 1;
  }
}

TEST(Recording, RefusesABadLineNamingItsNumber) {
  const std::string head = "orbitfall-recording 1\nbuild b\nassets a\nseed 1\n";
  struct Case {
    std::string text;
    int line;
    const char* problem;
  } cases[] = {
      {"", 0, "empty file"},
      {"orbitfall-recording 2\n", 1, "not an orbitfall recording"},
      {head + "end 3 ok\nF 4 h=0.5\n", 6, "nothing may follow"},
      {head + "F 3 h=2\nend 3 ok\n", 5, "bad frame field \"h=2\""},
      {head + "F 3 h=nan\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3 t=0:1:2:x\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3 t=0:1:2\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3 b=999\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3 s=0x10\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3 bogus\nend 3 ok\n", 5, "bad frame field"},
      {head + "F 3\nF 2\nend 3 ok\n", 6, "go back"},
      {head + "F 3\nF 3\nend 3 ok\n", 6, "go back"},
      {head + "F x\nend 3 ok\n", 5, "frame number"},
      {head + "F 3\nseed 2\nend 3 ok\n", 6, "seed takes"},
      {head + "file data ../x 00\nend 1 ok\n", 5, "plain name"},
      {head + "file data p.dta 0g\nend 1 ok\n", 5, "in hex"},
      {head + "dt 0\nend 1 ok\n", 5, "dt takes"},
      {head + "end 3 maybe\n", 5, "ok, quit or failed"},
      {head + "what 3\nend 3 ok\n", 5, "unknown item \"what\""},
      {head + "F 3 h=0.5\n", 5, "no end line"},
      {"orbitfall-recording 1\nseed 1\nend 1 ok\n", 0, "no build line"},
  };
  for (const Case& c : cases) {
    const RecordingRead r = parseRecording(c.text, "r.rec");
    ASSERT_FALSE(r.ok()) << c.text;
    const std::string where = c.line ? "r.rec:" + std::to_string(c.line) + ": " : "r.rec: ";
    // rfind with position 0 can match only at the start, so the message has to begin with the file
    // name and line.
    EXPECT_EQ(r.error.rfind(where, 0), 0u) << c.text << " -> " << r.error;
    EXPECT_NE(r.error.find(c.problem), std::string::npos) << c.text << " -> " << r.error;
  }
}

}  // namespace
}  // namespace orb
