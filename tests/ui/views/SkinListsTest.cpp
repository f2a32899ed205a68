// The skin lists on the shipped templates: which list each main view opens, prices with the
// multiplier and the three looks, purchases and selections served once (a refused purchase stays
// refused when coins arrive later), the snapping row and its target, the grid's rows, the level
// list's locks, and the confirmation that closes itself at the end of the frame.
#include "data/SkinTable.h"
#include "engine/ui/EventSystem.h"
#include "ui/MultiPointerInputModule.h"
#include "ui/views/CoinSkinListGridUIView.h"
#include "ui/views/CoinSkinListSimpleUIView.h"
#include "ui/views/CoinSkinListUIView.h"
#include "ui/views/LevelSkinListUIView.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/SkinGetUIView.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ab = std::vector<std::pair<std::string, std::string>>;
using Look = CoinSkinElementBase::Look;
using Request = CoinSkinElementBase::RequestType;

// Skins 1 (free), 2, 3 and 4 at base prices 0, 5, 10 and 20, opening at levels 0, 2, 5 and 8.
std::shared_ptr<SkinTable> Table(int32_t multiply, int count = 4) {
  auto t = std::make_shared<SkinTable>();
  // There are nine base prices, so count may be at most 9. With a multiplier of 30 the second,
  // third and fourth entries cost 150, 300 and 600.
  const int32_t prices[] = {0, 5, 10, 20, 30, 40, 50, 60, 70};
  for (int i = 0; i < count; ++i) {
    SkinTable::Entry e;
    e.playerTemplateId = i + 1;
    e.price = prices[i];
    // From the fourth entry on the level is 8 + i, so i = 3 gives 11 and i = 4 gives 12. The level
    // test plays at 4 and 5, below both.
    e.conditionLevel = i == 0 ? 0 : (i == 1 ? 2 : (i == 2 ? 5 : 8 + i));
    // The second entry alone gets a different picture, so a list that shows a neighbour's picture
    // fails the path checks.
    e.thumbnail = i == 1 ? "SkinThumbnails/CrimsonJetpack" : "SkinThumbnails/Jetpack";
    t->entries.push_back(e);
  }
  t->SetPriceMultiply(multiply);
  return t;
}

// Googletest builds a new fixture for each test, so changes to main's coins, table or unlocked
// skins do not reach the next test. Inside one test, a loop over cases has to set these again
// itself.
class SkinListsTest : public viewtest::ViewFixture {
 protected:
  SkinListsTest() {
    main.skinTable = Table(30);
    main.userData.unlockedSkinIds = std::vector<int32_t>{1};
  }
  // Starts the list on the current state of main, so table, coins, level and ownership must be set
  // before the call. The check is an EXPECT because ASSERT macros need a function that returns
  // void; on failure the null goes back to the caller.
  template <class T>
  T* OpenList() {
    T* list = root->LoadUIView<T>();
    EXPECT_NE(list, nullptr) << T::kClassName;
    if (list) list->ManualStart(&main);
    return list;
  }
  // Gives -1 when the image is null or has no material instance, so a caller compares a number
  // instead of dereferencing null.
  static float GrayOf(const engine::Ref<engine::ui::Image>& image) {
    return image && image->HasMaterialInstance() ? image->MaterialInstance().GetFloat("_GrayScale") : -1;
  }
  // Counts the views of type T whose objects are active in the hierarchy; one that is loaded but
  // hidden adds nothing.
  template <class T>
  int OpenViews() {
    int n = 0;
    for (auto* v : root->GetComponentsInChildren<T>(true)) n += v->gameObject()->ActiveInHierarchy() ? 1 : 0;
    return n;
  }
};

