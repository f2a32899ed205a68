/*
 * Holds the current input source as a plain pointer that is never deleted here.
 */
#include "engine/ui/PointerInputSource.h"

namespace engine::ui {

namespace {
PointerInputSource* current = nullptr;
}

PointerInputSource* PointerInputSource::Current() { return current; }
void PointerInputSource::SetCurrent(PointerInputSource* source) { current = source; }

}  // namespace engine::ui
