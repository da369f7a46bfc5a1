/*
 * Turns the driving options into a checked plan and then plays the game by it. planDrive loads and
 * checks the script or the recording and leaves the reason for a refusal in the plan's problem.
 * The session is then opened, called around each engine frame through beforeFrame and afterFrame,
 * and closed by finish. beforeFrame works on the engine's frame count plus one, afterFrame on the
 * count itself. Script and agent share one input path, while a replay uses the recorded input
 * alone.
 */
#include "content/drive/DriveSession.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "engine/app/BuildId.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/frame/Engine.h"
#include "game/GameEvents.h"

namespace orb::content {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxRecordedFile = 1u << 20;
constexpr size_t kMaxRecordedFiles = 64;

// The save files and the stored settings a run starts from.
std::vector<RecordedFile> snapshot() {
  std::vector<RecordedFile> files;
  for (const auto& [where, dir] :
       {std::pair{"data", Paths::dataDir()}, {"config", Paths::configDir()}}) {
    std::error_code ec;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) &&
          it->path().filename().string().find(".tmp") == std::string::npos)
        names.push_back(it->path());
    }
    // Directory order is unspecified, so sorting gives the same files the same order in each
    // recording and settles which are kept when the limit is reached.
    std::sort(names.begin(), names.end());
    for (const fs::path& p : names) {
      if (files.size() >= kMaxRecordedFiles) break;
      CheckedRead read = readFileChecked(p, kMaxRecordedFile);
      if (read) files.push_back({where, p.filename().string(), std::move(read.content)});
    }
  }
  return files;
}

// A folder of its own for a replay's saves and settings, removed when the last holder goes: a
// replay never reads or writes the player's own files.
std::shared_ptr<const fs::path> makeReplayFolder(const std::vector<RecordedFile>& files,
                                                 std::string* problem) {
  static int counter = 0;
  std::error_code ec;
  const fs::path dir =
      fs::temp_directory_path(ec) /
      ("orbitfall-replay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(dir / "data", ec);
  if (!ec) fs::create_directories(dir / "config", ec);
  if (ec) {
    *problem = "cannot make a folder for the replay's saves: " + ec.message();
    return nullptr;
  }
  // Takes charge of the folder before any file is written, so the early return below also removes
  // a half-filled one. The error-code form of remove_all keeps a failed removal from throwing
  // inside the deleter.
  auto holder = std::shared_ptr<const fs::path>(new fs::path(dir), [](const fs::path* p) {
    std::error_code e;
    fs::remove_all(*p, e);
    delete p;
  });
  for (const RecordedFile& f : files) {
    const WriteResult w = writeFileAtomic(dir / f.where / f.name, f.bytes);
    if (!w) {
      *problem = w.error;
      return nullptr;
    }
  }
  return holder;
}

// Returns an empty string when the recording may be played, otherwise the reason it may not. A
// seed, ad mode or scene left out of the options comes from the recording; one that is given must
// agree with it: with a recorded seed of 7, --seed 7 passes and --seed 8 is refused.
std::string checkReplay(const Recording& r, const DriveOptions& o, const std::string& file) {
  const RecordingHeader& h = r.header;
  if (!o.script.empty() || o.autopilot || o.monkeyPresses || !o.record.empty())
    return "--replay plays the recorded input; it cannot go with --script, --autopilot, --monkey "
           "or --record";
  if (h.build != buildId())
    return file + " was recorded by another build of the game (" + h.build + "; this one is " +
           buildId() + "): it would not play the same run";
  if (const std::string assets = folderHash(Paths::assetsDir()); h.assets != assets)
    return file + " was recorded with other assets (" + h.assets + "; these are " + assets + ")";
  if (o.seed && *o.seed != h.seed)
    return file + " was recorded with seed " + std::to_string(h.seed) + ", not the --seed " +
           std::to_string(*o.seed) + " given";
  const std::optional<AdNetworkMode> ads = parseAdNetworkMode(h.ads);
  if (!ads) return file + ": the ad network mode \"" + h.ads + "\" is none of this build's";
  if (o.ads && *o.ads != *ads)
    return file + " was recorded with --ads " + h.ads + ", not the mode given";
  if (!o.scene.empty() && o.scene != h.scene)
    return file + " was recorded in the scene " + h.scene + ", not " + o.scene;
  return {};
}

}  // namespace