TEST_F(SkinListsTest, EachMainViewOpensTheListOfItsVariant) {
  // The two flags pick the class of the main view to open: simple2 is looked at first, then
  // simple, and with both false it is the full view. The ab pairs are handed to Open, which sets
  // them before the view loads.
  struct Case {
    const char* what;
    Ab ab;
    bool simple2, simple;
    const char* list;
  } cases[] = {
      {"full view with coins: the row", {{"SimpleUi", "0"}, {"Coin", "6"}}, false, false, "CoinSkinListUIView"},
      {"SimpleMainUIView with coins: the row", {{"SimpleUi", "4"}, {"Coin", "4"}}, false, true, "CoinSkinListUIView"},
      {"SimpleUi 5: the simple row", {{"SimpleUi", "5"}, {"Coin", "6"}}, true, false, "CoinSkinListSimpleUIView"},
      {"SimpleUi 6: the grid", {{"SimpleUi", "6"}, {"Coin", "6"}}, true, false, "CoinSkinListGridUIView"},
      {"full view without coins: the level list", {{"SimpleUi", "0"}, {"Coin", "0"}}, false, false, "LevelSkinListUIView"},
      {"SimpleUi 6 without coins: the level list", {{"SimpleUi", "6"}, {"Coin", "0"}}, true, false,
       "LevelSkinListUIView"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    main.levelIndex = 3;
    main.userData.coins = 77;
    // The three branches give pointers to different classes, and the conditional operator needs
    // one common type, hence the casts to the base.
    MainViewBase* view = c.simple2  ? static_cast<MainViewBase*>(Open<SimpleMainUIView2>(c.ab))
                         : c.simple ? static_cast<MainViewBase*>(Open<SimpleMainUIView>(c.ab))
                                    : static_cast<MainViewBase*>(Open<MainUIView>(c.ab));
    ASSERT_NE(view, nullptr);
    view->skinButton->onClick.Invoke();
    // The click is followed by one update before the list is looked for, as views act on clicks in
    // their update.
    view->ManualUpdate(0.02f, player, false);
    std::vector<std::string> open;
    // Collects the views under the root except the main view. Comparing the whole vector catches a
    // second list opened by mistake as well as a wrong one.
    for (auto* v : root->GetComponentsInChildren<UIViewBase>(true))
      if (v != view) open.push_back(v->gameObject()->Name());
    EXPECT_EQ(open, (std::vector<std::string>{c.list}));
    // The view reads the coins back while a coin list is open (purchases spend them).
    main.userData.coins = 12;
    // The coins went from 77 to 12 after the list opened, so a view that kept its first reading
    // would still say 77. Cases without coins skip the check.
    view->ManualUpdate(0.02f, player, false);
    if (view->EnableCoin()) EXPECT_EQ(view->CoinCount(), 12);
    root->CloseAllViews();
    // Closed views stay in the tree until the end of the frame. Without this frame the next case
    // would find them in its search for open views.
    RunFrames(1);
  }
}

TEST_F(SkinListsTest, PricesAndLooksFollowOwnershipAndCoins) {
  // Skin 2 costs 5 x 30 = 150.
  struct Case {
    const char* what;
    int32_t coins;
    bool owned;
    Look look;
  } cases[] = {
      {"coins equal to the price: affordable", 150, false, Look::Affordable},
      {"one coin less: too expensive", 149, false, Look::TooExpensive},
      {"owned, whatever the coins", 0, true, Look::Owned},
  };
  // Skin ids start at 1 and element indexes at 0, so skin 2 is element 1 throughout. State is set
  // before the lists open, and both kinds of list are checked against the same case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    main.userData.coins = c.coins;
    main.userData.unlockedSkinIds = c.owned ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1};
    main.playerTemplateId = 2;

    auto* simple = OpenList<CoinSkinListSimpleUIView>();
    ASSERT_NE(simple, nullptr);
    ASSERT_EQ(simple->Elements().size(), 4u);
    CoinSkinListSimpleElement* s = simple->Elements()[1].Get();
    EXPECT_EQ(s->CurrentLook(), c.look);
    EXPECT_EQ(Shown(s->purchaseButton.Get()), !c.owned);
    EXPECT_EQ(Shown(s->selectButton.Get()), c.owned);
    EXPECT_EQ(Shown(s->shadow.Get()), c.owned);
    EXPECT_TRUE(Shown(s->selectedMark.Get())) << "skin 2 is in use";
    EXPECT_FALSE(Shown(simple->Elements()[0]->selectedMark.Get()));
    EXPECT_EQ(s->thumbnail->sprite->path(), "SkinThumbnails/CrimsonJetpack");
    EXPECT_EQ(GrayOf(s->thumbnail), c.look == Look::TooExpensive ? s->disabledThumbnailGrayscale
                                                                  : s->enabledThumbnailGrayscale);
    EXPECT_GT(s->disabledThumbnailGrayscale, s->enabledThumbnailGrayscale);
    // Element 0 is the free, owned skin and stays at the enabled grayscale. In the too expensive
    // case element 1 is grey at the same time, which a shared material could not show.
    EXPECT_EQ(GrayOf(simple->Elements()[0]->thumbnail), s->enabledThumbnailGrayscale)
        << "each picture has its own material";
    if (!c.owned) {
      EXPECT_EQ(s->purchasePriceText->text, "150");
      const bool affordable = c.look == Look::Affordable;
      // TargetGraphic gives the general graphic type, and the sprite is a member of Image, so the
      // cast has to succeed before the face can be compared.
      auto* face = dynamic_cast<engine::ui::Image*>(s->purchaseButton->TargetGraphic());
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->sprite, affordable ? s->enabledPurchaseButtonSprite : s->disabledPurchaseButtonSprite);
      EXPECT_EQ(s->purchasePriceText->color,
                affordable ? s->enabledPurchasePriceTextColor : s->disabledPurchasePriceTextColor);
      EXPECT_EQ(s->purchaseCoinIcon->color, s->purchasePriceText->color);
    }
    EXPECT_EQ(simple->coinCountText->text, std::to_string(c.coins));

    // The simple list is still open underneath; both are closed together at the end of the case.
    // This element has separate pictures for the purchase and the select state, so the check
    // follows ownership.
    auto* row = OpenList<CoinSkinListUIView>();
    ASSERT_NE(row, nullptr);
    CoinSkinListElement* e = row->Elements()[1].Get();
    EXPECT_EQ(e->CurrentLook(), c.look);
    EXPECT_EQ(Shown(e->purchaseButton.Get()), !c.owned);
    EXPECT_EQ(Shown(e->selectButton.Get()), c.owned);
    if (c.owned) {
      EXPECT_EQ(e->selectThumbnail->sprite->path(), "SkinThumbnails/CrimsonJetpack");
    } else {
      EXPECT_EQ(e->purchaseThumbnail->sprite->path(), "SkinThumbnails/CrimsonJetpack");
      EXPECT_EQ(GrayOf(e->purchaseThumbnail), c.look == Look::TooExpensive ? e->disabledPurchaseThumbnailGrayscale
                                                                            : e->enabledPurchaseThumbnailGrayscale);
      EXPECT_EQ(e->purchasePriceText->text, "150");
    }
    root->CloseAllViews();
    RunFrames(1);
  }
}

