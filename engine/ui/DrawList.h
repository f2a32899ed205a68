#pragma once
// What a canvas hands to the drawing layer: screen-space vertices and indices, split into batches
// that share a texture, a material and a clip rectangle, in drawing order. Batches are formed
// across elements: an element joins the latest batch of its kind unless something of another kind
// drawn after that batch overlaps it, so a view of many images and texts on one atlas and one
// font draws in a handful of batches while keeping the visible stacking order.
//
// Bitmap and material pointers in a draw list are valid until the UI changes (the same frame).

#include "engine/ui/Rect.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/UiMaterial.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

struct UiVertex {
  Vector2 position;  // the element's local space while building, screen pixels in a draw list
  Vector2 uv;
  Color color;
};

// The vertices of one graphic in its own rect space.
class MeshBuilder {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color);
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

struct DrawVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

struct DrawBatch {
  const Bitmap* texture = nullptr;
  const UiMaterial* material = nullptr;
  bool clipped = false;
  Rect clipRect;  // screen pixels, y from the bottom
  uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawBatch> batches;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// The drawing layer's side: draws a finished list (the GL renderer implements it).
class DrawListTarget {
 public:
  virtual ~DrawListTarget() = default;
  virtual void Draw(const DrawList& list) = 0;
};

// Collects element meshes (already in screen space) and forms the batches.
class DrawListBuilder {
 public:
  void Begin(int screenWidth, int screenHeight);
  void Add(const Bitmap* texture, const UiMaterial* material, bool clipped, const Rect& clipRect,
           const std::vector<UiVertex>& screenVertices, const std::vector<uint32_t>& indices);
  void Finish(DrawList& out);

 private:
  struct Pending {
    DrawBatch key;
    std::vector<Rect> rects;  // of its elements, for the overlap test
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
  };
  std::vector<Pending> pending_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::ui
