/*
 * Keeps a record per pointer id and answers questions over the pressed ones. OnDown and OnUp set
 * the pressed state, UpdatePositions moves the current position to the previous one and reads the
 * new one, and the deltas are differences of these stored positions. UpdatePositions has to run
 * while the handler still holds the frame's pointers, since a pressed pointer missing there counts
 * as released.
 */
#include "input/PointerState.h"

namespace Dovra {

using engine::Vector2;
using Clock = engine::Time::WallClock;

// Positions are stored in pixels and normalised on each read, so both ends of a delta use the same
// screen size even after a resize.
class PointerState::Pointer final : public IPointer {
 public:
  explicit Pointer(int32_t id) : id_(id) {}
  Vector2 ScreenPosition() const override { return screen; }
  Vector2 NormalizedScreenPosition() const override { return N(screen); }
  Vector2 PrevScreenPosition() const override { return prev; }
  Vector2 PrevNormalizedScreenPosition() const override { return N(prev); }
  Vector2 DownScreenPosition() const override { return down; }
  Vector2 DownNormalizedScreenPosition() const override { return N(down); }
  Vector2 ScreenPositionDelta() const override { return screen - prev; }
  Vector2 NormalizedScreenPositionDelta() const override { return N(screen) - N(prev); }
  Vector2 DownScreenPositionDelta() const override { return screen - down; }
  Vector2 DownNormalizedScreenPositionDelta() const override { return N(screen) - N(down); }
  bool Down() const override { return pressed; }
  int32_t Id() const override { return id_; }
  Clock::time_point DownTime() const override { return downTime; }
  void ResetDownPointer() override { down = screen; }

  Vector2 screen{0.0f}, prev{0.0f}, down{0.0f};
  bool pressed = false;
  Clock::time_point downTime{};

 private:
  static Vector2 N(Vector2 p) { return FullScreenInputHandler::NormalizePointer(p); }
  int32_t id_;
};

namespace {
// Shifts the UTC time by the local offset: 14:00 UTC with an offset of 7200 s gives 16:00.
Clock::time_point LocalNow() {
  auto utc = engine::Time::UtcNow();
  return utc + std::chrono::seconds(engine::Time::LocalUtcOffsetSeconds(utc));
}
}  // namespace

PointerState::PointerState() = default;
PointerState::~PointerState() = default;

PointerState::Pointer& PointerState::Record(int32_t id) {
  auto& slot = pointers[id];
  if (!slot) {
    slot = std::make_unique<Pointer>(id);
    order_.push_back(slot.get());
  }
  return *slot;
}

IPointer& PointerState::GetPointer(int32_t pointerId) { return Record(pointerId); }

void PointerState::OnDown(int32_t pointerId, Vector2 p) {
  Pointer& r = Record(pointerId);
  r.pressed = true;
  r.downTime = LocalNow();
  // Setting all three makes the deltas start at zero; otherwise a new press would show a jump from
  // where the last one ended.
  r.screen = r.prev = r.down = p;
}

void PointerState::OnUp(int32_t pointerId) { Record(pointerId).pressed = false; }

void PointerState::UpdatePositions(const FullScreenInputHandler& handler) {
  for (const FullScreenInputHandler::Pointer* hp : handler.GetPointers()) {
    Pointer& r = Record(hp->Id);
    r.prev = r.screen;
    r.screen = hp->ScreenPosition;
  }
  for (IPointer* p : order_) {
    // The cast holds because Record alone fills order_, and it makes nothing but Pointer objects.
    auto* r = static_cast<Pointer*>(p);
    if (r->pressed && !handler.GetPointer(r->Id())) r->pressed = false;
  }
}

void PointerState::ResetDownPointers() {
  for (IPointer* p : order_)
    if (p->Down()) p->ResetDownPointer();
}

bool PointerState::AnyDown() const {
  for (IPointer* p : order_)
    if (p->Down()) return true;
  return false;
}

std::optional<Vector2> PointerState::NewestNormalizedPointer() const {
  std::optional<Vector2> best;
  // Starting at the minimum lets the first pressed pointer win; on equal times the earlier record
  // stays. With none pressed the result is empty.
  auto bestTime = Clock::time_point::min();
  for (IPointer* p : order_)
    if (p->Down() && p->DownTime() > bestTime) {
      bestTime = p->DownTime();
      best = p->NormalizedScreenPosition();
    }
  return best;
}

Vector2 PointerState::NormalizedPointerDeltaSum() const {
  Vector2 sum(0.0f);
  // Fingers add up: one moving 0.1 right and one 0.04 left give 0.06.
  for (IPointer* p : order_)
    if (p->Down()) sum += p->NormalizedScreenPositionDelta();
  return sum;
}

Vector2 PointerState::DownNormalizedPointerDeltaSum() const {
  Vector2 sum(0.0f);
  // Measured from the press or from the latest ResetDownPointers, whichever came last.
  for (IPointer* p : order_)
    if (p->Down()) sum += p->DownNormalizedScreenPositionDelta();
  return sum;
}

}  // namespace Dovra