// One purchase is followed from the click to the confirmation, then the bought skin is selected.
// The numbers: 450 - 300 leaves 150, which is exactly the price of skin 2, so that stays
// affordable, while skin 4 at 600 does not.
TEST_F(SkinListsTest, APurchaseSpendsRefreshesEveryElementAndConfirms) {
  main.userData.coins = 450;  // enough for skin 3 (300) and, until then, for skin 2 (150)
  auto* list = OpenList<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  auto& elements = list->Elements();
  EXPECT_EQ(elements[1]->CurrentLook(), Look::Affordable);
  // The click leaves a request on the element; the list carries it out in ManualUpdate. That is
  // why the coins are compared once before and once after the update.
  elements[2]->purchaseButton->onClick.Invoke();
  EXPECT_EQ(main.userData.coins, 450) << "a click never acts inside its callback";
  list->ManualUpdate(0.02f);
  EXPECT_EQ(main.userData.coins, 150);
  EXPECT_TRUE(main.userData.IsUnlockedSkin(3));
  EXPECT_EQ(elements[2]->CurrentLook(), Look::Owned);
  EXPECT_EQ(elements[1]->CurrentLook(), Look::Affordable);
  EXPECT_EQ(elements[3]->CurrentLook(), Look::TooExpensive);
  EXPECT_EQ(list->coinCountText->text, "150");
  ASSERT_EQ(OpenViews<SkinGetUIView>(), 1) << "the confirmation opens";
  // The bought skin is the third entry, which uses the plain jetpack picture, so a confirmation
  // showing skin 2 would fail here.
  auto* confirmation = root->GetComponentInChildren<SkinGetUIView>();
  EXPECT_EQ(confirmation->thumbnail->sprite->path(), "SkinThumbnails/Jetpack");
  EXPECT_GT(confirmation->transform()->SiblingIndex(), list->transform()->SiblingIndex()) << "over the list";

  // OK closes it at the end of the frame, not inside the click.
  engine::Ref<SkinGetUIView> ref(confirmation);
  // The Ref turns false once the view is destroyed, which a raw pointer could not tell. It has to
  // be true still right after the click.
  confirmation->okButton->onClick.Invoke();
  EXPECT_TRUE(ref);
  RunFrames(1);
  EXPECT_FALSE(ref);

  // Selecting the bought skin asks once; the element's request is served.
  elements[2]->selectButton->onClick.Invoke();
  list->ManualUpdate(0.02f);
  // The second update would repeat the request if the first had not cleared it. The log is
  // compared as a whole, so it also shows that the earlier purchase was asked for once.
  list->ManualUpdate(0.02f);
  EXPECT_EQ(main.requests, (std::vector<std::string>{"purchase 3", "skin 3"}));
  EXPECT_EQ(elements[2]->Request(), Request::None);
}