// The clock keeps its last time after close(), and the logic thread goes on reading it through the
// next frame. open() stores the time before it raises the flag, so a worker that sees the flag set
// reads the new time and not the previous frame's.
double AdClock::now() const {
  // The logic thread schedules at the frame's time; the worker finds nothing due while a frame
  // runs.
  if (std::this_thread::get_id() == logic_ || open_) return time_;
  return -1e300;
}

DrivePlan planDrive(const DriveOptions& o, const std::string& startScene) {
  DrivePlan p;
  p.options = o;
  p.active = !o.script.empty() || !o.dump.empty() || !o.record.empty() || !o.replay.empty() ||
             o.autopilot || o.monkeyPresses > 0;
  p.scene = o.scene.empty() ? startScene : o.scene;
  p.ads = o.ads;
  // Only a windowed run that neither records nor replays keeps the ad network's own clock; the
  // others need ad timing tied to frame time to be repeatable.
  if (!o.window || !o.record.empty() || !o.replay.empty()) p.adClock = std::make_shared<AdClock>();
  if (!o.replay.empty()) {
    RecordingRead read = loadRecording(o.replay);
    if (!read.ok()) {
      p.problem = read.error;
      return p;
    }
    if (p.problem = checkReplay(read.recording, o, o.replay); !p.problem.empty()) return p;
    const RecordingHeader& h = read.recording.header;
    p.seed = h.seed;
    // Has a value here, since checkReplay refused a mode that does not parse.
    p.ads = parseAdNetworkMode(h.ads);
    p.scene = h.scene;
    p.replayFolder = makeReplayFolder(h.files, &p.problem);
    if (!p.problem.empty()) return p;
    p.replay = std::move(read.recording);
    return p;
  }
  p.seed =
      o.seed ? *o.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
  if (!o.script.empty()) {
    ScriptParse parsed = loadScript(o.script, {GameProbe::screenNames(), o.window});
    if (!parsed.ok()) {
      p.problem = parsed.error;
      return p;
    }
    p.script = std::move(parsed.lines);
  }
  return p;
}

DriveSession::DriveSession(Engine& engine, DrivePlan plan)
    : engine_(engine), plan_(std::move(plan)), probe_(engine) {
  if (!plan_.options.script.empty()) {
    ScriptHooks hooks;
    hooks.screen = [this] { return probe_.screen(); };
    hooks.dump = [this] {
      dump("", "");
      // The script runs before the frame, when frameCount still holds the previous frame's number.
      // With 41 frames done the request is noted for frame 42, and a replay writes its line from
      // beforeFrame under that same number.
      if (recording_) recorder_.dumpAsked(engine_.time.frameCount + 1);
    };
    hooks.screenshot = [this](const std::string& file) {
      screenshot_ = file;
      return std::string();
    };
    script_.emplace(std::move(plan_.script), std::move(hooks));
  }
}

DriveSession::~DriveSession() {
  // The listener set in open() captures this and writes to dump_, so it goes before the file is
  // closed.
  GameEvents::listen({});
  if (dump_) std::fclose(dump_);
}

bool DriveSession::open() {
  const DriveOptions& o = plan_.options;
  if (!o.dump.empty()) {
    dump_ = std::fopen(o.dump.c_str(), "w");
    if (!dump_) {
      problem_ = "--dump " + o.dump + ": " + std::strerror(errno);
      return false;
    }
    GameEvents::listen(
        [this](std::string_view name, std::string_view detail) { dump(name, detail); });
  }
  if (!o.record.empty()) {
    RecordingHeader h;
    h.build = buildId();
    h.assets = folderHash(Paths::assetsDir());
    h.seed = plan_.seed;
    // A recording must name a mode, so without --ads it takes the one the current network uses, or
    // Normal when there is no network.
    h.ads = adNetworkModeName(plan_.ads.value_or(SimulatedAdNetwork::current()
                                                     ? SimulatedAdNetwork::current()->mode()
                                                     : AdNetworkMode::Normal));
    h.scene = plan_.scene;
    h.dt = o.dt;
    h.files = snapshot();
    if (!recorder_.open(o.record, h, &problem_)) return false;
    recording_ = true;
  }
  if (plan_.replay) replayInput_.dt = plan_.replay->header.dt;
  return true;
}

