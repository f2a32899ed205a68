/*
 * Keeps the current scale in the label's transform instead of a field, so ManualUpdate needs a
 * label and carries on from whatever SetScale last wrote there.
 */
#include "ui/views/LevelFailText.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

void LevelFailText::SetScale(float s) {
  const engine::Vector3 scale(s);
  if (label) label->transform()->SetLocalScale(scale);
  if (backdrop) backdrop->SetLocalScale(scale);
}

void LevelFailText::ManualStart(const std::string& text) {
  isShowing = false;
  SetScale(0);
  if (label) label->SetText(text);
}

void LevelFailText::ManualUpdate(float deltaTime) {
  if (!isShowing || !label) return;
  float s = label->transform()->LocalScale().x;
  // At a speed of 9, 0.1 s closes about 59 % of the remaining gap, whether taken as one step or
  // several.
  s += (1 - s) * (1 - std::exp(-scaleSpeed * deltaTime));
  SetScale(std::clamp(s, 0.0f, 1.0f));
}
