#pragma once
// The hidden debug menu for testers, opened by the system service's tap sequence
// (HiddenCommand): the application, build and engine versions, the render size and dpi, the six
// A/B slots of the install, the advertisement SDK's two debugging screens, a save-data reset, a
// store-review request, the frame-time view and the level-move buttons (both toggles start off),
// and a close button. The game's own menu derives from it (its hooks OnManualStart and OnShow).
//
// A status line says what the last action did. After a save-data reset nothing more is saved
// until the game restarts (the fresh record must not be overwritten by this run); the line says
// so, and the game's menu repeats it when a save it asks for is refused.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace Dovra::HyperCasual {
class SystemService;
}

namespace Dovra {

class DebugMenuBase : public engine::Component {
 public:
  std::string TypeName() const override { return "DebugMenuBase"; }

  static constexpr int kSlotCount = 6;
  static constexpr const char* kSavesRefusedText = "Not saved: the save data was reset. Restart the game.";

  engine::Ref<engine::GameObject> visibleRoot;
  engine::Ref<engine::ui::Text> versionsText;
  engine::Ref<engine::ui::Text> resolutionText;
  engine::Ref<engine::ui::Text> testGroupText;
  engine::Ref<engine::ui::Text> statusText;
  engine::Ref<engine::ui::Toggle> fpsToggle;
  engine::Ref<engine::ui::Toggle> lvMoveToggle;
  engine::Ref<engine::ui::Button> mediationDebuggerButton;
  engine::Ref<engine::ui::Button> creativeDebuggerButton;
  engine::Ref<engine::ui::Button> resetSaveDataButton;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> inAppReviewButton;

  template <class V>
  void Reflect(V& v) {
    v("visibleRoot", visibleRoot);
    v("versionsText", versionsText);
    v("resolutionText", resolutionText);
    v("testGroupText", testGroupText);
    v("statusText", statusText);
    v("fpsToggle", fpsToggle);
    v("lvMoveToggle", lvMoveToggle);
    v("mediationDebuggerButton", mediationDebuggerButton);
    v("creativeDebuggerButton", creativeDebuggerButton);
    v("resetSaveDataButton", resetSaveDataButton);
    v("closeButton", closeButton);
    v("inAppReviewButton", inAppReviewButton);
  }

  void ManualStart(HyperCasual::SystemService* service);
  void Show();
  void Hide();
  bool Visible() const;
  void UpdateAbTestText();
  void UpdateResolutionText();
  void SetStatus(const std::string& text);

  void OnClickMediationDebugger();
  void OnClickCreativeDebugger();
  void OnClickResetSaveData();
  void OnClickInAppReview();
  void OnClickClose();
  void OnToggleFpsView(bool on);
  void OnToggleLvMove(bool on);

  void Update() override;

 protected:
  virtual void OnManualStart() {}
  virtual void OnShow() {}
  HyperCasual::SystemService* systemService = nullptr;
};

}  // namespace Dovra
