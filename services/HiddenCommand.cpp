/*
 * Keeps the latest taps in `word`, which starts as blanks, and compares it with the password at
 * each new press. Prepare makes `word` as long as the password, and dropping one character for
 * each digit added keeps it so.
 */
#include "services/HiddenCommand.h"

#include "engine/platform/Application.h"

#include <cmath>

namespace Dovra {

void HiddenCommand::SetPassword(std::string value) {
  password = std::move(value);
  Prepare();
}

void HiddenCommand::Prepare() {
  if (password.empty()) password = std::string(9, ' ');
  word = std::string(password.size(), ' ');
  down = false;
}

char HiddenCommand::CellOf(engine::Vector2 p, int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  // Floor, unlike a cast, takes a point just outside the left edge to -1, so it is refused and not
  // counted in column 0. On a 1080 x 1920 screen the point (800, 100) gives column 2, row 0: '3'.
  const double column = std::floor(static_cast<double>(p.x) * 3 / w);
  const double row = std::floor(static_cast<double>(p.y) * 3 / h);
  if (column < 0 || column > 2 || row < 0 || row > 2) return 0;
  return static_cast<char>('1' + static_cast<int>(column) + 3 * static_cast<int>(row));
}

void HiddenCommand::Raycast(engine::ui::PointerEventData& eventData, std::vector<engine::ui::RaycastResult>&) {
  const bool pressed = eventData.eligibleForClick;
  if (!down && pressed) {
    const engine::ScreenInfo screen = engine::Application::Screen();
    if (char digit = CellOf(eventData.position, screen.width, screen.height); digit != 0 && !word.empty()) {
      word = word.substr(1) + digit;
      if (word == password && onMatch_) onMatch_();
    }
  }
  down = pressed;
}

}  // namespace Dovra