TEST_F(SkinListsTest, ARefusedPurchaseStaysRefusedWhenCoinsArriveLater) {
  main.userData.coins = 100;
  auto* list = OpenList<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  auto* element = list->Elements()[1].Get();
  // Skin 2 costs 150 and there are 100 coins, so the purchase is refused in the next update.
  element->purchaseButton->onClick.Invoke();
  list->ManualUpdate(0.02f);
  EXPECT_EQ(main.userData.coins, 100);
  EXPECT_FALSE(main.userData.IsUnlockedSkin(2));
  EXPECT_EQ(element->Request(), Request::None) << "served once, answered no";
  // The end-of-level payout lands while the list is open.
  main.userData.AddCoin(200);
  // With 100 + 200 = 300 coins the purchase would now go through, so a request left pending would
  // spend 150 in the first of these updates.
  for (int i = 0; i < 5; ++i) list->ManualUpdate(0.02f);
  EXPECT_EQ(main.userData.coins, 300) << "no coins spent without a tap";
  EXPECT_FALSE(main.userData.IsUnlockedSkin(2));
  // The refused attempt is in the log as well, once; repeated attempts would add entries even if
  // they were all refused.
  EXPECT_EQ(main.requests, (std::vector<std::string>{"purchase 2"}));
  EXPECT_EQ(OpenViews<SkinGetUIView>(), 0);
  // A new tap buys it.
  element->purchaseButton->onClick.Invoke();
  list->ManualUpdate(0.02f);
  // 300 - 150 = 150: the new click is judged by the coins there are now, and the earlier refusal
  // does not block it.
  EXPECT_EQ(main.userData.coins, 150);
  EXPECT_TRUE(main.userData.IsUnlockedSkin(2));
}

