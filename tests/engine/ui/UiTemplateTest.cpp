/*
 * Builds a complete UI view from JSON and checks that the fields, enum numbers and object
 * references arrive in the live components. The template is parsed first, which is where bad data
 * is reported, and then instantiated into the fixture's scene. Expected rectangles rely on the
 * fixture's 1080x1920 screen matching the reference resolution in the JSON, which makes one canvas
 * unit one pixel.
 */
#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// A view as the game stores it: canvas, a button with its label, a scroll view, by template.
constexpr const char* kView = R"({
  "name": "Canvas",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "fields": { "sortingOrder": 2 } },
    { "type": "CanvasScaler", "fields": { "referenceResolution": { "x": 1080, "y": 1920 }, "matchWidthOrHeight": 0 } },
    { "type": "GraphicRaycaster" }
  ],
  "children": [
    {
      "name": "Retry",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": { "x": 1, "y": 1 }, "anchorMax": { "x": 1, "y": 1 },
          "pivot": { "x": 1, "y": 1 }, "anchoredPosition": { "x": -40, "y": -40 }, "sizeDelta": { "x": 200, "y": 100 } } },
        { "type": "Image", "fields": { "color": { "r": 1, "g": 0.5, "b": 0, "a": 1 }, "material": "UI/Grayscale" } },
        { "type": "Button", "fields": { "interactable": true, "targetGraphic": { "ref": "Retry" } } }
      ],
      "children": [
        { "name": "Label", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": { "x": 0, "y": 0 }, "anchorMax": { "x": 1, "y": 1 },
            "sizeDelta": { "x": 0, "y": 0 } } },
          { "type": "Text", "fields": { "text": "重试", "fontSize": 40, "alignment": 4, "raycastTarget": false } }
        ] }
      ]
    },
    {
      "name": "List",
      "components": [
        { "type": "RectTransform", "fields": { "sizeDelta": { "x": 600, "y": 800 } } },
        { "type": "RectMask2D" },
        { "type": "ScrollRect", "fields": { "content": { "ref": "List/Content" }, "horizontal": false, "movementType": 2 } }
      ],
      "children": [
        { "name": "Content", "components": [
          { "type": "RectTransform" },
          { "type": "VerticalLayoutGroup", "fields": { "spacing": 8, "childControlHeight": false } },
          { "type": "ContentSizeFitter", "fields": { "verticalFit": 2 } }
        ] }
      ]
    }
  ]
})";

class UiTemplateTest : public testing::UiFixture {
 protected:
  // The component types named in the JSON must be registered before a test parses it.
  void SetUp() override { RegisterUiTypes(ComponentRegistry::Instance()); }
};

TEST_F(UiTemplateTest, TemplatesBuildUiViews) {
  std::string error;
  auto view = Template::Parse(kView, "UIViews/Test", error);
  ASSERT_NE(view, nullptr) << error;
  GameObject* root = view->Instantiate(scene);
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 2);
  // No frame runs in this test, so layout is brought up to date by hand before rectangles are
  // read.
  canvas->UpdateLayout();
  auto* retry = root->transform()->Find("Retry")->gameObject()->GetComponent<Button>();
  ASSERT_NE(retry, nullptr);
  // The reference in the JSON names an object, "Retry"; it has to resolve to the graphic component
  // on that object.
  EXPECT_EQ(retry->TargetGraphic(), retry->GetComponent<Image>());
  // Anchor and pivot are both the top right corner, so the offset of -40 puts the right edge at
  // 1040 and the top at 1880. Taking off the size gives a lower left corner of (840, 1780).
  EXPECT_EQ(EnsureRectTransform(retry->gameObject())->WorldRect(), (Rect{1080 - 40 - 200, 1920 - 40 - 100, 200, 100}));
  EXPECT_EQ(retry->GetComponent<Image>()->materialForRendering()->name(), "UI/Grayscale");
  auto* label = root->transform()->Find("Retry/Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->text, "重试");
  // The JSON stores enums as numbers: alignment 4 must arrive as MiddleCenter, and movementType 2
  // below as Clamped.
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  auto* list = root->transform()->Find("List")->gameObject()->GetComponent<ScrollRect>();
  EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
  // The scroll view refers to a child that appears later in the JSON, by a path that starts below
  // the root, so references have to be resolved against the whole tree.
  EXPECT_EQ(list->content.Get(), EnsureRectTransform(root->transform()->Find("List/Content")->gameObject()));
}

TEST_F(UiTemplateTest, ABadFieldNamesTheObjectAndComponent) {
  std::string bad = kView;
  // 14 is the length of the text being replaced, and must change with it. If kView no longer
  // contains that text, find returns npos and replace throws, so the test cannot pass on an
  // unchanged view.
  bad.replace(bad.find("\"fontSize\": 40"), 14, "\"fontSize\": \"big\"");
  std::string error;
  EXPECT_EQ(Template::Parse(bad, "UIViews/Bad", error), nullptr);
  // The error must give the object's path below the root as well as the component type, because a
  // view can hold many components of the same type.
  EXPECT_NE(error.find("Retry/Label"), std::string::npos) << error;
  EXPECT_NE(error.find("Text"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::ui
