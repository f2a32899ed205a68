/*
 * Turns the object tree under a canvas into an ordered list of graphics and then into draw lists.
 * UpdateLayout sizes the root, rebuilds the layout and has Collect flatten the tree into entries_,
 * each with its clip, opacity and raycast state. BuildDrawList runs that pass again and converts
 * each graphic's mesh to world space. BuildAllDrawLists does so for every active root canvas, from
 * the lowest sorting order up.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

// Walks from the object to the root. A disabled group has no say, one that is not interactable
// refuses at once, and one that ignores its parents ends the walk with a yes.
bool GroupsAllowInteraction(const GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// Sized at once, so that rects below it can be asked for before the first layout pass.
void Canvas::Awake() { SizeRoot(); }

void Canvas::SizeRoot() {
  RectTransform* rt = EnsureRectTransform(gameObject());
  Vector2 screen = ScreenSize();
  auto* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScale(screen) : 1.0f;
  // The screen size is divided by this factor below, so zero or a negative scale falls back to 1.
  if (scaleFactor_ <= 0) scaleFactor_ = 1;
  // A canvas nested under another enabled one gets its scale factor but keeps its own rect and
  // transform; only the root is fitted to the screen.
  if (RootCanvasOf(gameObject()) != this) return;
  rt->SetAnchors(Vector2(0.0f), Vector2(0.0f));
  rt->SetPivot(Vector2(0.0f));
  rt->SetAnchoredPosition(Vector2(0.0f));
  // The size is in canvas units: a screen 1920 pixels wide at scale 2 gives a root 960 wide, which
  // the local scale brings back to 1920.
  rt->SetSizeDelta(screen / scaleFactor_);
  // Its units become pixels through its own transform: a root canvas sits at the scene's root
  // or under objects that do not move or scale it.
  // Only real changes are written: a write moves every transform below (their world values are
  // worked out again) and this runs at every layout.
  if (transform()->LocalPosition() != Vector3(0.0f)) transform()->SetLocalPosition(Vector3(0.0f));
  if (transform()->LocalRotation() != Quaternion(1, 0, 0, 0)) transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
  Vector3 s(scaleFactor_, scaleFactor_, 1);
  if (transform()->LocalScale() != s) transform()->SetLocalScale(s);
}
void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() { std::erase(Registry(), this); }

Vector2 Canvas::ScreenSize() const {
  if (screenSizeOverride) return *screenSizeOverride;
  ScreenInfo s = Application::Screen();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// The walk does not stop at the first hit, so the outermost enabled canvas wins. The result is
// null when there is none.
Canvas* Canvas::RootCanvasOf(const GameObject* go) {
  Canvas* root = nullptr;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->IsActiveAndEnabled() && RootCanvasOf(c->gameObject()) == c) out.push_back(c);
  // A stable sort keeps canvases of equal order in the order they were enabled, so the one enabled
  // later draws on top.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// Lets queries between draws reuse this frame's layout. A change made after that layout shows up
// only at the next UpdateLayout.
void Canvas::EnsureLayoutThisFrame() {
  if (layoutFrame_ != Time::FrameCount()) UpdateLayout();
}

void Canvas::UpdateLayout() {
  // Marked before the work starts, so a call to EnsureLayoutThisFrame from within the rebuild
  // returns instead of recursing.
  layoutFrame_ = Time::FrameCount();
  SizeRoot();
  RectTransform* rt = EnsureRectTransform(gameObject());
  LayoutRebuilder::Rebuild(rt);
  entries_.clear();
  Collect(transform(), nullptr, false, Rect{}, 1.0f, true);
}

// Visits parents before children and siblings in order, so later entries draw over earlier ones.
// Clip, alpha and blocks are passed by value, which keeps one branch's groups and masks from
// affecting its siblings.
void Canvas::Collect(Transform* t, const Rect* parentRect, bool clipped, Rect clip, float alpha, bool blocks) {
  GameObject* go = t->gameObject();
  if (!go->ActiveInHierarchy()) return;
  RectTransform* rt = RectTransform::Of(go);
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  // Marks where this object's own entries begin; they are added with placeholder state and filled
  // in once its group and mask are known.
  size_t firstGraphic = entries_.size();
  if (rt) {
    const UiParts& parts = rt->Parts();
    for (Graphic* g : parts.graphics)
      if (g->enabled()) entries_.push_back({g, false, {}, 0, true});
    if (parts.group && parts.group->enabled()) group = parts.group;
    if (parts.mask && parts.mask->enabled()) mask = parts.mask;
  } else {
    for (Graphic* g : go->GetComponents<Graphic>())
      if (g->enabled()) entries_.push_back({g, false, {}, 0, true});
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
      if (g->enabled()) group = g;
  }
  // Must come before the mask's world rect is read and before the children are visited, as both
  // build on this object's placement.
  if (rt) rt->SyncTransformInParent(parentRect);
  if (group) {
    // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner group
    // ignores its parents.
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
  }
  if (mask) {
    Rect r = EnsureRectTransform(go)->WorldRect();
    // Nested masks narrow the clip to their overlap. The mask's own graphics are clipped too,
    // since their entries are filled in afterwards.
    clip = clipped ? Rect::Intersect(clip, r) : r;
    clipped = true;
  }
  for (size_t i = firstGraphic; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Depth is the index in draw order, so a higher value lies on top, as RaycastComesFirst
    // expects.
    e.graphic->depth_ = static_cast<int>(i);
    e.clipped = clipped;
    e.clipRect = clip;
    e.alpha = alpha;
    e.blocksRaycasts = blocks;
  }
  Rect own = rt ? rt->rect() : Rect{};
  for (Transform* child : t->Children()) Collect(child, rt ? &own : nullptr, clipped, clip, alpha, blocks);
}

void Canvas::BuildDrawList(DrawListBuilder& builder) {
  UpdateLayout();
  std::vector<UiVertex> world;
  for (const Entry& e : entries_) {
    mesh_.Clear();
    e.graphic->PopulateMesh(mesh_, scaleFactor_);
    if (mesh_.vertices.empty()) continue;
    const Matrix4x4& m = e.graphic->transform()->LocalToWorldMatrix();
    world.resize(mesh_.vertices.size());
    for (size_t i = 0; i < world.size(); ++i) {
      const UiVertex& v = mesh_.vertices[i];
      // The root's scale is part of this matrix, so the vertices come out in screen pixels.
      Vector4 p = m * Vector4(v.position, 0, 1);
      world[i] = {{p.x, p.y}, v.uv, {v.color.r, v.color.g, v.color.b, v.color.a * e.alpha}};
    }
    builder.Add(e.graphic->mainTexture(), e.graphic->materialForRendering(), e.clipped, e.clipRect, world,
                mesh_.indices);
  }
}

void Canvas::BuildAllDrawLists(DrawList& out) {
  out.Clear();
  DrawListBuilder builder;
  bool first = true;
  for (Canvas* c : ActiveCanvases()) {
    Vector2 screen = c->ScreenSize();
    // The first canvas supplies the screen size; the later ones reuse the size held in the output.
    if (first) builder.Begin(static_cast<int>(screen.x), static_cast<int>(screen.y));
    first = false;
    c->BuildDrawList(builder);
    // Each canvas draws wholly over the ones before it: no batching across canvases.
    builder.Finish(out);
    builder.Begin(out.screenWidth, out.screenHeight);
  }
  // With no active canvas the list stays empty but still carries the real screen size.
  if (first) {
    ScreenInfo s = Application::Screen();
    out.screenWidth = s.width;
    out.screenHeight = s.height;
  }
}

}  // namespace engine::ui
