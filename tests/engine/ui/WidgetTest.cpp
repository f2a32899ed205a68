/*
 * Drives buttons, toggles, raycasts, scroll views and animations on one canvas. Most tests build
 * widgets with the factory, then call the pointer handlers or step functions directly, so a result
 * does not depend on the event system's own frame handling. Frames are run only where a state
 * change has to reach the graphics or an animation has to advance. Many positions use (540, 960),
 * the centre of the fixture's screen, where centred widgets lie.
 */
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

namespace Exec = ExecuteEvents;

class WidgetTest : public testing::UiFixture {
 protected:
  WidgetTest() {
    canvas = factory::CreateCanvas(scene, "Canvas");
    system = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
  // The event carries only a position and a button; a test that needs more, such as a press
  // position, sets it itself.
  PointerEventData Pointer(Vector2 at, PointerEventData::InputButton b = PointerEventData::InputButton::Left) {
    PointerEventData e(system);
    e.position = at;
    e.button = b;
    return e;
  }
  // Returns the hits of all raycasters in the order the event system ranks them, with the topmost
  // first.
  std::vector<RaycastResult> Hits(Vector2 at) {
    canvas->UpdateLayout();  // the test changes the tree within one frame
    PointerEventData e = Pointer(at);
    std::vector<RaycastResult> out;
    system->RaycastAll(e, out);
    return out;
  }
  Canvas* canvas;
  EventSystem* system;
};

TEST_F(WidgetTest, ClickListenersCanBeReplacedAndOnlyInteractableButtonsClick) {
  Button* button = factory::CreateButton(scene, "B", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100}, "B");
  int first = 0, second = 0;
  button->onClick.AddListener([&] { ++first; });
  // One event serves both clicks. The first listener must stay at one call after its removal,
  // which shows that the second click reached only the new listener.
  PointerEventData e = Pointer({540, 960});
  button->OnPointerClick(e);
  button->onClick.RemoveAllListeners();
  uint64_t id = button->onClick.AddListener([&] { ++second; });
  button->OnPointerClick(e);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  struct Case {
    const char* name;
    bool interactable, groupInteractable;
    PointerEventData::InputButton button;
    int clicks;
  } cases[] = {
      {"plain", true, true, PointerEventData::InputButton::Left, 1},
      {"not interactable", false, true, PointerEventData::InputButton::Left, 0},
      {"group switched off", true, false, PointerEventData::InputButton::Left, 0},
      {"right button", true, true, PointerEventData::InputButton::Right, 0},
  };
  // The group sits on the canvas object, so switching it off must reach the button through its
  // ancestors.
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  for (const auto& c : cases) {
    // The counter restarts for each case, so the expected number is for that one click.
    second = 0;
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    PointerEventData p = Pointer({540, 960}, c.button);
    button->OnPointerClick(p);
    EXPECT_EQ(second, c.clicks) << c.name;
  }
  // The count of zero also proves that RemoveAllListeners above left nothing behind.
  EXPECT_TRUE(button->onClick.RemoveListener(id));
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST_F(WidgetTest, PressedAndDisabledStatesTintTheTargetGraphic) {
  Button* button = factory::CreateButton(scene, "B", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100}, "B");
  // With no fade the tint jumps to its target, so one frame is enough to see the final colour.
  button->colors.fadeDuration = 0;
  RunFrames(1);
  Graphic* g = button->TargetGraphic();
  PointerEventData e = Pointer({540, 960});
  button->OnPointerEnter(e);
  button->OnPointerDown(e);
  RunFrames(1);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(g->tint(), button->colors.pressedColor);
  // The pointer has not been released or moved away, so this also checks that the disabled colour
  // wins over the pressed one.
  button->interactable = false;
  RunFrames(1);
  EXPECT_EQ(g->tint(), button->colors.disabledColor);
}

TEST_F(WidgetTest, ToggleSetWithoutNotifyTellsNoOne) {
  Image* box = factory::CreateImage(scene, "T", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* check = factory::CreateImage(scene, "C", box->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50});
  toggle->graphic = check;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  // The list at the end holds a single true, so this silent change must leave no entry. The check
  // mark still has to follow the value.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  PointerEventData e = Pointer({540, 960});
  // The click flips the toggle from off to on, the one change that listeners should hear.
  toggle->OnPointerClick(e);
  toggle->SetIsOn(true);  // already on: no change, no notice
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(check->enabled());
}

