#pragma once
// Owns the running routines and resumes them once per frame, in the order they were started.
// A routine waiting for another one resumes in the same pass in which that one ends.

#include "engine/routine/Routine.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

enum class WaitKind { None, Frame, ScaledTime, UnscaledTime, Condition, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<Routine::promise_type> handle;
  RoutineScheduler* scheduler = nullptr;
  const void* owner = nullptr;
  std::string ownerName;  // for log lines
  uint64_t order = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  WaitKind wait = WaitKind::None;
  int64_t frame = 0;   // the frame in which a frame wait began
  double until = 0;    // end of a time wait
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> awaited;
  std::vector<std::weak_ptr<RoutineState>> waiters;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine up to its first wait. `ownerName` names it in log lines.
  RoutineHandle Start(Routine routine, const void* owner, std::string ownerName = {});
  // Stops every routine of the owner (their frames are destroyed; waiters of them resume).
  void StopAll(const void* owner);
  void Stop(const RoutineHandle& handle);

  // The frame's pass: resumes every routine whose wait is over. Reads the engine clock.
  void Update();

  size_t Count() const { return routines_.size(); }
  size_t CountOwnedBy(const void* owner) const;

  // Used by the awaiters.
  std::shared_ptr<RoutineState> StartChild(Routine child, RoutineState& parent);
  void Finish(RoutineState& s);

 private:
  std::shared_ptr<RoutineState> Launch(Routine routine, const void* owner, std::string ownerName);
  void Resume(const std::shared_ptr<RoutineState>& s);
  bool WaitOver(const RoutineState& s) const;
  void Remove(RoutineState& s);

  uint64_t nextOrder_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;  // in start order
  std::unordered_map<const void*, std::vector<std::weak_ptr<RoutineState>>> byOwner_;
  bool compactPending_ = false;
  bool inPass_ = false;
  void Compact();
};

}  // namespace engine