// Checks the choice of the nearest element through CalcNearestIndex first, with positions worked
// out from the layout, and then the movement of the row frame by frame.
TEST_F(SkinListsTest, TheRowSnapsToTheNearestSkinAndTiesKeepTheEarlierOne) {
  main.skinTable = Table(30, 6);
  auto* list = OpenList<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  const auto& elements = list->Elements();
  ASSERT_EQ(elements.size(), 6u);
  const float x0 = elements[0]->AnchoredPosition().x, x1 = elements[1]->AnchoredPosition().x;
  const float step = x1 - x0;
  // The half width of the view is 540. The element's position is its centre, so half of its own
  // width comes on top.
  EXPECT_NEAR(x0, 540 + elements[0]->SizeDelta().x / 2, 0.5) << "padded by half the view's width";
  EXPECT_EQ(list->NearestIndex(), 0);
  // Moving the row by -x brings the element at x to the middle, so a target is the negated
  // position of its element.
  EXPECT_FLOAT_EQ(list->NearestTargetX(), -x0);

  int32_t index = -1;
  float distance = 0, target = 0;
  // The row at the first element: it; half way between the first two: the earlier one.
  EXPECT_TRUE(list->CalcNearestIndex(-x0, index, distance, target));
  EXPECT_EQ(index, 0);
  // At the exact middle both elements are step / 2 away and the earlier index wins. One unit
  // further on, the second is nearer by two units and is chosen.
  EXPECT_TRUE(list->CalcNearestIndex(-(x0 + step / 2), index, distance, target));
  EXPECT_EQ(index, 0);
  EXPECT_FLOAT_EQ(distance, step / 2);
  EXPECT_TRUE(list->CalcNearestIndex(-(x0 + step / 2 + 1), index, distance, target));
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(target, -x1);
  // Released near the second element with a fast throw to the left (negative velocity): the
  // target is where 0.2 s of that velocity carries the row, here the fifth element.
  const float releasedAt = -x1, velocity = -3.4f * step / list->dragEndVelocityScale;
  // Dividing by dragEndVelocityScale above cancels it here, so the row is carried 3.4 steps on
  // from element 1. That is position 4.4 in steps, and index 4 is the nearest.
  EXPECT_TRUE(list->CalcNearestIndex(releasedAt + list->dragEndVelocityScale * velocity, index, distance, target));
  EXPECT_EQ(index, 4);

  // Not dragged: the row eases onto its target at 15 x deltaTime of the way, then jumps the last
  // snapThreshold units.
  auto posX = [&] { return list->listRoot->anchoredPosition().x; };
  EXPECT_EQ(posX(), 0);
  list->ManualUpdate(0.02f);
  // 15 x 0.02 = 0.3, so the first update covers 30% of the way from 0 to -x0 and each later eased
  // step leaves 70% of the gap.
  EXPECT_NEAR(posX(), -x0 * 0.3f, 0.01);
  float last = posX();
  int frames = 1;
  // The exact comparison can end the loop because the last move sets the row on the target itself.
  // The limit of 200 keeps a row that never arrives from hanging the test.
  while (posX() != -x0 && frames < 200) {
    list->ManualUpdate(0.02f);
    if (posX() != -x0) {
      // The row eases only while the gap is above snapThreshold, and a step leaves 0.7 of it. A
      // smaller gap that is not zero would mean the final jump was missed.
      EXPECT_GT(std::abs(posX() - -x0), list->snapThreshold * 0.7f - 0.01f);
      // The target is negative, so x has to fall in each eased frame; a rise would be an overshoot
      // or a bounce.
      EXPECT_LT(posX(), last);
    }
    last = posX();
    ++frames;
  }
  EXPECT_EQ(posX(), -x0);
  EXPECT_LT(frames, 20);
  EXPECT_EQ(list->listRoot->anchoredPosition().y, 0);
}

