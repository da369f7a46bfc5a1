#pragma once
// Recordings of a run's input, for --record and --replay. A recording holds what the run started
// from (the build, the assets, the seed, the ad network's mode, the scene, the save files and the
// stored settings) and, frame by frame, the input the backend handed the engine (only what
// changed since the frame before) with the frame time where it differs from the run's fixed one.
// Playing it back into the same build gives the same run, frame for frame.
//
// The file is text, one item a line; floats are written as C hexadecimal floats (exact):
//
//   orbitfall-recording 1
//   build <hex>                   the program's build id
//   assets <hex>                  a hash of the assets folder
//   seed <N>
//   ads <normal|instant|never|flaky>
//   scene <name>
//   dt <float>                    the frame time of frames that give none
//   file data|config <name> <hex bytes>   a save file or the stored settings at the start
//   F <frame> [dt=F] [h=F] [v=F] [s=WxH] [b=MASK] [focus] [full=0|1] [m=X:Y:WHEEL | m=none]
//             [t=ID:X:Y:PHASE,...]     the input of one frame (t= empty: no touches)
//   D <frame>                     a dump line was asked for before this frame
//   end <frames> <ok|quit|failed>
//
// Touch phases are b(egan), m(oved), s(tationary), e(nded), c(anceled); MASK is a bit per
// InputButton. Every line of a file read back is checked: a bad one is named with its line number.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace orb {

struct RecordedFile {
  std::string where;  // "data" or "config"
  std::string name;
  std::string bytes;
};

struct RecordingHeader {
  std::string build;
  std::string assets;
  std::uint64_t seed = 0;
  std::string ads = "normal";
  std::string scene = "MainScene";
  float dt = 1.0f / 60.0f;
  std::vector<RecordedFile> files;
};

// What the backend put into the Input for one frame, and that frame's time.
struct FrameInput {
  float dt = 1.0f / 60.0f;
  float horizontal = 0.0f, vertical = 0.0f;
  int screenWidth = 1080, screenHeight = 1920;
  std::uint32_t buttons = 0;
  bool focusLost = false;
  bool fullScreen = false;
  bool hasMouse = false;
  Vector2 mouse{0.0f};
  float wheel = 0.0f;
  std::vector<Touch> touches;

  static FrameInput of(const Input& input, float dt);
  void applyTo(Input& input) const;
  // The input of a frame after this one that changed nothing: the fingers still down held still,
  // no presses, no wheel, the run's frame time.
  FrameInput carried(float runDt) const;
};

enum class RunEnd : std::uint8_t { Ok, Quit, Failed };

struct Recording {
  RecordingHeader header;
  // The whole input of each frame that changed something; the others carry the last one on.
  std::map<std::uint64_t, FrameInput> frames;
  std::vector<std::uint64_t> dumps;  // frames before which a dump line was asked for
  std::uint64_t endFrame = 0;
  RunEnd end = RunEnd::Ok;
};

struct RecordingRead {
  Recording recording;
  std::string error;  // "<file>:<line>: <problem>"
  bool ok() const { return error.empty(); }
};

RecordingRead parseRecording(const std::string& text, const std::string& fileName);
RecordingRead loadRecording(const std::string& path);

// Writes a recording as the run goes, so a run that crashes leaves what led up to it.
class RecordingWriter {
 public:
  ~RecordingWriter();
  // False, with the reason, when the file cannot be made.
  bool open(const std::string& path, const RecordingHeader& header, std::string* problem);
  void frame(std::uint64_t frame, const FrameInput& input);
  void dumpAsked(std::uint64_t frame);
  void finish(std::uint64_t frames, RunEnd end);

 private:
  void line(const std::string& text);
  std::FILE* file_ = nullptr;
  FrameInput last_;
  float headerDt_ = 1.0f / 60.0f;
};

const char* runEndName(RunEnd end);

}  // namespace orb
