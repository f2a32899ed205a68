/*
 * Collects each active canvas and its object tree into one JSON document. For each canvas the
 * layout is brought up to date first, then the draw entries are tested and the results gathered
 * per object, and last the tree is walked, each object looking up its result. Rects are divided by
 * the canvas scale on output.
 */
#include "engine/ui/UiDump.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace engine::ui {
namespace {

using Json = nlohmann::ordered_json;

bool Drawn(const Canvas::Entry& e, float scale) {
  Graphic* g = e.graphic;
  if (e.alpha * g->color.a <= 0) return false;
  // The mesh is built into a throwaway builder, just to learn whether the graphic yields any
  // vertices.
  MeshBuilder mesh;
  g->PopulateMesh(mesh, scale);
  if (mesh.vertices.empty()) return false;
  const Rect r = g->rectTransform()->WorldRect();
  // The limit of half a unit applies before the division by the canvas scale.
  if (r.width <= 0.5f || r.height <= 0.5f) return false;
  if (e.clipped) {
    const Rect visible = Rect::Intersect(e.clipRect, r);
    if (visible.width <= 0 || visible.height <= 0) return false;
  }
  return true;
}

void DumpTree(const Transform* t, const std::string& parentPath, float scale,
              const std::unordered_map<const GameObject*, bool>& drawn, Json& out) {
  const GameObject* go = t->gameObject();
  // Returning here leaves out the whole subtree, not just this object.
  if (!go->ActiveInHierarchy()) return;
  const std::string path = parentPath.empty() ? go->Name() : parentPath + "/" + go->Name();
  Json o;
  o["path"] = path;
  auto it = drawn.find(go);
  // An object without a draw entry, such as a plain container, counts as not drawn.
  o["drawn"] = it != drawn.end() && it->second;
  if (RectTransform* rt = RectTransform::Of(go)) {
    const Rect r = rt->WorldRect();
    o["rect"] = {{"x", r.x / scale}, {"y", r.y / scale}, {"w", r.width / scale}, {"h", r.height / scale}};
  }
  if (const Text* text = go->GetComponent<Text>()) o["text"] = text->text;
  out.push_back(std::move(o));
  for (const Transform* child : t->Children()) DumpTree(child, path, scale, drawn, out);
}

}  // namespace

std::string DumpInterfaceJson() {
  Json root;
  root["canvases"] = Json::array();
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    canvas->UpdateLayout();
    const float scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    std::unordered_map<const GameObject*, bool> drawn;
    // An object may have several entries: a new map value starts as false, and one drawn entry is
    // enough to make it true.
    for (const Canvas::Entry& e : canvas->Entries()) drawn[e.graphic->gameObject()] |= Drawn(e, scale);
    Json c;
    c["path"] = canvas->gameObject()->Name();
    const Vector2 size = canvas->ScreenSize() / scale;
    c["width"] = size.x;
    c["height"] = size.y;
    c["objects"] = Json::array();
    DumpTree(canvas->transform(), "", scale, drawn, c["objects"]);
    root["canvases"].push_back(std::move(c));
  }
  return root.dump(1) + "\n";
}

}  // namespace engine::ui
