/*
 * Fills the bar along an eased curve and pays each check point as the fill crosses it. ManualStart
 * builds the marks and resets the fill, Play sets the target and starts the clock, and
 * ManualUpdate compares the fill of this frame with that of the last one to find the points to
 * pay. ManualStart therefore comes before Play.
 */
#include "ui/views/LevelProgressGauge.h"

#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/ExtensionUtilities.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/LevelProgressGaugeCheckPoint.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/ViewParts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
float WidthOf(const engine::Ref<engine::ui::RectTransform>& rt) { return rt ? rt->rect().width : 0; }
}  // namespace

float LevelProgressGauge::Ease(float t) { return 1 - std::pow(1 - t, 1.5f); }

void LevelProgressGauge::ManualStart(const std::vector<CheckPoint>& points) {
  playStart = false;
  targetProgress = 0;
  elapsedTime = 0;
  prevProgress = -FLT_MAX;
  gameObject()->SetActive(false);
  if (gaugeFill) gaugeFill->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, 0);
  // Done before the return below, so old marks go away even when no new ones can be made.
  ClearCheckPoints();
  if (!checkPointTemplate || !checkPointRoot) return;
  for (const CheckPoint& info : points) {
    engine::GameObject* go = checkPointTemplate->Instantiate(*scene(), checkPointRoot->transform());
    auto* mark = go ? go->GetComponent<LevelProgressGaugeCheckPoint>() : nullptr;
    // An instance without the mark component is not listed, so its check point does not pay;
    // ClearCheckPoints still removes the object as a child of checkPointRoot.
    if (!mark) continue;
    mark->Set(info.Amount, info.ShowLine);
    checkPoints.push_back({info, mark});
    // Kept on the bar: a point below 0 is paid at the start, so it is shown there.
    const float at = std::clamp(info.Progress, 0.0f, 1.0f);
    engine::ui::EnsureRectTransform(go)->SetAnchoredPosition(engine::Vector2(WidthOf(gauge) * at, 0));
  }
}

void LevelProgressGauge::ClearCheckPoints() {
  for (auto& pair : checkPoints)
    if (pair.Instance) scene()->Destroy(pair.Instance->gameObject());
  checkPoints.clear();
  if (checkPointRoot) ExtensionUtilities::DestroyAllChildren(checkPointRoot->transform());
}

void LevelProgressGauge::Play(float progress, float playDelay) {
  delay = playDelay;
  targetProgress = progress;
  playStart = true;
  elapsedTime = 0;
  gameObject()->SetActive(true);
}

void LevelProgressGauge::ManualUpdate(float deltaTime) {
  if (!playStart) return;
  elapsedTime += deltaTime;
  if (elapsedTime < delay) return;
  // A duration of 0 would divide by zero, so it counts as finished.
  const float t = duration > 0 ? std::clamp((elapsedTime - delay) / duration, 0.0f, 1.0f) : 1.0f;
  // With a target of 0.5, a quarter of the duration gives an ease of about 0.35 and a fill of
  // about 0.175. At t = 1 the ease is exactly 1, so a point lying right on the target is reached.
  const float p = targetProgress * Ease(t);
  if (gaugeFill)
    gaugeFill->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                         std::clamp(p, 0.0f, 1.0f) * WidthOf(gauge));
  // The range is open below and closed above: a point equal to p is paid now and not again next
  // frame, when prevProgress equals it. One long frame can pay several points.
  for (const auto& pair : checkPoints)
    if (prevProgress < pair.Info.Progress && pair.Info.Progress <= p) PayOut(pair);
  prevProgress = p;
}

void LevelProgressGauge::PayOut(const CheckPointMapper& pair) {
  const int32_t amount = pair.Info.Amount;
  // The first target that is set wins, so one check point is not paid through two of them.
  if (coinGetUiAnimation) {
    // If the mark no longer exists, the coins start from the gauge itself.
    const engine::Vector3 at = views::WorldPosition(pair.Instance ? static_cast<engine::Component*>(pair.Instance.Get()) : this);
    coinGetUiAnimation->Play(amount, 1, at, 0, coinTemplate);
  } else if (ownerSimple) {
    ownerSimple->PlayCoinCounterIncrement(amount, 0, 0.4f);
  } else if (ownerSimple2) {
    ownerSimple2->PlayCoinCounterIncrement(amount, 0, 0.4f);
  }
}