TEST_F(SkinListsTest, ADraggedAndThrownRowSnapsToWhereTheThrowWouldCarryIt) {
  // The touches in this test travel through the event system and the multi-pointer module, so both
  // are put in the scene before the list opens.
  auto* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  events->AddComponent<Dovra::HyperCasual::MultiPointerInputModule>();
  main.skinTable = Table(30, 8);
  auto* list = OpenList<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  // The list updates before the frame's event pass, so it reacts to a drag event one step after
  // the event was raised.
  auto step = [&] {
    list->ManualUpdate(0.02f);
    Frame();
  };
  // Lets the row settle on the first element, so the swipe starts from a known place.
  for (int i = 0; i < 30; ++i) step();
  ASSERT_EQ(list->NearestIndex(), 0);
  // A quick swipe to the left over the row.
  const engine::Vector2 at = CenterOf(list->scrollRect.Get());
  input.TouchDown(0, at);
  step();
  // Six moves of 90 units take the finger 540 units to the left, and the detector has to report
  // the drag from the first move on.
  for (int i = 1; i <= 6; ++i) {
    input.TouchMove(0, at - engine::Vector2(90.0f * i, 0));
    step();
    EXPECT_TRUE(list->scrollRectDraggingDetector->Dragging());
  }
  input.TouchUp(0);
  Frame();  // the drag ends in the frame's event pass; the list hears of it in its next update
  // Position and velocity are read between the end of the drag and the list's next update. Later
  // the list has begun to snap and the values of the release are gone.
  const float releasedAt = list->listRoot->anchoredPosition().x;
  const float velocity = list->scrollRect->velocity().x;
  ASSERT_LT(velocity, 0);
  int32_t expected = 0, atRelease = 0;
  float distance = 0, target = 0;
  list->CalcNearestIndex(releasedAt + list->dragEndVelocityScale * velocity, expected, distance, target);
  list->CalcNearestIndex(releasedAt, atRelease, distance, target);
  // If the throw did not change the choice, a list that ignored the velocity would pass as well.
  EXPECT_GT(expected, atRelease) << "the throw carries the choice further";
  list->ManualUpdate(0.02f);
  EXPECT_EQ(list->NearestIndex(), expected);
  Frame();
  // Sixty steps of 0.02 give the easing time to reach the exact target chosen at the release.
  for (int i = 0; i < 60; ++i) step();
  EXPECT_FLOAT_EQ(list->listRoot->anchoredPosition().x, -list->Elements()[expected]->AnchoredPosition().x);
  EXPECT_EQ(list->scrollRect->velocity().x, 0) << "no glide of its own";
}

TEST_F(SkinListsTest, AListWithoutElementsHasNothingToSnapTo) {
  main.skinTable = std::make_shared<SkinTable>();
  // The first pass has a table without entries, the second no table at all; both have to give an
  // empty list.
  for (bool nullTable : {false, true}) {
    if (nullTable) main.skinTable.reset();
    auto* list = OpenList<CoinSkinListSimpleUIView>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Elements().empty());
    // Index and target start at 7 and 3 so that the zeros checked below must have been written by
    // the call, even though it returns false.
    int32_t index = 7;
    float distance = 0, target = 3;
    EXPECT_FALSE(list->CalcNearestIndex(0, index, distance, target));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(target, 0);
    // An offset other than zero shows that the updates do not move the row; snapping to a default
    // target of 0 would change x from 25.
    list->listRoot->SetAnchoredPosition(engine::Vector2(25, 4));
    for (int i = 0; i < 3; ++i) list->ManualUpdate(0.02f);
    EXPECT_EQ(list->listRoot->anchoredPosition(), engine::Vector2(25, 4)) << "left where it is";
    root->CloseAllViews();
    RunFrames(1);
  }
}

