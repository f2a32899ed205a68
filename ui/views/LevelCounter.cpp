/*
 * Rebuilds the row of digit images and its black copy from scratch on every Set call. DigitsOf
 * splits the number, and AddDigit makes one image per digit under the given parent.
 */
#include "ui/views/LevelCounter.h"

#include "engine/ui/Image.h"
#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

#include <algorithm>

std::vector<int> LevelCounter::DigitsOf(int32_t value) {
  std::vector<int> digits;
  value = std::max(value, 0);
  // The body runs at least once, so 0 gives one digit. 120 yields 0, 2, 1, which the reversal
  // turns into 1, 2, 0.
  do {
    digits.push_back(value % 10);
    value /= 10;
  } while (value > 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

void LevelCounter::Set(IUiMain* main, int32_t levelIndex) {
  const AbTests& ab = main->GetAbTests();
  const bool visible = ab.LevelCounterUIVersion() > 0 && ab.PressStartVersion() <= 0 && levelIndex > 0;
  views::SetActive(viewRoot, visible);
  // Cleared before the visibility check, so a hidden counter keeps no digits of an earlier level.
  views::ClearChildren(numRoot.Get());
  views::ClearChildren(shadowRoot.Get());
  if (!visible) return;
  for (int digit : DigitsOf(levelIndex)) {
    AddDigit(numRoot.Get(), digit, engine::Color(1, 1, 1, 1));
    AddDigit(shadowRoot.Get(), digit, engine::Color(0, 0, 0, 1));
  }
}

void LevelCounter::AddDigit(engine::Transform* parent, int digit, const engine::Color& color) {
  if (!parent || !numTemplate) return;
  engine::GameObject* go = numTemplate->Instantiate(*scene(), parent);
  auto* image = go ? go->GetComponent<engine::ui::Image>() : nullptr;
  if (!image) return;
  // A digit without an entry in numberSprites keeps the template's own sprite.
  if (digit < static_cast<int>(numberSprites.size())) image->sprite = numberSprites[static_cast<size_t>(digit)];
  image->color = color;
}
