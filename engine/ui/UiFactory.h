#pragma once
// Building UI from code (tools, tests, the demo screen); game views come from templates.

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine::ui::factory {

// A screen-space canvas scaled to the reference resolution, with a graphic raycaster.
Canvas* CreateCanvas(Scene& scene, const std::string& name, Vector2 referenceResolution = {1080, 1920},
                     float matchWidthOrHeight = 0);
// An element under `parent`, anchored at `anchor` (both anchors) with its pivot there too.
RectTransform* CreateElement(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                             Vector2 size);
Image* CreateImage(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color = {1, 1, 1, 1});
Text* CreateText(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                 Vector2 size, const std::string& text, int fontSize = 48, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button: an image with a centred label as its child.
Button* CreateButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size, const std::string& label, Color color = {0.2f, 0.5f, 0.9f, 1});
// A vertical scroll view: viewport with a mask, content with a vertical layout that grows with
// its children (rows keep their own heights and are stretched across). Children go under the
// returned view's content.
ScrollRect* CreateVerticalScrollView(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                                     Vector2 position, Vector2 size, float spacing = 16);

}  // namespace engine::ui::factory