// Both images are centred: the back one covers x 340 to 740 and the front one 490 to 590. The
// centre hits both, with the later sibling first, while x = 690 hits only the back one. A point
// left of the screen hits nothing.
TEST_F(WidgetTest, GraphicRaycastFindsTopmostTargetsInsideMasksAndGroups) {
  Image* back = factory::CreateImage(scene, "Back", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  Image* front = factory::CreateImage(scene, "Front", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto hits = Hits({540, 960});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), front->gameObject());
  EXPECT_EQ(Hits({540 + 150, 960}).size(), 1u);
  EXPECT_TRUE(Hits({-1, 960}).empty());
  front->raycastTarget = false;
  EXPECT_EQ(Hits({540, 960})[0].gameObject.Get(), back->gameObject());
  // Turning off raycasts on the canvas's group removes every graphic below it, even the back
  // image, which is still a raycast target itself.
  canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_TRUE(Hits({540, 960}).empty());
}

// A raycaster that hits one object everywhere, ranking as non-canvas raycasters do.
class EverywhereRaycaster final : public BaseRaycaster {
 public:
  Ref<GameObject> target;
  // Ignores the pointer and adds its result to the shared list without clearing it, as other
  // raycasters may already have added theirs.
  void Raycast(PointerEventData&, std::vector<RaycastResult>& out) override {
    RaycastResult r;
    r.gameObject = target;
    r.module = this;
    r.distance = 10;
    out.push_back(r);
  }
};

TEST_F(WidgetTest, CanvasesRankAboveOtherRaycastersAndEventsBubbleToTheFirstHandler) {
  GameObject* world = scene.CreateObject("World");
  scene.CreateObject("Caster")->AddComponent<EverywhereRaycaster>()->target = world;
  Button* button = factory::CreateButton(scene, "B", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100}, "B");
  auto hits = Hits({540, 960});
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), button->gameObject());
  EXPECT_EQ(hits.back().gameObject.Get(), world);
  // This point is outside the button, so the world object moves from last place to first.
  EXPECT_EQ(Hits({10, 10})[0].gameObject.Get(), world);

  // The label has no handler: a click on it reaches the button.
  GameObject* label = button->transform()->GetChild(0)->gameObject();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  PointerEventData e = Pointer({540, 960});
  // The call walks up from the label and returns the object whose handler took the event, not the
  // one it started from.
  EXPECT_EQ(Exec::ExecuteHierarchy<IPointerClickHandler>(label, e, &IPointerClickHandler::OnPointerClick),
            button->gameObject());
  EXPECT_EQ(clicks, 1);
  // Nothing from the label up to the canvas handles drags, so the search ends with null.
  EXPECT_EQ(Exec::GetEventHandler<IDragHandler>(label), nullptr);
}

