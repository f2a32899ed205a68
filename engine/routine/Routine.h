#pragma once
// Routines: functions that wait across frames, written as C++20 coroutines.
//
//   Routine CoLevel() {
//     co_await WaitForSeconds(3);      // scaled game time
//     co_await WaitForSecondsRealtime(1);
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await CoOther();              // runs CoOther now and waits for it to end
//     co_await handle;                 // waits for a routine started elsewhere to end
//   }
//
// A routine is started on an owner (a component) through a RoutineScheduler; it runs at once up to
// its first wait, and the scheduler resumes it on the main thread in its pass of the frame. Stopping
// the owner's routines destroys their frames (locals are destroyed as usual). An exception that
// escapes a routine is logged as an exception and ends that routine only.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RoutineScheduler;
struct RoutineState;

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

// A started routine, as seen from outside: it can be waited for, asked whether it ended, stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True once the routine has run to its end or was stopped (and for an empty handle).
  bool Done() const;
  bool Valid() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Awaiter;  // what co_await turns each wait into

  struct promise_type {
    RoutineState* state = nullptr;  // set when the routine is started

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(WaitWhile w);
    Awaiter await_transform(Routine child);
    Awaiter await_transform(RoutineHandle other);
  };

  struct Awaiter {
    RoutineState* self;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Gives the frame to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

}  // namespace engine