void DriveSession::dump(std::string_view event, std::string_view detail) {
  // A script may ask for a dump without --dump; nothing is written then, though a recording still
  // notes the request.
  if (!dump_) return;
  const std::string line = probe_.dumpLine(event, detail);
  std::fputs(line.c_str(), dump_);
  std::fputc('\n', dump_);
}

float DriveSession::beforeFrame(Engine& engine, float dt) {
  const std::uint64_t frame = engine.time.frameCount + 1;
  if (plan_.replay) {
    const Recording& r = *plan_.replay;
    for (std::uint64_t at : r.dumps) {
      if (at == frame) dump("", "");
    }
    const auto it = r.frames.find(frame);
    // A frame without an entry carries its input over from the frame before. That makes
    // replayInput_ a running state, so frames must be fed in order.
    replayInput_ = it != r.frames.end() ? it->second : replayInput_.carried(r.header.dt);
    replayInput_.applyTo(engine.input);
    return replayInput_.dt;
  }
  if (script_) {
    script_->beforeFrame(engine, hands_);
    // If the last line ran before frame 120, scriptDoneAt_ is 120 while the counter still says
    // 119, so the run goes on until frame 120 has used that input.
    if (script_->done() && !scriptDoneAt_) scriptDoneAt_ = frame;
    if (script_->quit() || script_->failed()) return dt;
  }
  if (agent_) agent_->act(engine, probe_, hands_);
  if (script_ || agent_) hands_.fill(engine.input, dt);
  if (recording_) recorder_.frame(frame, FrameInput::of(engine.input, dt));
  return dt;
}

void DriveSession::afterFrame(Engine& engine) {
  frames_ = engine.time.frameCount;
  // The small margin makes up for rounding in the summed time: 2.9999999995 counts as second 3. A
  // long frame that passes several seconds gives one line.
  const auto second = static_cast<std::int64_t>(std::floor(engine.time.unscaledTime + 1e-9));
  if (second > lastSecond_) {
    lastSecond_ = second;
    dump("", "");
  }
  syncAds(engine.time.unscaledTime);
}

void DriveSession::syncAds(double time) {
  if (!plan_.adClock) return;
  SimulatedAdNetwork* net = SimulatedAdNetwork::current();
  // The order matters: the new time must be in place before the worker is woken, and the window
  // may close only after waitIdle(), or events due by now could be held back until a later frame.
  plan_.adClock->open(time);
  if (net) {
    net->wake();
    net->waitIdle();
  }
  plan_.adClock->close();
}

bool DriveSession::finished() const {
  if (plan_.replay) return engine_.time.frameCount >= plan_.replay->endFrame;
  if (script_ && (script_->quit() || script_->failed())) return true;
  // Under --seconds or --frames a script or agent that is through does not end the run; a quit or
  // a failure, tested above, still does.
  if (plan_.options.limited || (!script_ && !agent_)) return false;
  // A script is through once a frame has run with its last line's input and its taps landed.
  const bool scriptDone =
      !script_ || (scriptDoneAt_ && engine_.time.frameCount >= *scriptDoneAt_ && !hands_.tapping());
  return scriptDone && (!agent_ || agent_->done());
}

std::string DriveSession::takeScreenshotRequest() {
  return std::exchange(screenshot_, {});
}

void DriveSession::screenshotWritten(const std::string& file, const std::string& error) {
  // The abort makes the script count as failed, so finished() ends the run and finish() returns 3.
  if (!error.empty() && script_) script_->abort("screenshot " + file + ": " + error);
}

int DriveSession::finish() {
  RunEnd end = RunEnd::Ok;
  if (script_) {
    // A run cut short counts as a failed script, so lines that were not reached cannot pass for
    // success.
    if (!script_->failed() && !script_->quit() && !script_->done()) {
      script_->abort("the run ended before the script did");
    }
    end = script_->failed() ? RunEnd::Failed : (script_->quit() ? RunEnd::Quit : RunEnd::Ok);
  }
  dump("", "");
  if (recording_) recorder_.finish(frames_, end);
  GameEvents::listen({});
  if (dump_) std::fclose(dump_);
  dump_ = nullptr;
  if (plan_.replay && plan_.replay->end == RunEnd::Failed)
    Log::line("replay: the recorded run's script had failed at this point");
  // A replay has no script of its own, so it returns 0 even when the recorded run failed; the log
  // line above tells of that.
  return end == RunEnd::Failed ? 3 : 0;
}

}  // namespace orb::content
