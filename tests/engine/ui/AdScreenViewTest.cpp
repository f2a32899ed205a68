// The desktop advertisement stand-in's screens, drawn by the toolkit: what shows while a
// full-screen advertisement plays, that it covers every other canvas, and that taps on it reach
// the SDK as a click and a close.
#include "engine/assets/Assets.h"
#include "engine/platform/sdk/DesktopAdSdk.h"
#include "engine/ui/AdScreenView.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using sdk::AdFormat;

constexpr const char* kUnit = "a41b0c82e9d5f6a7";

class AdScreenViewTest : public testing::UiFixture {
 protected:
  AdScreenViewTest() {
    Assets::SetRoot(JETFLIGHT_ASSETS);
    Log::SetStderrEnabled(false);
    sdk::DesktopAdSdk::Options o;
    o.clock = [this] { return now; };
    o.countryCode = "";
    ads = std::make_shared<sdk::DesktopAdSdk>(o);
    sdk::AdHandlers h;
    h.clicked = [this](const std::string&, const sdk::AdInfo&) { ++clicks; };
    h.hidden = [this](const std::string&, const sdk::AdInfo&) { ++hidden; };
    ads->SetHandlers(AdFormat::Interstitial, h);
    ads->SetHandlers(AdFormat::Banner, h);
    ads->SetSdkKey("key-0123456789");
    ads->Initialize();
    view = AdScreenView::Create(scene);
    view->SetScreens(ads);
    system = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    // The game's own overlay, drawn below the advertisement.
    Canvas* game = factory::CreateCanvas(scene, "Game");
    game->sortingOrder = 1000;
    gameButton = factory::CreateButton(scene, "FullScreen", game->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "");
  }
  ~AdScreenViewTest() override {
    Assets::Reset();
    Log::SetStderrEnabled(true);
  }
  void Pass(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1 + 0.5); ++i) {
      now += 0.1;
      ads->DeliverCallbacks();
      Frame();
    }
  }
  // Clicks the topmost graphic at the centre of `target` as a press and release there would;
  // returns the object that took the click.
  GameObject* Tap(Component* target) {
    for (Canvas* c : Canvas::ActiveCanvases()) c->UpdateLayout();
    PointerEventData e(system);
    e.position = CenterOf(target);
    std::vector<RaycastResult> hits;
    system->RaycastAll(e, hits);
    if (hits.empty()) return nullptr;
    GameObject* hit = hits.front().gameObject.Get();
    return ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(hit, e, &IPointerClickHandler::OnPointerClick);
  }
  Component* Find(const std::string& path) { return view->transform()->Find(path); }

  double now = 0;
  std::shared_ptr<sdk::DesktopAdSdk> ads;
  AdScreenView* view = nullptr;
  EventSystem* system = nullptr;
  Button* gameButton = nullptr;
  int clicks = 0, hidden = 0;
};

TEST_F(AdScreenViewTest, AnInterstitialCoversTheGameCountsDownAndClosesOnTap) {
  int gameClicks = 0;
  gameButton->onClick.AddListener([&] { ++gameClicks; });
  Pass(0.6);
  ads->Load(AdFormat::Interstitial, kUnit);
  Pass(1.6);
  EXPECT_FALSE(view->FullScreenShown());
  ads->Show(AdFormat::Interstitial, kUnit, "");
  Pass(0.1);
  ASSERT_TRUE(view->FullScreenShown());
  EXPECT_FALSE(view->CloseShown());
  EXPECT_EQ(view->CountdownText(), "5");
  EXPECT_EQ(Find("FullScreenAd/Card/Title")->GetComponent<Text>()->text, "Gem Cascade");

  // The install button is a click on the advertisement; nothing reaches the game below.
  EXPECT_EQ(Tap(Find("FullScreenAd/Card/Install"))->Name(), "Install");
  Pass(0.1);
  EXPECT_EQ(clicks, 1);
  Tap(gameButton);
  EXPECT_EQ(gameClicks, 0);

  Pass(4.9);
  ASSERT_TRUE(view->CloseShown());
  EXPECT_EQ(Tap(Find("FullScreenAd/Close"))->Name(), "Close");
  Pass(0.1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(view->FullScreenShown());
  Tap(gameButton);
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdScreenViewTest, TheBannerShowsAtTheBottomAndTakesItsOwnTaps) {
  Pass(0.6);
  ads->CreateBanner("3b8e6c0a5d27f94c", sdk::BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor("3b8e6c0a5d27f94c", 0.75f, 0.75f, 0.75f, 0.75f);
  Pass(1.6);
  ads->ShowBanner("3b8e6c0a5d27f94c");
  Pass(0.1);
  ASSERT_TRUE(view->BannerShown());
  auto* strip = Find("Banner/Strip");
  const Rect r = EnsureRectTransform(strip->gameObject())->WorldRect();
  EXPECT_NEAR(r.center().x, 540, 1);
  EXPECT_LT(r.yMax(), 140);
  Tap(Find("Banner/Strip/Install"));
  Pass(0.1);
  EXPECT_EQ(clicks, 1);
  ads->HideBanner("3b8e6c0a5d27f94c");
  Pass(0.1);
  EXPECT_FALSE(view->BannerShown());
}

}  // namespace
}  // namespace engine::ui