TEST_F(WidgetTest, ScrollViewDragsElasticallyAndGlidesToRest) {
  ScrollRect* view = factory::CreateVerticalScrollView(scene, "List", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {800, 600});
  for (int i = 0; i < 10; ++i)
    factory::CreateImage(scene, "Row", view->content->transform(), {0.5f, 1}, {0, 0}, {760, 100});
  // The rows were added in this frame, so the content's height is stale until layout runs. Ten
  // rows of 100 must exceed the 600-unit view, or there would be no range to scroll.
  canvas->UpdateLayout();
  RectTransform* content = view->content.Get();
  ASSERT_GT(content->Size().y, 600);
  PointerEventData e = Pointer({540, 960});
  // Dragging is measured from where the press began, so the press position has to be set before
  // the drag starts.
  e.pressPosition = e.position;
  view->OnInitializePotentialDrag(e);
  view->OnBeginDrag(e);
  EXPECT_TRUE(view->dragging());
  // Up by 300 px: the content follows exactly (well inside its range).
  e.position = {540, 1260};
  view->OnDrag(e);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  // The normalized position is 1 at the top and falls to 0 at the bottom. For content 1000 units
  // high the range is 400, so moving by 300 would give 1 - 300 / 400 = 0.25.
  EXPECT_NEAR(view->normalizedPosition().y, 1 - 300 / (content->Size().y - 600), 1e-3f);
  // Down past the top: it moves less than the pointer (rubber band) ...
  e.position = {540, 760};
  view->OnDrag(e);
  float over = content->anchoredPosition().y;
  // The pointer is now 200 below its start. A rigid drag would put the content at -200, so a value
  // between that and 0 shows the resistance.
  EXPECT_LT(over, 0);
  EXPECT_GT(over, -200);
  view->OnEndDrag(e);
  // ... and springs back once released.
  for (int i = 0; i < 60; ++i) view->Step(1.0f / 60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  // A fling glides and slows down.
  view->SetVelocity({0, 2000});
  view->Step(1.0f / 60);
  float y1 = content->anchoredPosition().y;
  EXPECT_GT(y1, 0);
  EXPECT_LT(view->velocity().y, 2000);
  // Ten seconds of steps must end at a velocity of exactly zero, so the slowdown has to stop at
  // some point and not just shrink forever. The content may rest at the end of its range but not
  // beyond it.
  for (int i = 0; i < 600; ++i) view->Step(1.0f / 60);
  EXPECT_EQ(view->velocity(), Vector2(0.0f));
  EXPECT_LE(content->anchoredPosition().y, content->Size().y - 600 + 0.5f);

  // A right-button drag does not move it.
  float before = content->anchoredPosition().y;
  // The drag handler is called even though the begin was refused, so it must ignore the 160-unit
  // move by itself.
  PointerEventData r = Pointer({540, 960}, PointerEventData::InputButton::Right);
  view->OnBeginDrag(r);
  r.position = {540, 800};
  view->OnDrag(r);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, before);
}

// Keys are blended linearly over a clip one second long. At 1.25 s a loop wraps to 0.25, giving
// scale 1.5 and alpha 0.75. Ping-pong runs back to 0.75, where the scale is again 1.5 but alpha is
// 0.25, so alpha tells the two modes apart. Once holds the last keys, however late the sample.
TEST_F(WidgetTest, AnimationPlayerLoopsScaleAndFadesAlpha) {
  Image* img = factory::CreateImage(scene, "Pulse", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* anim = img->gameObject()->AddComponent<AnimationPlayer>();
  AnimationTrack scale;
  scale.property = AnimationTrack::Property::Scale;
  scale.keys = {{0, Vector3(1)}, {0.5f, Vector3(2)}, {1, Vector3(1)}};
  AnimationTrack alpha;
  alpha.property = AnimationTrack::Property::Alpha;
  alpha.keys = {{0, Vector3(1)}, {1, Vector3(0)}};
  anim->tracks = {scale, alpha};
  struct Case {
    AnimationPlayer::WrapMode mode;
    float at, scale, alpha;
  } cases[] = {
      {AnimationPlayer::WrapMode::Loop, 0.25f, 1.5f, 0.75f},
      {AnimationPlayer::WrapMode::Loop, 1.25f, 1.5f, 0.75f},
      {AnimationPlayer::WrapMode::PingPong, 1.25f, 1.5f, 0.25f},
      {AnimationPlayer::WrapMode::Once, 3.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    anim->wrapMode = c.mode;
    // Sample applies the values for a given time at once, with no need to play the clip or run a
    // frame.
    anim->Sample(c.at);
    EXPECT_NEAR(img->transform()->LocalScale().x, c.scale, 1e-4f) << static_cast<int>(c.mode) << " @" << c.at;
    EXPECT_NEAR(img->color.a, c.alpha, 1e-4f) << static_cast<int>(c.mode) << " @" << c.at;
  }
  anim->wrapMode = AnimationPlayer::WrapMode::Once;
  anim->Play();
  RunFrames(60);  // 1.2 s of unscaled time
  EXPECT_FALSE(anim->IsPlaying());
  // The 1.2 s that passed is longer than the clip, so the time must stop at its end and not run
  // on.
  EXPECT_FLOAT_EQ(anim->time(), 1.0f);
}

}  // namespace
}  // namespace engine::ui
