/*
 * Drives coroutines from launch to destruction. Start and StartChild pass the frame through
 * Launch, which lists its state in routines_ (owning, in start order) and byOwner_ (weak), and
 * Resume then runs it to its first wait. Update resumes the routines whose wait is over. A routine
 * that ends or is stopped goes through Finish, which destroys the frame, drops the list entries
 * and at once resumes those waiting for it.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
// A time wait ends when the clock has reached its end up to float rounding of summed frame steps,
// so that fifty steps of 0.02 s end a one-second wait.
constexpr double kTimeSlack = 1e-5;
}  // namespace

// Frames are destroyed directly and not through Finish, so no waiting routine is resumed while the
// scheduler is going away.
RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines_) {
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(Routine routine, const void* owner, std::string ownerName) {
  auto h = routine.Release();
  // An empty or moved-from Routine has no frame; Start then returns an empty handle, which counts
  // as done.
  if (!h) return nullptr;
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->scheduler = this;
  s->owner = owner;
  s->ownerName = std::move(ownerName);
  s->order = nextOrder_++;
  h.promise().state = s.get();
  routines_.push_back(s);
  byOwner_[owner].push_back(s);
  return s;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::string ownerName) {
  auto s = Launch(std::move(routine), owner, std::move(ownerName));
  if (!s) return RoutineHandle();
  Resume(s);
  return RoutineHandle(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(Routine child, RoutineState& parent) {
  auto s = Launch(std::move(child), parent.owner, parent.ownerName);
  if (s) Resume(s);
  return s;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || !s->handle) return;
  auto keep = s;  // the routine may stop itself while it runs
  // The old wait is cleared before the resume, because the coroutine sets up its next wait while
  // it runs.
  s->wait = WaitKind::None;
  s->condition = nullptr;
  s->awaited = nullptr;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->stopRequested) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.done) return;
  // Set before the frame is destroyed, so a local's destructor that stops this routine again finds
  // it done and the frame is not destroyed twice.
  s.done = true;
  if (s.handle) s.handle.destroy();
  s.handle = nullptr;
  s.condition = nullptr;
  s.awaited = nullptr;
  // Outside a pass this may drop the scheduler's own reference, so the caller must hold a
  // shared_ptr to the state for the rest of this function.
  Remove(s);
  auto waiters = std::move(s.waiters);
  for (auto& w : waiters) {
    auto waiter = w.lock();
    if (waiter && !waiter->done && waiter->wait == WaitKind::Routine) Resume(waiter);
  }
}

void RoutineScheduler::Remove(RoutineState& s) {
  auto it = byOwner_.find(s.owner);
  if (it != byOwner_.end()) {
    std::erase_if(it->second, [&](const std::weak_ptr<RoutineState>& w) {
      auto p = w.lock();
      return !p || p.get() == &s;
    });
    if (it->second.empty()) byOwner_.erase(it);
  }
  compactPending_ = true;
  // During a pass the entry stays in routines_, since erasing it would shift the indices Update is
  // walking.
  if (!inPass_) Compact();
}

void RoutineScheduler::Compact() {
  if (!compactPending_) return;
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
  compactPending_ = false;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.State();
  if (!s || s->done) return;
  if (s->running) {
    s->stopRequested = true;  // ends at its next wait
    return;
  }
  Finish(*s);
}

void RoutineScheduler::StopAll(const void* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // Strong copies, because each Stop can edit the owner's list or erase its map entry.
  std::vector<std::shared_ptr<RoutineState>> owned;
  for (auto& w : it->second)
    if (auto p = w.lock()) owned.push_back(p);
  for (auto& s : owned) Stop(RoutineHandle(s));
}

size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
  auto it = byOwner_.find(owner);
  return it == byOwner_.end() ? 0 : it->second.size();
}

bool RoutineScheduler::WaitOver(const RoutineState& s) const {
  if (Time::FrameCount() <= s.frame) return false;  // no wait ends in the frame it began
  switch (s.wait) {
    case WaitKind::Frame: return true;
    // With until = 1.0, a clock at 0.999995 already ends the wait, as the slack lifts it to
    // 1.000005.
    case WaitKind::ScaledTime: return Time::TimeSinceStart() + kTimeSlack >= s.until;
    case WaitKind::UnscaledTime: return Time::UnscaledTime() + kTimeSlack >= s.until;
    case WaitKind::Condition: return s.condition && s.condition();
    // Not polled: Finish of the awaited routine resumes its waiters.
    case WaitKind::Routine:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::Update() {
  inPass_ = true;
  size_t n = routines_.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference: the resumed routine may start others, and the push_back may
    // reallocate routines_.
    auto s = routines_[i];
    if (!s->done && !s->running && WaitOver(*s)) Resume(s);
  }
  inPass_ = false;
  Compact();
}

}  // namespace engine
