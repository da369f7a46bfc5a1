#pragma once
// Playing the game without hands: --script, --dump, --record, --replay, --autopilot, --monkey.
//
// planDrive() checks everything a driven run reads before the first frame (the script, the
// recording to play back and whether it fits this build, assets and seed) and settles the run's
// seed, ad network clock and, for a replay, the folders its saves and settings come from. A
// DriveSession then plays each frame:
//
//   before  the input: a replay's recorded input and frame time, or the script's lines that are
//           due and the agent's moves through one DrivenInput; a recording takes the input as the
//           engine gets it;
//   after   dump lines (one per whole second of unscaled time; events as they happen, through
//           GameEvents), and the ad network's clock moved to the frame's time, with every
//           advertisement event due by then delivered before the next frame, so a driven run
//           does not depend on how fast the machine is.
//
// Exit statuses: 0, 2 for a file refused before the first frame, 3 for a script that failed.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/drive/Agent.h"
#include "content/drive/GameProbe.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/app/DrivenInput.h"
#include "engine/app/FrameDriver.h"
#include "engine/app/Recording.h"
#include "engine/app/ScriptRunner.h"

namespace orb::content {

struct DriveOptions {
  std::string script, dump, record, replay;
  bool autopilot = false;
  std::uint64_t monkeyPresses = 0;
  bool window = false;
  std::optional<std::uint64_t> seed;
  std::optional<AdNetworkMode> ads;
  std::string scene;     // empty: the start scene
  bool limited = false;  // --seconds or --frames was given
  float dt = 1.0f / 60.0f;
};

// The clock the ad network runs on in a driven run: the frame's unscaled time. Its worker sees
// nothing come due while a frame runs, only in the window after it that afterFrame opens.
class AdClock {
 public:
  AdClock() : logic_(std::this_thread::get_id()) {}
  double now() const;
  void open(double t) {
    time_ = t;
    open_ = true;
  }
  void close() { open_ = false; }

 private:
  std::thread::id logic_;
  std::atomic<double> time_{0.0};
  std::atomic<bool> open_{false};
};

struct DrivePlan {
  DriveOptions options;
  bool active = false;  // any of the driving options was given
  std::uint64_t seed = 0;
  std::optional<AdNetworkMode> ads;
  std::string scene;
  std::shared_ptr<AdClock> adClock;  // null: the ad network's own clock
  std::vector<ScriptLine> script;
  std::optional<Recording> replay;
  // A folder made for a replay's saves and settings, removed with the last copy of the plan.
  std::shared_ptr<const std::filesystem::path> replayFolder;
  std::string problem;  // non-empty: refuse with exit status 2
};

// Reads and checks the files (the assets folder must be known, the data and settings folders set).
DrivePlan planDrive(const DriveOptions& options, const std::string& startScene);

class DriveSession : public FrameDriver {
 public:
  DriveSession(Engine& engine, DrivePlan plan);
  ~DriveSession() override;

  // Opens the dump and the recording; false (with problem()) when one cannot be made.
  bool open();
  const std::string& problem() const { return problem_; }

  float beforeFrame(Engine& engine, float dt) override;
  void afterFrame(Engine& engine) override;
  bool finished() const override;
  std::string takeScreenshotRequest() override;
  void screenshotWritten(const std::string& file, const std::string& error) override;

  // After the last frame: the last dump line, the recording's end. Returns the exit status.
  int finish();

  GameProbe& probe() { return probe_; }
  void setAgent(std::unique_ptr<Agent> agent) { agent_ = std::move(agent); }

 private:
  void dump(std::string_view event, std::string_view detail);
  void syncAds(double time);

  Engine& engine_;
  DrivePlan plan_;
  GameProbe probe_;
  DrivenInput hands_;
  std::optional<ScriptRunner> script_;
  std::unique_ptr<Agent> agent_;
  RecordingWriter recorder_;
  bool recording_ = false;
  FrameInput replayInput_;
  std::FILE* dump_ = nullptr;
  std::int64_t lastSecond_ = 0;
  std::uint64_t frames_ = 0;
  std::optional<std::uint64_t> scriptDoneAt_;  // the first frame that ran after its last line
  std::string screenshot_;
  std::string screenshotFailure_;
  std::string problem_;
};

}  // namespace orb::content
