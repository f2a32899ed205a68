// The view root: loading a view by its class name, a missing or wrong template, closing views.
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

namespace {

class NoSuchView : public UIViewBase {
 public:
  static constexpr const char* kClassName = "NoSuchView";
};
// A class whose name names another view's template.
class WrongView : public UIViewBase {
 public:
  static constexpr const char* kClassName = "MainUIView";
};

class UIViewRootTest : public viewtest::ViewFixture {};

TEST_F(UIViewRootTest, LoadsByClassNameUnderTheRoot) {
  auto* view = root->LoadUIView<MainUIView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->transform()->Parent(), root->transform());
  // The template's own layout is kept: the view covers the canvas.
  canvas->UpdateLayout();
  EXPECT_EQ(engine::ui::EnsureRectTransform(view->gameObject())->WorldRect(),
            engine::ui::EnsureRectTransform(canvas->gameObject())->WorldRect());
}

TEST_F(UIViewRootTest, AMissingOrWrongTemplateIsLoggedAndGivesNone) {
  EXPECT_EQ(root->LoadUIView<NoSuchView>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "View not found: NoSuchView"));
  EXPECT_EQ(root->LoadUIView<WrongView>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "has no MainUIView"));
  RunFrames(1);
  EXPECT_EQ(root->transform()->ChildCount(), 0u) << "the copy without its view is not left behind";
}

TEST_F(UIViewRootTest, CloseAllViewsDestroysEveryViewActiveOrNot) {
  root->LoadUIView<MainUIView>();
  auto* hidden = root->LoadUIView<SimpleMainUIView>();
  hidden->gameObject()->SetActive(false);
  scene.CreateObject("NotAView", root->transform());
  root->CloseAllViews();
  EXPECT_EQ(root->transform()->ChildCount(), 3u) << "destroyed at the end of the frame";
  RunFrames(1);
  ASSERT_EQ(root->transform()->ChildCount(), 1u);
  EXPECT_EQ(root->transform()->Children()[0]->gameObject()->Name(), "NotAView");
}

}  // namespace
