/*
 * Fills in one mark, skipping the text or the line when it is not wired.
 */
#include "ui/views/LevelProgressGaugeCheckPoint.h"

#include "engine/scene/GameObject.h"

#include <fmt/format.h>

void LevelProgressGaugeCheckPoint::Set(int32_t amount, bool showLine) {
  if (text) text->SetText(fmt::format("+{0}", amount));
  if (line) line->gameObject()->SetActive(showLine);
}
