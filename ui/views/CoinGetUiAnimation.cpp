/*
 * Play turns one payment into hidden coin objects whose delays, leg durations and waypoints are
 * all fixed at creation. ManualUpdate then has to run every frame: it advances each coin's own
 * clock, derives the position from that clock and credits the owner on landing. Both work on the
 * same coin list, which Clear empties together with the objects.
 */
#include "ui/views/CoinGetUiAnimation.h"

#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/ExtensionUtilities.h"
#include "ui/views/MainUIView.h"
#include "ui/views/ViewParts.h"

#include <cmath>

engine::Vector2 CoinGetUiAnimation::Ease(const engine::Vector2& p1, const engine::Vector2& p2, float t) {
  // Fast start, soft landing: t = 0 gives p1, t = 1 gives p2, and t = 0.5 has already covered 1 -
  // 0.5^5, about 97% of the way.
  return p1 + (p2 - p1) * (1 - std::pow(1 - t, 5.0f));
}

void CoinGetUiAnimation::Clear() {
  for (auto& c : coins)
    if (c.Coin) scene()->Destroy(c.Coin->gameObject());
  coins.clear();
  ExtensionUtilities::DestroyAllChildren(transform());
}

engine::Vector2 CoinGetUiAnimation::ToLocal(const engine::Vector3& world) const {
  engine::Vector2 local(0.0f);
  if (auto* rt = engine::ui::EnsureRectTransform(gameObject())) rt->WorldToLocal(engine::Vector2(world.x, world.y), local);
  return local;
}

void CoinGetUiAnimation::Play(int32_t count, int32_t additive, const engine::Vector3& startWorldPos, float delay,
                              const std::shared_ptr<engine::Template>& coinTemplate) {
  const engine::Vector2 iconPoint =
      counterCoinIcon ? ToLocal(views::WorldPosition(counterCoinIcon.Get())) : engine::Vector2(0.0f);
  const engine::Vector2 startPoint = ToLocal(startWorldPos);
  const std::shared_ptr<engine::Template>& shape = coinTemplate ? coinTemplate : animationCoinTemplate;
  if (!shape) return;
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* go = shape->Instantiate(*scene(), transform());
    if (!go) return;
    engine::ui::RectTransform* rt = engine::ui::EnsureRectTransform(go);
    rt->SetAnchoredPosition(startPoint);
    go->SetActive(false);
    const engine::Vector2 coinPoint = ToLocal(views::WorldPosition(rt));
    CoinInfo info;
    info.Coin = rt;
    info.Additive = additive;
    info.InitialTime = delay + engine::Random::Range(0.0f, 0.25f);
    info.InitialPos = rt->anchoredPosition();
    info.Time1 = engine::Random::Range(0.5f, 1.0f);
    info.TargetPos1 = info.InitialPos + engine::Random::InsideUnitCircle() * popRadius;
    info.Time2 = engine::Random::Range(0.5f, 0.75f);
    // Only the difference of the two local points is used, because an anchored position may have
    // another origin than the local one. A coin anchored at x = 100 with local x = 40 and an icon
    // at local x = 300 gets 100 + 260 = 360.
    info.TargetPos2 = info.InitialPos + (iconPoint - coinPoint);
    coins.push_back(info);
  }
}

void CoinGetUiAnimation::ManualUpdate(float deltaTime, MainUIView* owner) {
  for (auto& c : coins) {
    c.ElapsedTime += deltaTime;
    if (!c.Coin) continue;
    engine::GameObject* go = c.Coin->gameObject();
    // With a delay of 0.1 and legs of 0.5 and 0.5 the coin lands once its clock passes 1.1; at
    // 0.85, s is 0.75 and the second leg is half over.
    if (c.ElapsedTime > c.InitialTime + c.Time1 + c.Time2) {
      if (!c.Arrived) {
        c.Arrived = true;
        go->SetActive(false);
        if (owner) owner->IncrementCoinCounter(c.Additive);
      }
    } else if (c.ElapsedTime > c.InitialTime) {
      const float s = c.ElapsedTime - c.InitialTime;
      c.Coin->SetAnchoredPosition(s > c.Time1 ? Ease(c.TargetPos1, c.TargetPos2, (s - c.Time1) / c.Time2)
                                              : Ease(c.InitialPos, c.TargetPos1, s / c.Time1));
      if (!go->ActiveSelf()) go->SetActive(true);
    }
  }
}

int32_t CoinGetUiAnimation::CoinsInFlight() const {
  int32_t n = 0;
  for (const auto& c : coins)
    if (!c.Arrived) ++n;
  return n;
}
