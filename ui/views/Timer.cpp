/*
 * Keeps a running time in seconds and draws it as seven digit images over seven shadow images.
 * ManualStart zeroes the time, ManualUpdate adds to it, and DigitsOf splits it into digits that
 * index numberSprites.
 */
#include "ui/views/Timer.h"

#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

#include <algorithm>
#include <cmath>

void Timer::ManualStart(IUiMain* main) {
  const AbTests& ab = main->GetAbTests();
  views::SetActive(viewRoot, ab.TimerUIVersion() > 0 && ab.PressStartVersion() <= 0);
  time = 0;
}

void Timer::SetVisibility(bool isVisible) {
  views::SetActive(numRoot, isVisible);
  views::SetActive(shadowRoot, isVisible);
}

Timer::Digits Timer::DigitsOf(float seconds) {
  // The negated test also turns NaN into 0, since comparisons with NaN are false.
  if (!(seconds >= 0)) seconds = 0;
  if (seconds >= (kMaxMinutes + 1) * 60.0f) return {9, 9, 5, 9, 9, 9, 9};
  const int m = static_cast<int>(std::clamp(seconds / 60.0f, 0.0f, static_cast<float>(kMaxMinutes)));
  const int s = static_cast<int>(std::fmod(seconds, 60.0f));
  // Fractions are cut, not rounded: 75.25 gives m 1, s 15, ms 250, so the digits are 0 1 1 5 2 5
  // 0.
  const int ms = static_cast<int>((seconds - std::trunc(seconds)) * 1000.0f);
  return {m / 10, m % 10, s / 10, s % 10, ms / 100, (ms % 100) / 10, ms % 10};
}

void Timer::ManualUpdate(float deltaTime, bool isCount) {
  if (isCount) time += deltaTime;
  // Counting comes first, so time passes while the digits are hidden.
  if (!views::ActiveInHierarchy(viewRoot) || !views::ActiveInHierarchy(numRoot) || !views::ActiveInHierarchy(shadowRoot))
    return;
  const Digits d = DigitsOf(time);
  auto show = [&](std::initializer_list<engine::Ref<engine::ui::Image>*> images) {
    size_t i = 0;
    for (auto* image : images) {
      const int digit = d[i++];
      if (*image && digit < static_cast<int>(numberSprites.size())) (*image)->sprite = numberSprites[digit];
    }
  };
  show({&min10, &min1, &sec10, &sec1, &msec100, &msec10, &msec1});
  show({&shadowMin10, &shadowMin1, &shadowSec10, &shadowSec1, &shadowMsec100, &shadowMsec10, &shadowMsec1});
}
