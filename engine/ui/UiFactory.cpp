/*
 * Assembles ready-made UI objects out of scene objects and components. The functions build on each
 * other: CreateElement makes and places the rect, CreateImage and CreateText add a graphic to it,
 * and the button and scroll view combine these into small trees. Each returns the component a
 * caller is most likely to go on configuring, from which the game object can be reached.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui::factory {

Canvas* CreateCanvas(Scene& scene, const std::string& name, Vector2 reference, float match) {
  GameObject* go = scene.CreateObject(name);
  EnsureRectTransform(go);
  auto* canvas = go->AddComponent<Canvas>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->referenceResolution = reference;
  scaler->matchWidthOrHeight = match;
  go->AddComponent<GraphicRaycaster>();
  return canvas;
}

RectTransform* CreateElement(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                             Vector2 size) {
  GameObject* go = scene.CreateObject(name, parent);
  RectTransform* r = EnsureRectTransform(go);
  // With anchor and pivot at the same point, the position is the offset between matching points of
  // parent and element: anchor {1, 1} with position {-20, -20} puts the upper right corner 20
  // units in from the parent's.
  r->SetAnchors(anchor, anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

Image* CreateImage(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color) {
  auto* img = CreateElement(scene, name, parent, anchor, position, size)->gameObject()->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* CreateText(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                 Vector2 size, const std::string& text, int fontSize, TextAnchor alignment) {
  auto* t = CreateElement(scene, name, parent, anchor, position, size)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  // Texts take no pointer hits, so a press on a button's label reaches the button's image behind
  // it.
  t->raycastTarget = false;
  return t;
}

Button* CreateButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size, const std::string& label, Color color) {
  Image* img = CreateImage(scene, name, parent, anchor, position, size, color);
  auto* button = img->gameObject()->AddComponent<Button>();
  button->targetGraphic = img;
  // The label's font size is 40% of the button's height, cut to a whole number: a height of 90
  // gives 36.
  Text* text = CreateText(scene, "Label", img->transform(), {0.5f, 0.5f}, {0, 0}, size, label,
                          static_cast<int>(size.y * 0.4f));
  text->rectTransform()->Stretch();
  return button;
}

ScrollRect* CreateVerticalScrollView(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                                     Vector2 position, Vector2 size, float spacing) {
  Image* background = CreateImage(scene, name, parent, anchor, position, size, {0, 0, 0, 0.25f});
  auto* scroll = background->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* viewport = CreateElement(scene, "Viewport", background->transform(), {0, 0}, {0, 0}, {0, 0});
  viewport->Stretch();
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = CreateElement(scene, "Content", viewport->transform(), {0, 1}, {0, 0}, {0, 0});
  // Replaces the single anchor point set by CreateElement: the content now spans the viewport's
  // width and hangs from its top edge. With the pivot at the top as well, added rows make it grow
  // downwards.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = spacing;
  layout->padding = {16, 16, 16, 16};
  layout->childForceExpandHeight = false;
  // Rows keep the heights they were made with and stretch across the list.
  layout->childControlHeight = false;
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  // The height follows from the rows: three of 100 with the default spacing of 16 need 16 + 300 +
  // 32 + 16 = 364.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->viewport = viewport;
  scroll->content = content;
  return scroll;
}

}  // namespace engine::ui::factory
