/*
 * Implements how a routine waits and how it ends on an exception. Each co_await passes through an
 * await_transform overload, which notes in the shared RoutineState what is awaited and suspends,
 * or carries on at once if the awaited routine is already done.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#include <exception>

namespace engine {

// An empty handle counts as done, so awaiting it does not wait.
bool RoutineHandle::Done() const { return !state_ || state_->done; }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Leaves one owner, so the coroutine frame is not destroyed twice.
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();  // never started
}

void Routine::promise_type::unhandled_exception() {
  std::string where = state && !state->ownerName.empty() ? " (routine of " + state->ownerName + ")" : "";
  try {
    // Rethrown only to sort it by type; both handlers log it and let it go no further.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string(e.what()) + where);
  } catch (...) {
    Log::Exception("unknown exception" + where);
  }
}

namespace {

Routine::Awaiter Suspend(RoutineState* s, WaitKind kind) {
  s->wait = kind;
  s->frame = Time::FrameCount();
  return {s, false};
}

}  // namespace

Routine::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  // The end is fixed when the wait begins: 2.5 seconds awaited at time 10 end at 12.5.
  state->until = Time::TimeSinceStart() + w.seconds;
  return Suspend(state, WaitKind::ScaledTime);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  state->until = Time::UnscaledTime() + w.seconds;
  return Suspend(state, WaitKind::UnscaledTime);
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) { return Suspend(state, WaitKind::Frame); }

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  state->condition = std::move(w.condition);
  return Suspend(state, WaitKind::Condition);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  auto c = std::move(w.condition);
  // Negated so that both kinds of wait can share WaitKind::Condition.
  state->condition = [c = std::move(c)] { return !c(); };
  return Suspend(state, WaitKind::Condition);
}

Routine::Awaiter Routine::promise_type::await_transform(Routine child) {
  auto c = state->scheduler->StartChild(std::move(child), *state);
  // The child may have finished while being started; the parent then goes on without registering
  // as a waiter.
  if (!c || c->done) return {state, true};
  state->awaited = c;
  // A weak reference, so being listed here does not keep the waiting routine alive.
  c->waiters.push_back(state->weak_from_this());
  return Suspend(state, WaitKind::Routine);
}

Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle other) {
  // Also covers a handle without state, which the lines below would dereference.
  if (other.Done()) return {state, true};
  state->awaited = other.State();
  other.State()->waiters.push_back(state->weak_from_this());
  return Suspend(state, WaitKind::Routine);
}

}  // namespace engine
