/*
 * Runs the result animation from a single clock, elapsedTime, which Play resets and ManualUpdate
 * advances. Play also fixes which stars are earned and the final coin number; the update then
 * derives the panel scale, star alpha and shown count from the clock alone, so a long frame skips
 * ahead without losing a step. ManualStart hides the panel and stops updates until the next Play.
 */
#include "ui/views/LevelEvalStars.h"

#include "engine/scene/GameObject.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// Quadratic ease-out from 0 to 1.
float Grow(float x) {
  // The clamp keeps the result at 1 once the time is over; without it the curve would fall again
  // for x above 1.
  const float u = 1 - std::clamp(x, 0.0f, 1.0f);
  return 1 - u * u;
}

void ShowStar(const engine::Ref<engine::ui::Image>& star, bool shown, float alpha) {
  if (!star) return;
  star->gameObject()->SetActive(shown);
  star->color = engine::Color(1, 1, 1, alpha);
}

}  // namespace

float LevelEvalStars::Ease(float t, float p) { return 1 - std::pow(1 - t, p); }

void LevelEvalStars::ManualStart() {
  gameObject()->SetActive(false);
  start = false;
}

void LevelEvalStars::Play(float progress, int32_t count) {
  start = true;
  playedCoinAnime = false;
  // The thresholds are inclusive and build on each other: a progress of 0.7 earns the first two
  // stars.
  enable1 = progress >= 0.3f;
  enable2 = progress >= 0.6f;
  enable3 = progress >= 1.0f;
  elapsedTime = 0;
  coinCount = count;
  curCoinCount = 0;
  gameObject()->SetActive(true);
  // Flattened to zero height, so nothing of the panel is seen until DISP_DELAY has passed.
  if (root) root->transform()->SetLocalScale(engine::Vector3(1, 0, 1));
  // The coin line is sized for the final number so that it does not grow while counting.
  if (coinLabel) {
    coinLabel->SetText(fmt::format("+{0}", coinCount));
    if (coinRoot) {
      auto* label = engine::ui::EnsureRectTransform(coinLabel->gameObject());
      coinRoot->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                          label->anchoredPosition().x + coinLabel->preferredWidth());
    }
    coinLabel->SetText("+0");
  }
  for (auto* star : {&star1On, &star2On, &star3On}) ShowStar(*star, false, 0);
}

void LevelEvalStars::ManualUpdate(float deltaTime) {
  if (!start) return;
  elapsedTime += deltaTime;
  if (root && elapsedTime > DISP_DELAY)
    root->transform()->SetLocalScale(engine::Vector3(1, Grow((elapsedTime - DISP_DELAY) / DISP_TIME), 1));

  const bool earned[3] = {enable1, enable2, enable3};
  const engine::Ref<engine::ui::Image>* stars[3] = {&star1On, &star2On, &star3On};
  for (int k = 0; k < 3; ++k) {
    // k + 2 matches StarDelay's numbering, so the stars begin at about 0.6, 0.7 and 0.8 s.
    const float begin = StarDelay(k + 2);
    if (earned[k] && elapsedTime > begin) ShowStar(*stars[k], true, Grow((elapsedTime - begin) / STAR_TIME));
  }

  // Counting lasts as long as the earned stars take to begin. With two stars and 50 coins it runs
  // from 0.6 to 0.8 s and shows about 25 at 0.7 s. With no star the time is 0 and the full number
  // appears at once.
  const float countTime = static_cast<float>(StarsEarned()) * STAR_DELAY;
  const float countStart = StarDelay(2);
  if (elapsedTime > countStart) {
    const float r = countTime > 0 ? std::clamp((elapsedTime - countStart) / countTime, 0.0f, 1.0f) : 1.0f;
    curCoinCount = static_cast<int32_t>(r * static_cast<float>(coinCount));
    views::SetText(coinLabel, fmt::format("+{0}", curCoinCount));
  }
  // The flag lets the coins fly once per Play. It is set even when the animation or the icon is
  // missing, so the test is not repeated every frame.
  if (!playedCoinAnime && elapsedTime > countStart + countTime) {
    if (coinGetUiAnimation && coinIcon)
      coinGetUiAnimation->Play(coinCount, 1, views::WorldPosition(coinIcon.Get()), 0.25f, nullptr);
    playedCoinAnime = true;
  }
}
