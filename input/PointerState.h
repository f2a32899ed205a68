#pragma once
// The table of pointers that game code polls: per pointer id, where it is, where it was a frame
// ago and where it went down, whether it is pressed and when. Fed by the receiver's press and
// release handlers (OnDown, OnUp) and once per frame by UpdatePositions from the full-screen
// handler, which also releases pointers that stopped being reported (a finger slid off the
// screen). Records are made on first mention and kept; enumeration follows that order.

#include "input/FullScreenInputHandler.h"
#include "input/IPointer.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Dovra {

class PointerState {
 public:
  PointerState();
  ~PointerState();
  PointerState(const PointerState&) = delete;
  PointerState& operator=(const PointerState&) = delete;

  IPointer& GetPointer(int32_t pointerId);
  void OnDown(int32_t pointerId, engine::Vector2 screenPosition);
  void OnUp(int32_t pointerId);
  void UpdatePositions(const FullScreenInputHandler& handler);
  void ResetDownPointers();
  // Every record, pressed or not.
  const std::vector<IPointer*>& GetPointers() const { return order_; }

  bool AnyDown() const;
  std::optional<engine::Vector2> NewestNormalizedPointer() const;
  engine::Vector2 NormalizedPointerDeltaSum() const;
  engine::Vector2 DownNormalizedPointerDeltaSum() const;

 private:
  class Pointer;
  Pointer& Record(int32_t id);
  std::unordered_map<int32_t, std::unique_ptr<Pointer>> pointers;
  std::vector<IPointer*> order_;
};

}  // namespace Dovra
