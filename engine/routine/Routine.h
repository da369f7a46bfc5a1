#pragma once
// Timed routines: C++20 coroutines that wait a frame or some seconds of scaled time between steps.
//
//   Routine Planet::BreakUp() { ...; co_await seconds(0.15f); ...; co_await nextFrame(); ... }
//
// A Routine is lazy: nothing runs until it is started on an object (GameObject::startRoutine or
// Behaviour::startRoutine), which runs its first step at once, up to its first wait. A routine
// that is a member function of a behaviour remembers that behaviour: it also stops when the
// behaviour's object is destroyed, whichever object it runs on. `co_await` on another Routine runs
// it as a sub-routine and goes on when it ends.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Ids.h"

namespace orb {

class Component;
class Behaviour;

namespace detail {
ComponentId memberOf(const Behaviour* b);
inline ComponentId memberOf(const volatile void*) {
  return {};
}
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    promise_type() = default;
    // Member coroutines of a behaviour: the compiler passes the object first. The overloads of
    // memberOf pick the behaviour out; anything else (a lambda, whose type is incomplete in its
    // own body, or a free function's first argument) gives no member.
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&...) : member(detail::memberOf(&self)) {}

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    ComponentId member{};
    std::coroutine_handle<> continuation{};
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // The behaviour this routine is a member of (invalid for free functions and lambdas).
  ComponentId member() const { return handle_ ? handle_.promise().member : ComponentId{}; }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a Routine runs it inside the caller's routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().continuation = caller;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

// A started routine. Empty once it has ended or been stopped.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t gen = 0;
  bool valid() const { return gen != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
void waitFrames(std::coroutine_handle<> h);
void waitSeconds(std::coroutine_handle<> h, float seconds);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::waitFrames(h); }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::waitSeconds(h, seconds); }
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
inline NextFrame nextFrame() {
  return {};
}
// Resumes on the first frame on which at least `t` seconds of scaled time have passed.
inline WaitSeconds seconds(float t) {
  return {t};
}

}  // namespace orb
