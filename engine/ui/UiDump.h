#pragma once
// The interface as it stands, as JSON, for tools and tests that check a screen without pixels:
// for every active root canvas its size in canvas units, and every active object under it with
// its path (object names from the canvas down, joined by "/"), whether anything of it is drawn
// this frame, its rectangle in canvas units (x, y of the lower-left corner from the canvas's
// lower-left, width, height) and, for a text, the string shown.
//
// "Drawn" means one of its graphics puts visible geometry on screen: enabled, with some alpha
// after the canvas groups above it, a non-empty mesh, a rect that is not squashed to nothing by
// scale, and not clipped away entirely by a mask.
//
//   {"canvases": [{"path": "Canvas", "width": 1080, "height": 1920, "objects": [
//     {"path": "Canvas/Coins/Count", "drawn": true, "rect": {"x": 60, "y": 1700, "w": 200, "h": 90},
//      "text": "12"}, ...]}]}

#include <string>

namespace engine::ui {

std::string DumpInterfaceJson();

}  // namespace engine::ui