TEST_F(SkinListsTest, TheGridCutsTheTableIntoRowsOfThree) {
  using G = CoinSkinListGridUIView;
  auto sizes = [](const std::vector<std::vector<int>>& chunks) {
    std::vector<size_t> out;
    for (const auto& c : chunks) out.push_back(c.size());
    return out;
  };
  // Eight items in threes give 3, 3 and 2: the last row holds the rest. Six give two full rows
  // with no empty one after them, and no items give no rows.
  EXPECT_EQ(sizes(G::Chunk(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}, 3)), (std::vector<size_t>{3, 3, 2}));
  EXPECT_EQ(sizes(G::Chunk(std::vector<int>{1, 2, 3, 4, 5, 6}, 3)), (std::vector<size_t>{3, 3}));
  EXPECT_TRUE(G::Chunk(std::vector<int>{}, 3).empty());
  EXPECT_EQ(G::Chunk(std::vector<int>{1, 2, 3, 4}, 3)[1], (std::vector<int>{4})) << "in order";

  main.skinTable = Table(30, 7);
  auto* grid = OpenList<CoinSkinListGridUIView>();
  ASSERT_NE(grid, nullptr);
  std::vector<int> rows;
  // Each child of listRoot is a row and the row's children are its elements, so seven skins make
  // rows of 3, 3 and 1.
  for (int i = 0; i < grid->listRoot->transform()->ChildCount(); ++i)
    rows.push_back(grid->listRoot->transform()->GetChild(i)->ChildCount());
  EXPECT_EQ(rows, (std::vector<int>{3, 3, 1}));
  ASSERT_EQ(grid->Elements().size(), 7u);
  // Elements() stays one flat list in table order across the rows: index 3 is the first element of
  // the second row, 3 / 3 = 1.
  EXPECT_EQ(grid->Elements()[3]->transform()->Parent(), grid->listRoot->transform()->GetChild(1));
  // Free scrolling: its own velocity is kept.
  grid->scrollRect->SetVelocity(engine::Vector2(0, 300));
  grid->ManualUpdate(0.02f);
  EXPECT_EQ(grid->scrollRect->velocity().y, 300);
  EXPECT_EQ(grid->listRoot->anchoredPosition(), engine::Vector2(0.0f));
}

TEST_F(SkinListsTest, TheLevelListOpensSkinsByLevelAndServesAChoiceOnce) {
  // At level 4 the skin that opens at 5 is locked and the one that opens at 2 is not. Further
  // down, level 5 shows that reaching the level exactly is enough.
  main.levelIndex = 4;
  auto* list = OpenList<LevelSkinListUIView>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Elements().size(), 4u);
  LevelSkinListElement* five = list->Elements()[2].Get();  // opens at level 5
  EXPECT_TRUE(five->Locked());
  EXPECT_FALSE(five->button->interactable);
  EXPECT_TRUE(Shown(five->lockIcon.Get()));
  EXPECT_FALSE(Shown(five->shadow.Get()));
  EXPECT_EQ(five->text->text, "关卡.5");
  LevelSkinListElement* two = list->Elements()[1].Get();
  EXPECT_FALSE(two->Locked());
  EXPECT_TRUE(two->button->interactable);
  EXPECT_FALSE(Shown(two->text.Get()));
  two->button->onClick.Invoke();
  list->ManualUpdate(0.02f);
  // The second update would ask for skin 2 again if the first had left the choice pending.
  list->ManualUpdate(0.02f);
  EXPECT_EQ(main.requests, (std::vector<std::string>{"skin 2"}));

  main.levelIndex = 5;
  // The new list is started after the level changed, and the element is fetched again because the
  // old pointer belongs to the first list.
  list = OpenList<LevelSkinListUIView>();
  five = list->Elements()[2].Get();
  EXPECT_FALSE(five->Locked());
  EXPECT_TRUE(five->button->interactable);
  EXPECT_EQ(five->text->text, "");
  EXPECT_TRUE(Shown(five->shadow.Get()));

  // Close: the list destroys itself, and the view that opened it finds it gone.
  engine::Ref<LevelSkinListUIView> ref(list);
  list->closeButton->onClick.Invoke();
  // The click is carried out in the update, and the object goes at the end of the frame, so both
  // are needed before the Ref turns false.
  list->ManualUpdate(0.02f);
  RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(SkinListsTest, AMissingPictureShowsThePlaceholderAndIsLoggedOnce) {
  main.skinTable = Table(30, 3);
  main.skinTable->entries[2].thumbnail = "SkinThumbnails/NotRenderedYet";
  auto* list = OpenList<CoinSkinListUIView>();
  // Opening the list again asks for the same missing picture a second time, which is what the
  // count of one warning is about.
  OpenList<CoinSkinListUIView>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Elements()[2]->purchaseThumbnail->sprite->path(), "UI/Atlas:thumb_missing");
  int warnings = 0;
  // Each matching entry adds 1. Counting, rather than asking whether the text occurs, reveals a
  // repeated warning.
  for (const auto& e : log.Entries()) warnings += e.message.find("NotRenderedYet") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
