#pragma once
// Runs the timed routines. Each routine belongs to the object it was started on (its owner) and,
// when it is a behaviour's member function, to that behaviour as well; the scene stops it when the
// owner is deactivated or destroyed, or the behaviour's object is destroyed.
//
// Once per frame, after every Update, `resumeReady` resumes the routines whose wait has completed,
// in the order their waits completed (ties: the order they began waiting). A wait that begins in a
// frame never completes in that same frame.
#include <cstdint>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/routine/Routine.h"

namespace orb {

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step at once. The result is empty if the routine ended within that step.
  RoutineHandle start(Routine routine);
  // The two halves of start(): take the routine in (it does not run yet), then run its first step.
  // Lets the caller record the handle first, so a first step that stops its own owner stops it.
  RoutineHandle adopt(Routine routine);
  void runFirstStep(RoutineHandle handle);
  // Safe from inside the routine itself: it is then torn down as soon as it suspends.
  void stop(RoutineHandle handle);
  bool running(RoutineHandle handle) const;
  void stopAll();

  // The clock waits are measured against: scaled seconds and the frame number.
  void setClock(double scaledTime, std::uint64_t frame) {
    now_ = scaledTime;
    frame_ = frame;
  }
  void resumeReady();

  size_t count() const { return live_; }

  // Called by the awaiters of Routine.h.
  void suspendCurrent(std::coroutine_handle<> resumePoint, double delay, bool timed);

 private:
  struct Record;
  struct Ready {
    double deadline;
    std::uint64_t seq;
    std::uint32_t index;
    std::uint32_t gen;
  };
  Record* find(RoutineHandle h);
  void resume(std::uint32_t index);
  void release(std::uint32_t index);

  std::vector<Record> records_;
  std::vector<std::uint32_t> freeList_;
  std::vector<Ready> nextFrame_;  // waiting for the next frame, in the order they began
  std::vector<Ready> timed_;      // min-heap on (deadline, seq)
  std::vector<Ready> scratch_, frames_, deferred_, order_;  // reused every frame
  double now_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t seq_ = 0;
  std::int64_t currentIndex_ = -1;
  size_t live_ = 0;
};

}  // namespace orb
