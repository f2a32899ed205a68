/*
 * Shows a retry button while the player is grounded and shortly after, and holds its click until
 * ResetClicked. Before ManualStart, and in variants where Used is false, the update returns at
 * once.
 */
#include "ui/views/RetryButtton.h"

#include "player/Player.h"
#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

bool RetryButtton::Used() const { return main && main->GetAbTests().PressStartVersion() <= 0; }

void RetryButtton::ManualStart(IUiMain* m) {
  main = m;
  if (!Used()) {
    views::SetActive(viewRoot, false);
    return;
  }
  views::ReplaceClickListener(button, [this] { clicked = true; });
  ResetClicked();
}

void RetryButtton::ResetClicked() {
  clicked = false;
  countdown = 0;
}

void RetryButtton::ManualUpdate(float deltaTime, const Player* player) {
  if (!Used()) return;
  if (player && player->IsGrounding()) {
    // The grounded frame already spends its own time: at 0.25 s per frame it leaves 0.75, enough
    // for three visible frames in flight.
    countdown = kVisibleAfterTakeOff - deltaTime;
    views::SetActive(viewRoot, true);
  } else if (countdown > 0) {
    countdown -= deltaTime;
    views::SetActive(viewRoot, true);
  } else {
    views::SetActive(viewRoot, false);
  }
}
