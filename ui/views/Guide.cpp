/*
 * Decides once, in ManualStart, whether the guide appears, and from then on ManualUpdate only runs
 * a countdown and hides the root. ManualStart has to come first: without its pointer the update
 * returns at once.
 */
#include "ui/views/Guide.h"

#include "input/PointerState.h"
#include "player/Player.h"
#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

void Guide::ManualStart(IUiMain* m) {
  main = m;
  const AbTests& ab = main->GetAbTests();
  const bool shown = ab.ControlVersion() > 0 && ab.PressStartVersion() <= 0;
  views::SetActive(viewRoot, shown);
  views::SetActive(tapMarkL, shown);
  views::SetActive(tapMarkR, shown);
  if (animator) animator->SetEnabled(shown);
  countdown = seconds;
}

void Guide::ManualUpdate(float deltaTime, const Player* player, const Dovra::PointerState& pointerState) {
  if (!main) return;
  if (countdown > 0) {
    if (main->GetAbTests().ControlVersion() > 0) {
      // Normalised by the shorter side: on a portrait screen x runs from 0 to 1 across it.
      bool left = false, right = false;
      for (const Dovra::IPointer* p : pointerState.GetPointers()) {
        if (!p->Down()) continue;
        (p->NormalizedScreenPosition().x < 0.5f ? left : right) = true;
      }
      if (left && right) countdown -= deltaTime;
    } else if (player && !player->IsGrounding()) {
      // With a null player this branch is not entered, so the countdown stands still.
      countdown -= deltaTime;
    }
  }
  // Outside the countdown block, so the root is hidden in the very frame the time runs out, and on
  // the first update when `seconds` is 0.
  if (countdown <= 0) views::SetActive(viewRoot, false);
}
