/*
 * Connects the menu's widgets to the system service and writes what the service reports into the
 * text fields. ManualStart has to run first: it stores the service pointer, installs the handlers
 * and leaves the menu hidden. After that a click or toggle passes through its handler to the
 * service, while Show and Update refresh the texts. An unset widget is skipped, and without a
 * service the texts show zeros or blanks.
 */
#include "services/DebugMenuBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderPipelineAsset.h"
#include "services/SystemService.h"

#include <fmt/format.h>

namespace Dovra {
namespace {

// Earlier listeners are removed first, so wiring the same button again still gives one call per
// click.
void Wire(const engine::Ref<engine::ui::Button>& button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(handler));
}

// The toggle is put to off without notifying, so the wiring itself sends no call to the service.
void Wire(const engine::Ref<engine::ui::Toggle>& toggle, std::function<void(bool)> handler) {
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(false);
  toggle->onValueChanged.RemoveAllListeners();
  toggle->onValueChanged.AddListener(std::move(handler));
}

void Write(const engine::Ref<engine::ui::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

}  // namespace

void DebugMenuBase::ManualStart(HyperCasual::SystemService* service) {
  systemService = service;
  Wire(fpsToggle, [this](bool on) { OnToggleFpsView(on); });
  Wire(lvMoveToggle, [this](bool on) { OnToggleLvMove(on); });
  Wire(mediationDebuggerButton, [this] { OnClickMediationDebugger(); });
  Wire(creativeDebuggerButton, [this] { OnClickCreativeDebugger(); });
  Wire(resetSaveDataButton, [this] { OnClickResetSaveData(); });
  Wire(closeButton, [this] { OnClickClose(); });
  Wire(inAppReviewButton, [this] { OnClickInAppReview(); });
  // The hook runs with the service set and the base handlers in place, so a derived menu may use
  // the one and replace the others. A status text it sets, or a Show it calls, is undone by the
  // lines that follow.
  OnManualStart();
  UpdateAbTestText();
  SetStatus("");
  Hide();
}

void DebugMenuBase::Show() {
  if (auto* root = visibleRoot.Get()) root->SetActive(true);
  const int32_t build = systemService ? systemService->BuildVersion() : 0;
  Write(versionsText, fmt::format("app: {}\nbuild: {}\n{}: {}", engine::Application::Version(), build,
                                  engine::Application::EngineName(), engine::Application::EngineVersion()));
  UpdateResolutionText();
  // The status line otherwise keeps its last text across Hide and Show. OnShow comes after this,
  // so a derived menu can still write its own text over it.
  if (systemService && systemService->SavesRefused()) SetStatus(kSavesRefusedText);
  OnShow();
}

void DebugMenuBase::Hide() {
  if (auto* root = visibleRoot.Get()) root->SetActive(false);
}

// Without a root this is false, so Update leaves the resolution text alone.
bool DebugMenuBase::Visible() const { return visibleRoot && visibleRoot->ActiveSelf(); }

void DebugMenuBase::UpdateAbTestText() {
  std::string text;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    std::string_view value;
    // A slot without a value still gets its line, such as "3: ", so the others keep their places.
    if (systemService) value = systemService->GetAbTestValueList().GetTestGroupRawValue(slot).value_or("");
    text += fmt::format("{}: {}\n", slot, value);
  }
  Write(testGroupText, std::move(text));
}

void DebugMenuBase::UpdateResolutionText() {
  // The size the 3D image is rendered at, which the quality control sets (the screen's when unset).
  const engine::ScreenInfo screen = engine::Application::Screen();
  const int w = engine::QualitySettings::RenderWidth() > 0 ? engine::QualitySettings::RenderWidth() : screen.width;
  const int h = engine::QualitySettings::RenderHeight() > 0 ? engine::QualitySettings::RenderHeight() : screen.height;
  // The dpi is printed with four significant digits: 326.46 reads as 326.5.
  Write(resolutionText, fmt::format("{} x {} {:.4g}dpi", w, h, systemService ? systemService->ScreenDpi() : 0.0f));
}

void DebugMenuBase::SetStatus(const std::string& text) { Write(statusText, text); }

void DebugMenuBase::OnClickMediationDebugger() {
  if (systemService) systemService->ShowMediationDebugger();
  engine::Log::Info("Show MediationDebugger");
}

void DebugMenuBase::OnClickCreativeDebugger() {
  if (systemService) systemService->ShowCreativeDebugger();
  engine::Log::Info("Show CreativeDebugger");
}

void DebugMenuBase::OnClickResetSaveData() {
  if (!systemService) return;
  systemService->ResetSaveData();
  UpdateAbTestText();
  if (systemService->SavesRefused()) SetStatus("Save data reset. Restart the game: nothing is saved until then.");
}

void DebugMenuBase::OnClickInAppReview() {
  if (systemService) systemService->RequestInAppReviewForDebug();
  SetStatus("Store review requested");
}

void DebugMenuBase::OnClickClose() { Hide(); }

void DebugMenuBase::OnToggleFpsView(bool on) {
  if (systemService) systemService->SetEnableFpsView(on);
}

void DebugMenuBase::OnToggleLvMove(bool on) {
  if (systemService) systemService->SetEnableLevelMoveDebug(on);
}

void DebugMenuBase::Update() {
  // At 60 frames a second this refreshes about once a second (64 / 60 = 1.07 s).
  if (Visible() && engine::Time::FrameCount() % 64 == 0) UpdateResolutionText();
}

}  // namespace Dovra
