#include "content/art/Sounds.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "content/art/SoundRecipes.h"
#include "engine/audio/ClipCache.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace orb::content {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page has no threads: the clips are made on the game's thread, all at start-up, and kept in
// memory only (a cache in the page's files would hold each clip twice, and IndexedDB would keep
// megabytes of sound that take less time to make again).
constexpr bool kWorker = false;
#else
constexpr bool kWorker = true;
#endif

int indexOf(std::string_view name) {
  const auto& recipes = soundRecipes();
  for (size_t i = 0; i < recipes.size(); ++i) {
    if (recipes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The kept clips. Each is made once, by whichever thread asks first; a thread asking for a clip
// that another is making waits for it.
class SoundBank {
 public:
  static SoundBank& instance() {
    static SoundBank bank;
    return bank;
  }

  SoundBank()
      : recipes_(soundRecipes()),  // made first, so it outlives the bank at exit
        cache_(kWorker ? Paths::cacheDir() / "sounds" : std::filesystem::path()),
        clips_(recipes_.size()),
        making_(recipes_.size(), false) {}

  // At exit the worker finishes the clip in hand and stops.
  ~SoundBank() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  void prepare() {
    {
      std::lock_guard lock(mutex_);
      all_ = true;
      if (kWorker) runWorker();
    }
    if (!kWorker) work();
  }

  ClipRef get(size_t i) {
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] { return !making_[i]; });
    if (clips_[i]) return clips_[i];
    making_[i] = true;
    lock.unlock();
    std::string error;
    ClipRef clip = cache_.get(recipes_[i], &error);
    lock.lock();
    clips_[i] = clip;
    making_[i] = false;
    if (!error.empty()) errors_.push_back("sound cache: " + error);
    made_.notify_all();
    return clip;
  }

  // Asks the worker for the clip first, ahead of the rest, when it is not made yet.
  ClipRef ifReady(size_t i) {
    if (!kWorker) return get(i);
    std::lock_guard lock(mutex_);
    if (!clips_[i] && !making_[i]) {
      wanted_.push_back(i);
      runWorker();
    }
    return clips_[i];
  }

  // The log is the game thread's: failures found on the worker are told from there.
  void tellErrors() {
    std::vector<std::string> errors;
    {
      std::lock_guard lock(mutex_);
      errors.swap(errors_);
    }
    for (const std::string& e : errors)
      Log::line(e);
  }

 private:
  // Under the lock.
  void runWorker() {
    if (running_) return;
    if (worker_.joinable()) worker_.join();  // it has ended: it cleared running_ last
    running_ = true;
    worker_ = std::thread([this] { work(); });
  }

  void work() {
    for (;;) {
      size_t next;
      {
        std::lock_guard lock(mutex_);
        std::optional<size_t> found = nextToMake();
        if (!found || stop_) {
          running_ = false;
          return;
        }
        next = *found;
      }
      get(next);
    }
  }

  std::optional<size_t> nextToMake() {
    while (!wanted_.empty()) {
      const size_t i = wanted_.front();
      wanted_.pop_front();
      if (!clips_[i] && !making_[i]) return i;
    }
    for (size_t i = 0; all_ && i < clips_.size(); ++i) {
      if (!clips_[i] && !making_[i]) return i;
    }
    return std::nullopt;
  }

  const std::vector<SoundRecipe>& recipes_;
  ClipCache cache_;
  std::mutex mutex_;
  std::condition_variable made_;
  std::vector<ClipRef> clips_;
  std::vector<bool> making_;
  std::vector<std::string> errors_;
  std::deque<size_t> wanted_;
  bool all_ = false;      // make every clip, not only the wanted ones
  bool running_ = false;  // the worker is between its start and its last look at the lists
  std::atomic<bool> stop_ = false;
  std::thread worker_;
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
    for (const SoundRecipe& r : soundRecipes())
      n.push_back(r.name);
    return n;
  }();
  return names;
}

ClipRef makeSound(std::string_view name) {
  const int i = indexOf(name);
  return i < 0 ? nullptr : synthesize(soundRecipes()[static_cast<size_t>(i)]);
}

GameSounds makeGameSounds() {
  return {makeSound("score"), makeSound("click"), makeSound("glass"),
          makeSound("ice"),   makeSound("fire"),  makeSound("hit"),
          makeSound("coin"),  makeSound("menu"),  {makeSound("run1"), makeSound("run2")}};
}

void prepareSounds() {
  SoundBank::instance().prepare();
}

ClipRef sound(std::string_view name) {
  const int i = indexOf(name);
  if (i < 0) return nullptr;
  SoundBank& bank = SoundBank::instance();
  ClipRef clip = bank.get(static_cast<size_t>(i));
  bank.tellErrors();
  return clip;
}

ClipRef soundIfReady(std::string_view name) {
  const int i = indexOf(name);
  if (i < 0) return nullptr;
  SoundBank& bank = SoundBank::instance();
  bank.tellErrors();
  return bank.ifReady(static_cast<size_t>(i));
}

const GameSounds& silentGameSounds() {
  static const GameSounds sounds = [] {
    const auto silent = [](std::string_view name) {
      return silentClip(soundRecipes()[static_cast<size_t>(indexOf(name))]);
    };
    return GameSounds{silent("score"), silent("click"), silent("glass"),
                      silent("ice"),   silent("fire"),  silent("hit"),
                      silent("coin"),  silent("menu"),  {silent("run1"), silent("run2")}};
  }();
  return sounds;
}

const GameSounds& gameSounds() {
  static const GameSounds sounds = {sound("score"), sound("click"), sound("glass"),
                                    sound("ice"),   sound("fire"),  sound("hit"),
                                    sound("coin"),  sound("menu"),  {sound("run1"), sound("run2")}};
  return sounds;
}

}  // namespace orb::content
