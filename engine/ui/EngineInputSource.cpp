/*
 * Answers the event system's pointer queries by forwarding them to engine::Input, converting
 * touches from the engine's type to the UI's; the one thing it stores is the no-mouse flag.
 */
#include "engine/ui/EngineInputSource.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace engine::ui {

int EngineInputSource::TouchCount() const { return engine::Input::TouchCount(); }

Touch EngineInputSource::GetTouch(int index) const {
  engine::Touch t = engine::Input::GetTouch(index);
  Touch out;
  out.fingerId = t.fingerId;
  out.position = t.position;
  out.deltaPosition = t.deltaPosition;
  // The cast keeps the number and not the name, so both phase enums must be numbered alike; the
  // static_assert below guards this.
  out.phase = static_cast<TouchPhase>(static_cast<int>(t.phase));
  // Chosen by name, not by value: whatever is not Indirect arrives as Direct.
  out.type = t.type == engine::TouchType::Indirect ? TouchType::Indirect : TouchType::Direct;
  return out;
}

bool EngineInputSource::MousePresent() const { return !noMouse_ && Application::IsDesktopPlatform(); }
Vector2 EngineInputSource::MousePosition() const { return engine::Input::MousePosition(); }
bool EngineInputSource::GetMouseButtonDown(int b) const { return engine::Input::GetMouseButtonDown(b); }
bool EngineInputSource::GetMouseButton(int b) const { return engine::Input::GetMouseButton(b); }
bool EngineInputSource::GetMouseButtonUp(int b) const { return engine::Input::GetMouseButtonUp(b); }
Vector2 EngineInputSource::MouseScrollDelta() const { return engine::Input::MouseScrollDelta(); }

// Stops the build if Began, Ended or Canceled get different numbers in the two enums.
static_assert(static_cast<int>(engine::TouchPhase::Canceled) == static_cast<int>(TouchPhase::Canceled) &&
                  static_cast<int>(engine::TouchPhase::Began) == static_cast<int>(TouchPhase::Began) &&
                  static_cast<int>(engine::TouchPhase::Ended) == static_cast<int>(TouchPhase::Ended),
              "touch phases are converted by value");

}  // namespace engine::ui
