#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>
#define ORBITFALL_AD_THREAD 0  // a page without threads: browser timers deliver the events
#else
#define ORBITFALL_AD_THREAD 1
#endif

namespace orb {

namespace {
const char* const kModeNames[] = {"normal", "instant", "never", "flaky"};
}  // namespace

std::optional<AdNetworkMode> parseAdNetworkMode(std::string_view text) {
  for (int i = 0; i < 4; ++i) {
    if (text == kModeNames[i]) return static_cast<AdNetworkMode>(i);
  }
  return std::nullopt;
}

const char* adNetworkModeName(AdNetworkMode mode) {
  return kModeNames[static_cast<int>(mode)];
}

// The worker and what it shares with the advertisements. Advertisements hold it weakly, so one
// that outlives its network simply never loads. In a page with no threads there is no worker: a
// browser timer runs each task when it is due, between frames, as a web ad library's events come.
struct SimulatedAdNetwork::Core : std::enable_shared_from_this<SimulatedAdNetwork::Core> {
  struct Task {
    double due;
    std::uint64_t seq;
    std::function<void()> run;
  };
  // Earliest first; equal times in the order they were posted.
  static bool later(const Task& a, const Task& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }

  explicit Core(Options o) : options(std::move(o)) {
    rng.seed(options.seed ? options.seed : std::random_device{}());
  }

  double now() const {
    if (options.clock) return options.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }

  void post(double delaySeconds, std::function<void()> fn) {
    {
      std::lock_guard lock(mutex);
      tasks.push_back(Task{now() + delaySeconds, nextSeq++, std::move(fn)});
      std::push_heap(tasks.begin(), tasks.end(), later);
    }
#if ORBITFALL_AD_THREAD
    wakeUp.notify_all();
#else
    runLater(delaySeconds);
#endif
  }

#if !ORBITFALL_AD_THREAD
  // A timer that runs what is due then; the network gone by then, it does nothing.
  void runLater(double delaySeconds) {
    auto* self = new std::weak_ptr<Core>(weak_from_this());
    emscripten_async_call(
        [](void* arg) {
          const std::unique_ptr<std::weak_ptr<Core>> weak(static_cast<std::weak_ptr<Core>*>(arg));
          if (const std::shared_ptr<Core> core = weak->lock()) core->runDue();
        },
        self, static_cast<int>(std::ceil(std::max(0.0, delaySeconds) * 1000.0)));
  }

  void runDue() {
    std::unique_lock lock(mutex);
    while (!stopping && !tasks.empty() && tasks.front().due <= now()) {
      std::pop_heap(tasks.begin(), tasks.end(), later);
      Task task = std::move(tasks.back());
      tasks.pop_back();
      lock.unlock();
      task.run();
      task.run = nullptr;
      lock.lock();
    }
    // A timer that fired a little early (or a clock moved by hand) leaves work for the next one.
    if (!stopping && !tasks.empty()) runLater(tasks.front().due - now());
  }
#endif

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (tasks.empty()) {
        idle.notify_all();
        wakeUp.wait(lock);
        continue;
      }
      const double wait = tasks.front().due - now();
      if (wait > 0.0) {
        idle.notify_all();
        // A fake clock is moved by hand and wakes us; the cap keeps a forgotten wake harmless.
        wakeUp.wait_for(lock, std::chrono::duration<double>(std::min(wait, 0.25)));
        continue;
      }
      std::pop_heap(tasks.begin(), tasks.end(), later);
      Task task = std::move(tasks.back());
      tasks.pop_back();
      busy = true;
      lock.unlock();
      task.run();
      task.run = nullptr;  // what it holds goes here, off the lock
      lock.lock();
      busy = false;
    }
    idle.notify_all();
  }

  const Options options;
  std::mutex mutex;
  std::condition_variable wakeUp;
  std::condition_variable idle;
  std::vector<Task> tasks;  // a heap, see later()
  std::uint64_t nextSeq = 0;
  bool busy = false;
  bool stopping = false;
  bool initialized = false;
  int loads = 0;
  // Loads so far of each ad unit: a flaky network fails and fills every unit in turn, whatever
  // order the units' loads come in.
  std::map<std::string, int, std::less<>> unitLoads;
  std::mt19937_64 rng;
  // Set and cleared by the network on the logic thread; read there only (show()).
  SimulatedAdNetwork* owner = nullptr;
  std::thread worker;
};

