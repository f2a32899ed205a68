/*
 * Turns a sprite or a plain colour into quads in local space, with the pivot at the origin.
 * PopulateMesh starts from the element's rect and the sprite's UV range, may shrink the rect to
 * the sprite's aspect, and then emits one quad, leaves up to nine to AddSliced, or emits nothing
 * for an empty fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

const Bitmap* Image::mainTexture() const {
  return sprite && sprite->texture() ? sprite->texture().get() : Bitmap::White().get();
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* r = rectTransform();
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect().width);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect().height);
}

void Image::PopulateMesh(MeshBuilder& mesh, float) {
  Rect r = rectTransform()->rect();
  Color c = Multiply(color, tint());
  Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0.0f);
  Vector2 uv1 = sprite ? sprite->uvMax() : Vector2(1.0f);
  if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    float spriteAspect = sprite->rect().width / sprite->rect().height;
    Vector2 pv = rectTransform()->pivot();
    // The slack is split by the pivot, so the pivot stays at the same fraction of the smaller
    // rect. A square sprite in a 200 by 100 rect with pivot 0.5 becomes 100 wide, and x moves from
    // -100 to -50.
    if (r.width / r.height > spriteAspect) {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * pv.x;
      r.width = w;
    } else {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) * pv.y;
      r.height = h;
    }
  }
  switch (type) {
    case Type::Sliced:
      if (sprite && sprite->border() != Vector4(0.0f)) {
        AddSliced(mesh, r, c);
        return;
      }
      break;
    case Type::Filled: {
      float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0) return;
      int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
      float* pos = axis == 0 ? &r.x : &r.y;
      float* len = axis == 0 ? &r.width : &r.height;
      // Rect and UVs lose the same share, so the picture is cut, not squashed. At width 200 and
      // amount 0.25 the cut is 150: origin 0 keeps the first 50 units, another origin the last 50.
      float cut = *len * (1 - amount), uvCut = (uv1[axis] - uv0[axis]) * (1 - amount);
      if (fillOrigin == 0) {
        uv1[axis] -= uvCut;
      } else {
        *pos += cut;
        uv0[axis] += uvCut;
      }
      *len -= cut;
      break;
    }
    case Type::Simple:
      break;
  }
  mesh.AddQuad(r, uv0, uv1, c);
}

void Image::AddSliced(MeshBuilder& mesh, const Rect& r, const Color& c) const {
  // Border in pixels (left, bottom, right, top) and in layout units; squeezed when the rect is
  // smaller than both borders together.
  Vector4 bPx = sprite->border();
  Vector4 b = bPx * pixelsPerUnitMultiplier;
  // Borders of 30 and 30 in a width of 40 give sx = 2/3, so each shrinks to 20 and no centre
  // column is left. The UVs below keep the full border, which squeezes the corners instead of
  // cropping them.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  float xs[4] = {r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
  const Rect& pr = sprite->rect();
  float tw = static_cast<float>(sprite->texture()->Width()), th = static_cast<float>(sprite->texture()->Height());
  float us[4] = {pr.xMin() / tw, (pr.xMin() + bPx.x) / tw, (pr.xMax() - bPx.z) / tw, pr.xMax() / tw};
  float vs[4] = {pr.yMin() / th, (pr.yMin() + bPx.y) / th, (pr.yMax() - bPx.w) / th, pr.yMax() / th};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      mesh.AddQuad(Rect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}), {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
}

}  // namespace engine::ui
