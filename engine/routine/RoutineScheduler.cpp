/*
 * Runs coroutines held in the slots of records_ and resumes them when their waits are over. A
 * routine enters through adopt and runs its first step; at a wait, suspendCurrent stores the
 * resume point and queues a Ready entry, which resumeReady later finds due and passes to resume.
 * gCurrent and currentIndex_ name the routine on the stack, so waiting works only inside resume.
 * Slots are reused, and a generation number tells old handles and entries from new ones. The clock
 * must be set before resumeReady.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace orb {

namespace {
// The scheduler whose routine is running now (set around every resume).
RoutineScheduler* gCurrent = nullptr;
// Waits finishing this close to their deadline count as finished, so that t seconds at a fixed dt
// take exactly t / dt frames despite float frame times.
constexpr double kTimeEpsilon = 1e-6;

// Compares by deadline, then by waiting order. The std heap functions keep the greatest element in
// front, so passing this as their less-than puts the earliest deadline there.
bool later(const auto& a, const auto& b) {
  return a.deadline != b.deadline ? a.deadline > b.deadline : a.seq > b.seq;
}
}  // namespace

struct RoutineScheduler::Record {
  Routine::Handle root{};
  std::coroutine_handle<> resumePoint{};
  std::uint32_t gen = 1;
  bool used = false;
  bool running = false;
  bool cancelled = false;
  bool begun = false;
  std::uint64_t waitSeq = 0;  // identifies the current wait; stale queue entries are skipped
  std::uint64_t waitFrame = 0;
};

// Returning normally from here sends the coroutine on to its final suspend point, so the exception
// does not reach resume() and the frame's other routines still get their turn.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::line(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::line("routine stopped by an exception");
  }
}

void detail::waitFrames(std::coroutine_handle<> h) {
  ORB_CHECK(gCurrent, "co_await nextFrame() outside a started routine");
  gCurrent->suspendCurrent(h, 0.0, false);
}

void detail::waitSeconds(std::coroutine_handle<> h, float seconds) {
  ORB_CHECK(gCurrent, "co_await seconds() outside a started routine");
  gCurrent->suspendCurrent(h, seconds, true);
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  stopAll();
}

RoutineScheduler::Record* RoutineScheduler::find(RoutineHandle h) {
  if (!h.valid() || h.index >= records_.size()) return nullptr;
  Record& r = records_[h.index];
  return r.used && r.gen == h.gen ? &r : nullptr;
}

bool RoutineScheduler::running(RoutineHandle h) const {
  return const_cast<RoutineScheduler*>(this)->find(h) != nullptr;
}

RoutineHandle RoutineScheduler::start(Routine routine) {
  const RoutineHandle handle = adopt(std::move(routine));
  runFirstStep(handle);
  return find(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::runFirstStep(RoutineHandle handle) {
  Record* r = find(handle);
  if (!r || r->begun) return;
  r->begun = true;
  resume(handle.index);
}

RoutineHandle RoutineScheduler::adopt(Routine routine) {
  if (!routine) return {};
  std::uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.used = true;
  r.cancelled = false;
  r.begun = false;
  r.root = routine.release();
  r.resumePoint = r.root;
  ++live_;
  return {index, r.gen};
}

void RoutineScheduler::resume(std::uint32_t index) {
  // A routine may start another within its own step, so resume nests; the outer values are put
  // back once the inner step returns.
  const std::int64_t outer = currentIndex_;
  RoutineScheduler* outerScheduler = gCurrent;
  gCurrent = this;
  currentIndex_ = index;
  records_[index].running = true;
  // `records_` may grow while the routine runs (it can start others): index it afresh afterwards.
  std::coroutine_handle<> point = std::exchange(records_[index].resumePoint, {});
  point.resume();
  Record& r = records_[index];
  r.running = false;
  currentIndex_ = outer;
  gCurrent = outerScheduler;
  // The resume point was emptied before the step, so a filled one means a new wait began. Without
  // one no queue entry would wake the routine, and its slot is freed.
  if (r.cancelled || r.root.done() || !r.resumePoint) release(index);
}

void RoutineScheduler::suspendCurrent(std::coroutine_handle<> resumePoint, double delay,
                                      bool timed) {
  ORB_CHECK(currentIndex_ >= 0, "a routine waited while no routine was running");
  const auto index = static_cast<std::uint32_t>(currentIndex_);
  Record& r = records_[index];
  r.resumePoint = resumePoint;
  r.waitSeq = ++seq_;
  r.waitFrame = frame_;
  // With now_ at 2.0, a 0.5 s wait gets deadline 2.5 and a next-frame wait gets 2.0, so both kinds
  // can be merged by time.
  Ready entry{now_ + (timed ? delay : 0.0), r.waitSeq, index, r.gen};
  if (timed) {
    timed_.push_back(entry);
    std::push_heap(timed_.begin(), timed_.end(), [](auto& a, auto& b) { return later(a, b); });
  } else {
    nextFrame_.push_back(entry);
  }
}

void RoutineScheduler::release(std::uint32_t index) {
  Record& r = records_[index];
  if (r.root) r.root.destroy();
  r.root = {};
  r.resumePoint = {};
  r.used = false;
  r.cancelled = false;
  // Makes handles and queued entries of the old routine fail their checks. 4294967295 wraps to 0
  // and becomes 1, so no record carries generation 0.
  if (++r.gen == 0) r.gen = 1;
  freeList_.push_back(index);
  --live_;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  Record* r = find(handle);
  if (!r) return;
  if (r->running) {
    r->cancelled = true;  // it is on the stack: tear it down when it suspends
    return;
  }
  release(handle.index);
}

void RoutineScheduler::stopAll() {
  for (std::uint32_t i = 0; i < records_.size(); ++i) {
    if (!records_[i].used) continue;
    if (records_[i].running) {
      records_[i].cancelled = true;
    } else {
      release(i);
    }
  }
  nextFrame_.clear();
  timed_.clear();
}

void RoutineScheduler::resumeReady() {
  auto heapLess = [](auto& a, auto& b) { return later(a, b); };
  // Collect the completed waits first, so that waits begun while resuming wait for a later frame.
  scratch_.clear();
  deferred_.clear();
  frames_.clear();
  frames_.swap(nextFrame_);
  while (!timed_.empty() && timed_.front().deadline <= now_ + kTimeEpsilon) {
    std::pop_heap(timed_.begin(), timed_.end(), heapLess);
    Ready e = timed_.back();
    timed_.pop_back();
    const Record& r = records_[e.index];
    if (!r.used || r.gen != e.gen || r.waitSeq != e.seq) continue;
    // A zero-second wait begun this frame is already due. It goes back only after the loop; pushed
    // back here, it would be popped again without end.
    if (r.waitFrame >= frame_) {
      deferred_.push_back(e);
    } else {
      scratch_.push_back(e);
    }
  }
  for (const Ready& e : deferred_) {
    timed_.push_back(e);
    std::push_heap(timed_.begin(), timed_.end(), heapLess);
  }
  // Both lists are already in completion order; merge them.
  order_.clear();
  std::merge(frames_.begin(), frames_.end(), scratch_.begin(), scratch_.end(),
             std::back_inserter(order_),
             [](const Ready& a, const Ready& b) { return later(b, a); });
  deferred_.clear();  // next-frame waits begun this frame: they keep their place in the queue
  for (const Ready& e : order_) {
    const Record& r = records_[e.index];
    // A routine resumed earlier in this loop may have stopped this one, so the entry is checked
    // just before use.
    if (!r.used || r.gen != e.gen || r.waitSeq != e.seq) continue;
    if (r.waitFrame >= frame_) {
      deferred_.push_back(e);
      continue;
    }
    resume(e.index);
  }
  // Waits begun during the loop were appended with higher seq values. The deferred ones are older
  // and go in front, keeping nextFrame_ sorted as std::merge requires.
  nextFrame_.insert(nextFrame_.begin(), deferred_.begin(), deferred_.end());
}

}  // namespace orb