class SimulatedAdNetwork::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
 public:
  enum State { Created, Loading, Loaded, Failed, Showing, Closed };

  Ad(std::weak_ptr<Core> core, std::string adUnitId)
      : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

  const std::string& adUnitId() const override { return adUnitId_; }

  void onUserEarnedReward(EarnedHandler handler) override {
    std::lock_guard lock(handlersMutex_);
    earned_.push_back(std::move(handler));
  }
  void onAdClosed(ClosedHandler handler) override {
    std::lock_guard lock(handlersMutex_);
    closed_.push_back(std::move(handler));
  }
  void onAdFailedToLoad(FailedHandler handler) override {
    std::lock_guard lock(handlersMutex_);
    failed_.push_back(std::move(handler));
  }

  void load(const AdRequest& /*request*/) override {
    int expected = Created;
    if (!state_.compare_exchange_strong(expected, Loading)) return;
    const std::shared_ptr<Core> core = core_.lock();
    if (!core) return;
    double delay = 0.0;
    bool fill = true;
    {
      std::lock_guard lock(core->mutex);
      ++core->loads;
      const int index = core->unitLoads[adUnitId_]++;
      const Options& o = core->options;
      switch (o.mode) {
        case AdNetworkMode::Normal: {
          std::uniform_real_distribution<double> seconds(o.minLoadSeconds, o.maxLoadSeconds);
          std::uniform_real_distribution<double> unit(0.0, 1.0);
          delay = seconds(core->rng);
          fill = unit(core->rng) < o.fillRate;
          break;
        }
        case AdNetworkMode::Instant:
          break;
        case AdNetworkMode::Never:
          fill = false;
          break;
        case AdNetworkMode::Flaky:
          fill = index % 2 == 1;
          break;
      }
    }
    core->post(delay, [self = shared_from_this(), fill] { self->finishLoad(fill); });
  }

  bool isLoaded() const override { return state_.load() == Loaded; }

  void show() override {
    const std::shared_ptr<Core> core = core_.lock();
    if (core && core->owner) core->owner->present(shared_from_this());
  }

  // Worker thread.
  void finishLoad(bool fill) {
    if (fill) {
      state_.store(Loaded);
      return;
    }
    state_.store(Failed);
    const AdError error{3, "no fill"};
    for (const auto& h : copy(failed_))
      h(*this, error);
  }
  void finishShow(bool earned) {
    if (earned) {
      const Reward reward{"reward", 1.0};
      for (const auto& h : copy(earned_))
        h(*this, reward);
    }
    state_.store(Closed);
    const AdEventArgs args;
    for (const auto& h : copy(closed_))
      h(*this, args);
  }

  bool beginShow() {
    int expected = Loaded;
    return state_.compare_exchange_strong(expected, Showing);
  }

 private:
  template <class H>
  std::vector<H> copy(const std::vector<H>& handlers) {
    std::lock_guard lock(handlersMutex_);
    return handlers;
  }

  std::weak_ptr<Core> core_;
  const std::string adUnitId_;
  std::atomic<int> state_{Created};
  std::mutex handlersMutex_;
  std::vector<EarnedHandler> earned_;
  std::vector<ClosedHandler> closed_;
  std::vector<FailedHandler> failed_;
};

SimulatedAdNetwork::SimulatedAdNetwork(Options options)
    : core_(std::make_shared<Core>(std::move(options))) {
  core_->owner = this;
#if ORBITFALL_AD_THREAD
  core_->worker = std::thread([core = core_.get()] { core->run(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    core_->owner = nullptr;
  }
#if ORBITFALL_AD_THREAD
  core_->wakeUp.notify_all();
  core_->worker.join();
#endif
  std::lock_guard lock(core_->mutex);
  core_->tasks.clear();  // drops the advertisements they hold
}

SimulatedAdNetwork* SimulatedAdNetwork::current() {
  return dynamic_cast<SimulatedAdNetwork*>(AdService::current());
}

void SimulatedAdNetwork::initialize(std::function<void()> onComplete) {
  bool first = false;
  {
    std::lock_guard lock(core_->mutex);
    first = !core_->initialized;
    core_->initialized = true;
  }
  if (first) {
    Log::line(std::string("ads: simulated network, mode ") + adNetworkModeName(mode()));
  }
  if (onComplete) core_->post(0.0, std::move(onComplete));
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::createRewardedAd(const std::string& adUnitId) {
  return std::make_shared<Ad>(core_, adUnitId);
}

AdNetworkMode SimulatedAdNetwork::mode() const {
  return core_->options.mode;
}

float SimulatedAdNetwork::countdownSeconds() const {
  return core_->options.countdownSeconds;
}

void SimulatedAdNetwork::present(std::shared_ptr<Ad> ad) {
  if (shown_ || !ad->beginShow()) return;  // one advertisement on the screen at a time
  shown_ = std::move(ad);
  shownSeconds_ = 0.0f;
}

bool SimulatedAdNetwork::showing() const {
  return shown_ != nullptr;
}

std::string SimulatedAdNetwork::showingAdUnitId() const {
  return shown_ ? shown_->adUnitId() : std::string();
}

float SimulatedAdNetwork::secondsLeft() const {
  return shown_ ? std::max(0.0f, countdownSeconds() - shownSeconds_) : 0.0f;
}

void SimulatedAdNetwork::advance(float realSeconds) {
  if (shown_ && realSeconds > 0.0f) shownSeconds_ += realSeconds;
}

void SimulatedAdNetwork::closeAd() {
  if (!shown_) return;
  const bool earned = shownSeconds_ >= countdownSeconds();
  core_->post(0.0, [ad = std::move(shown_), earned] { ad->finishShow(earned); });
  shown_ = nullptr;
}

void SimulatedAdNetwork::wake() {
#if ORBITFALL_AD_THREAD
  {
    // Driven runs wake the worker after every frame; with nothing due that would only cost two
    // thread switches a frame. A busy worker looks at the queue again before it sleeps.
    std::lock_guard lock(core_->mutex);
    if (core_->busy || core_->tasks.empty() || core_->tasks.front().due > core_->now()) return;
  }
  core_->wakeUp.notify_all();
#else
  core_->runDue();
#endif
}

void SimulatedAdNetwork::waitIdle() {
#if ORBITFALL_AD_THREAD
  std::unique_lock lock(core_->mutex);
  core_->idle.wait(lock, [this] {
    return !core_->busy && (core_->tasks.empty() || core_->tasks.front().due > core_->now());
  });
#else
  core_->runDue();
#endif
}

int SimulatedAdNetwork::loadsRequested() const {
  std::lock_guard lock(core_->mutex);
  return core_->loads;
}

}  // namespace orb
