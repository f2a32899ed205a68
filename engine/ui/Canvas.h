#pragma once
// The root of a screen-space UI: its rect covers the screen in layout units (screen pixels divided
// by the scale of its CanvasScaler), and its transform scales those units to pixels, so world
// positions of everything below it are screen pixels with y from the bottom, the same space as
// pointer positions. Canvases draw over the 3D scene in sortingOrder, lowest first; a canvas
// below another canvas is part of the outer one.
//
// UpdateLayout() sizes the root, runs the layout groups and size fitters of the whole tree and
// writes every rect into its transform; BuildDrawList() does that and then collects the meshes
// of the active graphics in hierarchy order. The event system and the renderer call them each
// frame, so nothing has to be marked for re-layout.

#include "engine/scene/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <vector>

namespace engine::ui {

class Canvas final : public Component {
 public:
  std::string TypeName() const override { return "Canvas"; }

  int sortingOrder = 0;
  // Lays the canvas out for this screen size instead of the application's (tools, tests).
  std::optional<Vector2> screenSizeOverride;

  Vector2 ScreenSize() const;
  // Pixels per layout unit, as of the latest layout pass.
  float ScaleFactor() const { return scaleFactor_; }

  void UpdateLayout();
  // UpdateLayout unless it already ran in this frame (raycasts of many pointers share one).
  void EnsureLayoutThisFrame();
  void BuildDrawList(DrawListBuilder& builder);

  struct Entry {
    Graphic* graphic;
    bool clipped;
    Rect clipRect;  // screen pixels
    float alpha;
    bool blocksRaycasts;
  };
  // The active graphics in drawing order, as of the latest layout pass.
  const std::vector<Entry>& Entries() const { return entries_; }

  // The outermost canvas at or above the object, or null.
  static Canvas* RootCanvasOf(const GameObject* go);
  // Active root canvases in drawing order.
  static std::vector<Canvas*> ActiveCanvases();
  // All active canvases into one list (cleared first).
  static void BuildAllDrawLists(DrawList& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("sortingOrder", sortingOrder);
  }

 private:
  void SizeRoot();
  void Collect(Transform* t, const Rect* parentRect, bool clipped, Rect clip, float alpha, bool blocks);
  std::vector<Entry> entries_;
  float scaleFactor_ = 1;
  int64_t layoutFrame_ = -1;
  MeshBuilder mesh_;
};

}  // namespace engine::ui
