#pragma once
// A window that holds the game back while the device is offline: after `torrelanceSeconds`
// without a connection, TryShow() fades in a dimmed screen with a framed message in the device's
// language ("Can't load data / Check your connection", Japanese and Chinese too); once the
// connection is back it fades out within the next check. The system service waits on it before
// an interstitial (CoTryShow). Created from the template "Dovra/Prefabs/NoConnectionWindow".
//
// The fade eases towards its goal by 1 - e^(-16 dt) per frame. The kit's step,
// animCurrent += (goal - current) * dt * 16, overshoots for frames longer than 1/16 s and
// swings ever wider beyond 1/8 s (a hitch, a resumed app): this form matches it for short frames
// and never passes the goal.
//
// ExtractVersionNumber reads "major.minor.patch" from a version text.

#include "engine/platform/Language.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Dovra {

class NoConnectionWindow : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Dovra/Prefabs/NoConnectionWindow";
  // Below this the window counts as faded out.
  static constexpr float kHiddenBelow = 1.0f / 512.0f;

  // ---- scene settings ----
  engine::Ref<engine::ui::Image> blackScreen;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::Transform> frameTransform;
  engine::Ref<engine::ui::Text> text;
  float checkInterval = 1;

  template <class V>
  void Reflect(V& v) {
    v("blackScreen", blackScreen);
    v("icon", icon);
    v("frameTransform", frameTransform);
    v("text", text);
    v("checkInterval", checkInterval);
  }

  // Instantiates the template under `parent`; null (logged) when it cannot be made.
  static NoConnectionWindow* Instantiate(engine::Transform* parent);

  void ManualStart(float torrelanceSeconds);
  void ManualUpdate(float unscaledDeltaTime);
  // TryShow, then waits while the window is on screen.
  engine::Routine CoTryShow();
  // Offline for longer than the tolerance: shows the window and returns true.
  bool TryShow();
  void Show();
  void Hide() { animGoal = 0; }
  bool Visible() const;

  float AnimCurrent() const { return animCurrent; }
  float AnimGoal() const { return animGoal; }
  float Disconnection() const { return disconnection; }

  // The message for a system language: Japanese, Chinese (and simplified Chinese), else English.
  static std::string MessageFor(engine::Language language);
  // One frame of the fade from `current` towards `goal`.
  static float AnimationStep(float current, float goal, float deltaTime);

  // Three numbers of a version text, each read where the previous one stopped: "1.2.3" gives 1,
  // 2 and 3; "v10.0" gives 10, 0 and no patch; a run of digits too long for an int is no number.
  static void ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor, std::optional<int>& patch,
                                   std::string_view text);
  // Skips what is not a digit, reads the digits, consumes the one character after them; returns
  // the count of characters consumed from `start`.
  static size_t ExtractNumber(std::optional<int>& number, std::string_view text, size_t start);

 private:
  void ApplyAnimation();

  float animGoal = 0;
  float animCurrent = 0;
  float disconnection = 0;
  float torrelanceSeconds = std::numeric_limits<float>::max();
  float checkTimer = 0;
};

}  // namespace Dovra
