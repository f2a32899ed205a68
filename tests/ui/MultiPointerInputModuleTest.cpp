/*
 * Plays fingers and a mouse against the demo screen and checks where the input module sends them.
 * A test sets the input state through `input`, runs Frame() so that the module processes it, and
 * then reads the click counters in `demo`, the receiver's `downs` and `ups`, or the pointer table
 * that the fixture's driver updates. Input set between two frames is seen as happening at once, so
 * a press and its release need a frame each. Later tests take the same route for drags, loss of
 * focus and an event system switched off in mid-click; the last one checks only how children are
 * destroyed and uses no input.
 */
#include "engine/ui/ExecuteEvents.h"
#include "UiInputFixture.h"
#include "ui/DownDetectableUIButton.h"
#include "ui/ExtensionUtilities.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/ScrollRectDraggingDetector.h"

namespace jetflight {
namespace {

using engine::Vector2;
using engine::ui::PointerEventData;

// Records the click counts of the clicks it gets.
class ClickRecorder : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  std::vector<int> counts;
  void OnPointerClick(PointerEventData& e) override { counts.push_back(e.clickCount); }
};

class MultiPointerInputModuleTest : public testing::UiInputFixture {
 protected:
  Vector2 ButtonAt(int i) { return CenterOf(demo.buttons[static_cast<size_t>(i)]); }
  // Both points have to stay clear of the demo's buttons, because a press that a button takes does
  // not reach the receiver and would be missing from `downs`.
  static constexpr Vector2 kPlayLeft{200, 1100};
  static constexpr Vector2 kPlayRight{880, 1100};
};

TEST_F(MultiPointerInputModuleTest, TwoFingersPressedInOneFrameReachTheReceiverAsTwoPointers) {
  input.TouchDown(0, kPlayLeft);
  input.TouchDown(1, kPlayRight);
  Frame();
  EXPECT_EQ(downs, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(pointers.GetPointer(0).Down());
  EXPECT_TRUE(pointers.GetPointer(1).Down());
  EXPECT_EQ(pointers.GetPointer(1).ScreenPosition(), kPlayRight);
  // One lifts; the other stays pressed.
  input.TouchUp(0);
  Frame();
  EXPECT_EQ(ups, (std::vector<int32_t>{0}));
  EXPECT_FALSE(pointers.GetPointer(0).Down());
  EXPECT_TRUE(pointers.GetPointer(1).Down());
}

TEST_F(MultiPointerInputModuleTest, FullScreenHandlerReportsEveryPointerEvenOverButtons) {
  // Two fingers at far corners and one on a button: an area that stopped short of the screen edges
  // would lose one of the first two.
  input.TouchDown(3, {0, 0});
  input.TouchDown(4, {1079, 1919});
  input.TouchDown(5, ButtonAt(0));
  Frame();
  // The handler notes a pointer when it is raycast, not when it is pressed, so it knows finger 5
  // although the button in front of it takes the press.
  ASSERT_EQ(handler->GetPointers().size(), 3u);
  EXPECT_NE(handler->GetPointer(5), nullptr);
  // The button took the press of finger 5; the receiver got the other two.
  EXPECT_EQ(downs, (std::vector<int32_t>{3, 4}));
}

// Press and release with a finger or the mouse: where it ends decides the click.
TEST_F(MultiPointerInputModuleTest, ClicksNeedPressAndReleaseOnTheSameButtonWithoutADrag) {
  struct Case {
    const char* name;
    bool touch;
    int moveTo;  // -1: stay; 1: to the other button; 2: drag 300 px inside the list
    int clicks;
  } cases[] = {
      {"tap", true, -1, 1},       {"click", false, -1, 1},
      {"finger slides off", true, 1, 0}, {"mouse slides off", false, 1, 0},
      {"finger drags the list", true, 2, 0}, {"mouse drags the list", false, 2, 0},
  };
  for (const auto& c : cases) {
    demo.clicks = {};
    demo.listClicks = 0;
    // The list drag starts on a button inside the list, so a click would be counted in listClicks
    // if the drag did not cancel it.
    Vector2 start = c.moveTo == 2 ? CenterOf(demo.list->content->transform()->GetChild(2)->gameObject()->GetComponent<engine::ui::Button>())
                                  : ButtonAt(0);
    Vector2 end = c.moveTo == 1 ? ButtonAt(1) : c.moveTo == 2 ? start + Vector2(0, 300) : start;
    auto move = [&](Vector2 p) { c.touch ? input.TouchMove(7, p) : input.MouseMove(p); };
    if (c.touch) input.TouchDown(7, start);
    else {
      input.MouseMove(start);
      input.MouseDown(0);
    }
    Frame();
    for (int step = 1; step <= 3; ++step) {
      // The way is covered in thirds, so the 300 px drag passes through 100, 200 and 300 px in
      // separate frames. When the pointer stays, start equals end and the three moves change
      // nothing.
      move(start + (end - start) * (step / 3.0f));
      Frame();
    }
    if (c.touch) input.TouchUp(7);
    else input.MouseUp(0);
    Frame(2);
    // Summed over both buttons and the list, so that a click delivered to the wrong target fails
    // the case too.
    int total = demo.clicks[0] + demo.clicks[1] + demo.listClicks;
    EXPECT_EQ(total, c.clicks) << c.name;
    EXPECT_FALSE(demo.buttons[0]->IsPressed()) << c.name << ": pointer-up reached the pressed button";
    RunFrames(30);  // let the list settle
  }
}

TEST_F(MultiPointerInputModuleTest, ClickCountsRepeatsWithinAThirdOfASecond) {
  // The recorder sits on the button's own object and so receives the click events meant for that
  // button, with their counts.
  auto* recorder = demo.buttons[2]->gameObject()->AddComponent<ClickRecorder>();
  struct Case {
    bool touch;
    int framesBetween;  // 0.02 s each
    std::vector<int> counts;
  } cases[] = {
      {false, 5, {1, 2}},
      {false, 20, {1, 1}},
      {true, 5, {1, 2}},
      {true, 20, {1, 1}},
  };
  for (const auto& c : cases) {
    recorder->counts.clear();
    Frame(30);  // far from the previous case
    for (int tap = 0; tap < 2; ++tap) {
      if (c.touch) input.TouchDown(9, ButtonAt(2));
      else {
        input.MouseMove(ButtonAt(2));
        input.MouseDown(0);
      }
      Frame();
      if (c.touch) input.TouchUp(9);
      else input.MouseUp(0);
      Frame();
      // The pause adds to the frames of the second press and release: 5 frames put the two
      // releases 7 frames or 0.14 s apart, 20 frames put them 22 frames or 0.44 s apart, on either
      // side of a third of a second.
      if (tap == 0) Frame(c.framesBetween);
    }
    EXPECT_EQ(recorder->counts, c.counts) << (c.touch ? "touch " : "mouse ") << c.framesBetween;
  }
}

TEST_F(MultiPointerInputModuleTest, ATouchOnScreenStopsTheMousePass) {
  input.TouchDown(0, kPlayLeft);
  Frame();
  input.MouseMove(ButtonAt(1));
  input.MouseDown(0);
  Frame();
  input.MouseUp(0);
  Frame();
  // Press and release both came while finger 0 was held, and neither may be kept for later.
  EXPECT_EQ(demo.clicks[1], 0);
  // The lift gets a frame of its own, so that the mouse press after it comes with no touch left.
  // The mouse still rests on button 1 from the move above.
  input.TouchUp(0);
  Frame();
  input.MouseDown(0);
  Frame();
  input.MouseUp(0);
  Frame();
  EXPECT_EQ(demo.clicks[1], 1);
}

TEST_F(MultiPointerInputModuleTest, IndirectTouchesAreSkipped) {
  // A direct touch at this spot clicks button 0, as the tap case shows, so the missing click comes
  // from the touch type alone.
  input.TouchDown(0, ButtonAt(0), engine::ui::TouchType::Indirect);
  Frame();
  input.TouchUp(0);
  Frame();
  EXPECT_EQ(demo.clicks[0], 0);
  EXPECT_TRUE(handler->GetPointers().empty());
}

TEST_F(MultiPointerInputModuleTest, DraggingDetectorFollowsThePrimaryPointerOnly) {
  auto* detector = demo.list->gameObject()->AddComponent<ScrollRectDraggingDetector>();
  detector->target = demo.list;
  Vector2 p = CenterOf(demo.list);
  struct Case {
    const char* name;
    int button;  // mouse button, or -1 for a finger
    bool expectDragging;
  } cases[] = {{"finger", -1, true}, {"left mouse", 0, true}, {"right mouse", 1, false}};
  for (const auto& c : cases) {
    if (c.button < 0) input.TouchDown(2, p);
    else {
      input.MouseMove(p);
      input.MouseDown(c.button);
    }
    Frame();
    for (int i = 1; i <= 3; ++i) {
      // The pointer goes 60, 120 and 180 px from the start, one step a frame.
      Vector2 q = p + Vector2(0, 60.0f * i);
      c.button < 0 ? input.TouchMove(2, q) : input.MouseMove(q);
      Frame();
    }
    EXPECT_EQ(detector->Dragging(), c.expectDragging) << c.name;
    if (c.button < 0) input.TouchUp(2);
    else input.MouseUp(c.button);
    Frame();
    EXPECT_FALSE(detector->Dragging()) << c.name;
    // Puts the mouse back on the starting point and gives the list time to come to rest, so that
    // the next case does not begin on a moving list.
    input.MouseMove(p);
    Frame(30);
  }
  // Disabling forgets a drag in progress.
  input.TouchDown(2, p);
  Frame();
  input.TouchMove(2, p + Vector2(0, 200));
  Frame();
  ASSERT_TRUE(detector->Dragging());
  // Finger 2 is still down and no frame runs before the check, so the flag has to be cleared by
  // the disabling itself.
  detector->SetEnabled(false);
  EXPECT_FALSE(detector->Dragging());
}

TEST_F(MultiPointerInputModuleTest, LosingFocusEndsARunningDragAndSendsNothing) {
  Vector2 p = CenterOf(demo.list);
  input.MouseMove(p);
  input.MouseDown(0);
  Frame();
  input.MouseMove(p + Vector2(0, 200));
  Frame();
  ASSERT_TRUE(demo.list->dragging());
  // The mouse button is still held, so it is the loss of focus and not a release that ends the
  // drag.
  engine::Application::SetFocus(false);
  Frame();
  EXPECT_FALSE(demo.list->dragging());
  // Presses while unfocused go nowhere.
  input.MouseMove(ButtonAt(0));
  input.MouseDown(0);
  Frame();
  input.MouseUp(0);
  Frame();
  EXPECT_EQ(demo.clicks[0], 0);
}

TEST_F(MultiPointerInputModuleTest, DownButtonsReportThePressAndInvisibleAreasAreHitButNotDrawn) {
  engine::GameObject* go = scene.CreateObject("HitArea", demo.canvas->transform());
  auto* rt = engine::ui::EnsureRectTransform(go);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({200, 200});
  rt->SetAnchoredPosition({0, -100});
  auto* area = go->AddComponent<NonDrawingGraphic>();
  auto* button = go->AddComponent<DownDetectableUIButton>();
  int downsSeen = 0, clicks = 0;
  button->onDown().AddListener([&] { ++downsSeen; });
  button->onClick.AddListener([&] { ++clicks; });
  Vector2 at = CenterOf(area);
  input.TouchDown(0, at);
  Frame();
  // The press is reported at once, while the click has to wait for the release.
  EXPECT_EQ(downsSeen, 1);
  EXPECT_EQ(clicks, 0);
  input.TouchUp(0);
  Frame();
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  input.TouchDown(0, at);
  Frame();
  EXPECT_EQ(downsSeen, 1);
  engine::ui::MeshBuilder mesh;
  // The mesh starts with a quad in it, so an empty result proves that PopulateMesh clears what it
  // is given and does not merely add nothing.
  mesh.AddQuad({0, 0, 1, 1}, {0, 0}, {1, 1}, {});
  area->PopulateMesh(mesh, 1);
  EXPECT_TRUE(mesh.vertices.empty());
}

TEST_F(MultiPointerInputModuleTest, AClickThatSwitchesTheEventSystemOffIsSafe) {
  // The listener runs while the module is still handling the release, so the module must cope with
  // being switched off in the middle of its own work. It stays attached for both passes, which is
  // why each pass switches the system on again.
  demo.buttons[0]->onClick.AddListener([this] { system->gameObject()->SetActive(false); });
  for (bool touch : {true, false}) {
    system->gameObject()->SetActive(true);
    // Two frames, because the event system takes its module in one frame and processes from the
    // next.
    Frame(2);
    if (touch) input.TouchDown(0, ButtonAt(0));
    else {
      input.MouseMove(ButtonAt(0));
      input.MouseDown(0);
    }
    Frame();
    if (touch) input.TouchUp(0);
    else input.MouseUp(0);
    Frame();
    EXPECT_FALSE(system->gameObject()->ActiveSelf()) << (touch ? "touch" : "mouse");
    // No pointer entry may outlive the switch-off; otherwise the next pass could start with an old
    // press on button 0.
    EXPECT_TRUE(module->PointerData().empty());
  }
}

// Notes the order in which objects go.
class DestroyProbe : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  // `journal` has to be set before the object goes, and the vector must outlive it; here the
  // objects go in EndOfFrame(), while the test's local vector still exists.
  void OnDestroy() override { journal->push_back(name()); }
};

TEST_F(MultiPointerInputModuleTest, DestroyAllChildrenTakesEffectAtTheEndOfTheFrameLastFirst) {
  engine::GameObject* parent = scene.CreateObject("Parent");
  std::vector<std::string> journal;
  for (const char* n : {"a", "b", "c"}) scene.CreateObject(n, parent->transform())->AddComponent<DestroyProbe>()->journal = &journal;
  ExtensionUtilities::DestroyAllChildren(parent->transform());
  // The call only marks the children: until the frame ends they still count, so code that runs in
  // the same frame must not take ChildCount() for the number that will remain.
  EXPECT_EQ(parent->transform()->ChildCount(), 3);
  scene.EndOfFrame();
  EXPECT_EQ(parent->transform()->ChildCount(), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));
  // A null parent has to be accepted; the check is that the call returns.
  ExtensionUtilities::DestroyAllChildren(nullptr);
}

}  // namespace
}  // namespace jetflight
