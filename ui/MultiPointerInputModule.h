#pragma once
// The game's input module: every touch of a multi-touch screen is its own pointer (two thumbs
// steer at once), the mouse is used only in frames without touches, and no keyboard or game-pad
// navigation is sent. While a desktop window has lost focus nothing is sent, and a running drag
// is ended as if the mouse had been released; phones never wait for focus.
//
// Double taps with a finger: the record of a touch is dropped when the finger lifts, which would
// restart its click count at every tap. The module remembers, per finger id, what the last tap
// pressed and when, so a second tap on the same object within 0.3 s counts 2 as with the mouse.

#include "engine/ui/PointerInputModule.h"

#include <map>

namespace Dovra::HyperCasual {

class MultiPointerInputModule : public engine::ui::PointerInputModule {
 public:
  using PointerEventData = engine::ui::PointerEventData;
  std::string TypeName() const override { return "MultiPointerInputModule"; }

  static constexpr double kDoubleClickSeconds = 0.3;

  bool IsModuleSupported() const override;
  bool ShouldActivateModule() const override;
  void ActivateModule() override;
  void DeactivateModule() override;
  void UpdateModule() override;
  void Process() override;

  // True on desktop systems, whose windows lose focus; false on phones.
  bool ShouldIgnoreEventsOnNoFocus() const;

  engine::Vector2 lastMousePosition{0.0f};
  engine::Vector2 mousePosition{0.0f};
  // The record handled last, touch or mouse (kept alive after its pointer is gone).
  std::shared_ptr<PointerEventData> inputPointerEvent;

  template <class V>
  void Reflect(V&) {}

 protected:
  bool ProcessTouchEvents();
  void ProcessMouseEvent(int id);
  void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMousePress(const MouseState& state, engine::ui::PointerEventData::InputButton button);

 private:
  bool Focused() const;
  void Press(PointerEventData& data, bool isTouch);
  void Release(PointerEventData& data, bool isTouch);
  void SendUpdateEventToSelectedObject();

  struct LastTap {
    engine::Ref<engine::GameObject> pressed;
    double time = 0;
    int clickCount = 0;
  };
  std::map<int, LastTap> lastTaps_;
};

}  // namespace Dovra::HyperCasual
