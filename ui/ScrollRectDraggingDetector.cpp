/*
 * Raises the drag flag for a left-button drag only while the target is active, and lowers it at
 * any left-button end.
 */
#include "ui/ScrollRectDraggingDetector.h"

using engine::ui::PointerEventData;

void ScrollRectDraggingDetector::OnBeginDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left && target && target->IsActiveAndEnabled()) dragging_ = true;
}

void ScrollRectDraggingDetector::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}
