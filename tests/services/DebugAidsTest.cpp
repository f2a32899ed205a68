// The testers' aids of the system service: the hidden tap sequence, the frame-time view and the
// kit's debug menu.
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTypes.h"
#include "services/AbTests.h"
#include "services/DebugMenuBase.h"
#include "services/FpsView.h"
#include "services/HiddenCommand.h"
#include "services/SystemService.h"
#include "support/FakeSdks.h"
#include "support/SceneFixture.h"

#include <cmath>

namespace Dovra::HyperCasual {
namespace {

using engine::ui::PointerEventData;

// A 540 x 960 screen: cells of 180 x 320 pixels, "1" at the bottom left.
class HiddenCommandTest : public engine::testing::SceneFixture {
 protected:
  // The size is set before a test makes its command. 540 / 3 and 960 / 3 give the 180 x 320 cells
  // that Tap() aims at, so a change here must be carried into Tap()'s constants.
  void SetUp() override {
    engine::ScreenInfo s;
    s.width = 540;
    s.height = 960;
    engine::Application::SetScreen(s);
  }
  // The scene goes first, while the small screen is still set. The default screen is then put
  // back, because the setting is static and would otherwise reach later tests.
  void TearDown() override {
    SceneFixture::TearDown();
    engine::Application::SetScreen(engine::ScreenInfo{});
  }
  // Every command made here raises the same counter, so a test with two commands sees the sum of
  // their matches.
  HiddenCommand* Make(const std::string& password) {
    auto* c = scene.CreateObject("HiddenCommand")->AddComponent<HiddenCommand>();
    c->SetPassword(password);
    c->SetOnMatch([this] { ++matches; });
    return c;
  }
  // The raycasts of one tap on `cell` ("1" to "9"): before the press, while pressed, after release.
  void Tap(HiddenCommand* c, char cell) {
    const int i = cell - '1';
    // Aims at the middle of the cell. '8' gives i = 7, so column 1 and row 2, which is (270, 800).
    // Staying off the borders keeps rounding out of the tests.
    data.position = {90.0f + 180.0f * static_cast<float>(i % 3), 160.0f + 320.0f * static_cast<float>(i / 3)};
    // The leading release ends whatever press came before, so the same cell can be tapped twice in
    // a row. The second pressed raycast checks that holding does not count again.
    for (bool pressed : {false, true, true, false}) {
      data.eligibleForClick = pressed;
      c->Raycast(data, results);
    }
  }
  void Taps(HiddenCommand* c, const std::string& cells) {
    for (char cell : cells) Tap(c, cell);
  }

  // Kept between calls: the position and press state of the last raycast remain until a test or
  // Tap() sets new ones.
  PointerEventData data{nullptr};
  std::vector<engine::ui::RaycastResult> results;
  int matches = 0;
};

TEST_F(HiddenCommandTest, TheGridIsNumberedFromTheBottomLeftAndEndsAtTheScreenEdges) {
  struct Case {
    float x, y;
    char cell;
  };
  // A border belongs to the cell on its right or above it: x = 179.9 is still '1' while 180 is
  // '2', and y = 320 is already '4'. The far edges, 540 and 960, lie outside like negative
  // positions, and outside is the character with value 0, not '0'.
  const Case cases[] = {{0, 0, '1'},       {539, 0, '3'},     {0, 959, '7'},      {539, 959, '9'},
                        {270, 480, '5'},   {179.9f, 0, '1'},  {180, 0, '2'},      {0, 320, '4'},
                        {540, 10, 0},      {-1, 10, 0},       {10, 960, 0},       {10, -0.5f, 0}};
  for (const Case& c : cases) EXPECT_EQ(HiddenCommand::CellOf({c.x, c.y}, 540, 960), c.cell) << c.x << "," << c.y;
}

TEST_F(HiddenCommandTest, TheLastTapsMustSpellThePassword) {
  auto* c = Make("7913");
  EXPECT_TRUE(results.empty());
  Taps(c, "791");
  EXPECT_EQ(matches, 0);
  Tap(c, '3');
  EXPECT_EQ(matches, 1);
  EXPECT_TRUE(results.empty()) << "it never reports a hit";
  // A wrong tap: the whole sequence again, as only the last four taps count.
  Taps(c, "7915");
  // With the wrong 5 still in the window, the last four taps read 9159, 1591 and 5913, so none of
  // them matches although 913 ends the password.
  Taps(c, "913");
  EXPECT_EQ(matches, 1);
  // The window runs through 9133, 1337, 3379 and 3791 before it reaches 7913 on the last tap. A
  // stray tap in front therefore does no harm, and the match comes exactly once.
  Taps(c, "37913");
  EXPECT_EQ(matches, 2);
}

TEST_F(HiddenCommandTest, AHeldOrDraggedPressIsOneTapAndAnEmptyPasswordOpensNothing) {
  auto* c = Make("55");
  // One raycast without a press first, so that the next one counts as the start of a new press.
  data.eligibleForClick = false;
  c->Raycast(data, results);
  data.eligibleForClick = true;
  for (float y : {480.0f, 500.0f, 700.0f, 900.0f}) {  // pressed in "5", then dragged up through "8"
    data.position = {270, y};
    c->Raycast(data, results);
  }
  // The word has the password's length, with spaces for taps not yet made. One tap of two gives "
  // 5"; a drag counted by cell would have pushed in the 8 as well.
  EXPECT_EQ(c->Word(), " 5");
  EXPECT_EQ(matches, 0);
  // Tap() begins with a released raycast, which ends the drag, so this 5 is a new tap and
  // completes "55".
  Tap(c, '5');
  EXPECT_EQ(matches, 1);

  // This command shares the match counter, so the count staying at 1 below shows that none of its
  // taps fired the callback.
  auto* off = Make("");
  EXPECT_FALSE(off->Enabled());
  for (const char* taps : {"123456789", "111111111", "999999999"}) Taps(off, taps);
  EXPECT_EQ(matches, 1);
  auto* fromScene = scene.CreateObject("FromScene")->AddComponent<HiddenCommand>();  // password left empty
  // Awake is called by hand and no password is set, which covers a command that never went through
  // SetPassword().
  fromScene->Awake();
  EXPECT_FALSE(fromScene->Enabled());
}

TEST(FpsView, TheAveragesStartFromTheFirstFrameAndAFrameTimeOfZeroReadsAsZero) {
  FpsView view;
  EXPECT_EQ(view.AverageRate(), 0);
  EXPECT_EQ(view.SpikeRate(), 0);
  // A frame of zero length must neither divide by zero nor count as the first frame. Were it
  // counted, the next sample would be blended with it and the rate would not be exactly 1 / 0.02 =
  // 50.
  view.Sample(0);
  EXPECT_EQ(view.AverageRate(), 0);
  // rfind with position 0 can only match at the start, so this compares the first lines and leaves
  // the rest of the text free.
  EXPECT_EQ(view.Format().rfind("AVG: 0.0\nSPK: 0.0\n", 0), 0u) << view.Format();
  view.Sample(0.02f);
  EXPECT_FLOAT_EQ(view.AverageRate(), 50) << "the first real frame, not a blend with 0";
  EXPECT_NEAR(view.SpikeRate(), 50, 0.01);
  // This frame alone would be 10 per second. Both rates fall from 50 towards it, and the order of
  // the two is checked, not their exact values.
  view.Sample(0.1f);  // a spike pulls the spike rate down further than the average
  EXPECT_LT(view.AverageRate(), 50);
  EXPECT_LT(view.SpikeRate(), view.AverageRate());
  EXPECT_TRUE(std::isfinite(view.SpikeRate()));
}

class DebugMenuTest : public engine::testing::SceneFixture {
 protected:
  // The settings live in memory, so each test starts without a save record. SetCurrent() gets a
  // plain pointer while the fixture keeps ownership, which is why TearDown() must clear it before
  // the member is destroyed.
  void SetUp() override {
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    engine::sdk::Sdks::SetAnalytics(std::make_shared<engine::sdk::testing::FakeAnalyticsSdk>());
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::ui::RegisterUiTypes(r);
    RegisterServiceTypes(r);
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    SceneFixture::TearDown();
    // The render pipeline and resolution are static settings. Clearing them keeps what one test's
    // service or menu chose from reaching the next test.
    engine::QualitySettings::SetRenderPipeline(nullptr);
    engine::QualitySettings::SetRenderResolution(0, 0);
    engine::Log::SetStderrEnabled(true);
    engine::Assets::Reset();
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
  }
  engine::ui::Text* AddText(const std::string& name, engine::Transform* parent) {
    return engine::ui::factory::CreateText(scene, name, parent, {0.5f, 0.5f}, {0, 0}, {500, 100}, "");
  }
  // The service with its overlay canvas, and the kit's menu under it, started.
  void Make() {
    // The order matters: the service's fields are filled before its ManualStart(), and the service
    // is started before the menu, which is handed it and shows its test groups.
    auto* go = scene.CreateObject("SystemService");
    service = go->AddComponent<SystemService>();
    auto* overlay = engine::ui::factory::CreateCanvas(scene, "Canvas");
    overlay->transform()->SetParent(go->transform(), false);
    service->canvas = overlay;
    service->canvasTransform = overlay->transform();
    auto* levelButtons = scene.CreateObject("LevelButtons", overlay->transform());
    service->levelButtonsRoot = levelButtons;
    AbTests tests;
    service->ManualStart(nullptr, tests.CreateEntries(), nullptr);

    auto* menuObject = scene.CreateObject("DebugMenu", overlay->transform());
    menu = menuObject->AddComponent<Dovra::DebugMenuBase>();
    auto* root = scene.CreateObject("Root", menuObject->transform());
    menu->visibleRoot = root;
    menu->versionsText = AddText("Versions", root->transform());
    menu->resolutionText = AddText("Resolution", root->transform());
    menu->testGroupText = AddText("TestGroups", root->transform());
    menu->statusText = AddText("Status", root->transform());
    menu->fpsToggle = scene.CreateObject("Fps", root->transform())->AddComponent<engine::ui::Toggle>();
    menu->lvMoveToggle = scene.CreateObject("LvMove", root->transform())->AddComponent<engine::ui::Toggle>();
    menu->resetSaveDataButton = engine::ui::factory::CreateButton(scene, "Reset", root->transform(), {0.5f, 0.5f},
                                                                   {0, 0}, {400, 100}, "Reset");
    menu->ManualStart(service);
  }
  // Builds the expected text from the save data at the moment of the call, so after a reset it
  // describes the new groups. Each of the slots 0 to 5 gives one line, ending in a line break even
  // for the last.
  std::string Slots() const {
    std::string text;
    for (int i = 0; i < 6; ++i) text += std::to_string(i) + ": " + service->GetSaveData().testGroupValues[i] + "\n";
    return text;
  }

  std::unique_ptr<engine::Settings> settings;
  // Both pointers refer to components owned by the scene and are valid only until it is torn down.
  SystemService* service = nullptr;
  Dovra::DebugMenuBase* menu = nullptr;
};

TEST_F(DebugMenuTest, ShowsVersionsScreenAndTheSixSlots) {
  Make();
  EXPECT_FALSE(menu->Visible()) << "started hidden";
  EXPECT_FALSE(menu->fpsToggle->isOn());
  EXPECT_FALSE(menu->lvMoveToggle->isOn());
  menu->Show();
  EXPECT_TRUE(menu->Visible());
  EXPECT_EQ(menu->versionsText->text, "app: " + engine::Application::Version() + "\nbuild: 0\n" +
                                          engine::Application::EngineName() + ": " +
                                          engine::Application::EngineVersion());
  EXPECT_EQ(menu->resolutionText->text, "540 x 960 160dpi");  // the headless screen, capped at its dpi
  EXPECT_EQ(menu->testGroupText->text, Slots());
  // Slots() reads the same data as the menu and would agree with it even if the slots were empty.
  // This line pins the start to real group names.
  EXPECT_EQ(menu->testGroupText->text.rfind("0: LevelTable_pexa4ma20\n1: SkinTable_", 0), 0u);
  menu->OnClickClose();
  EXPECT_FALSE(menu->Visible());
}

TEST_F(DebugMenuTest, TogglesShowTheFrameTimeViewAndTheLevelButtonsOnTheOverlay) {
  Make();
  // The canvas is checked after a frame throughout this test, because the service brings it in
  // line with its contents while frames run.
  RunFrames(1);
  EXPECT_FALSE(service->canvas->enabled());
  menu->fpsToggle->SetIsOn(true);
  ASSERT_TRUE(service->GetFpsView());
  EXPECT_TRUE(service->GetFpsView()->Visible());
  RunFrames(2);
  EXPECT_TRUE(service->canvas->enabled());
  // At the fixed 0.02 s per frame both rates are 1 / 0.02 = 50. The comparison stops before the
  // value after "adT: ", and the line that follows it is searched for separately.
  EXPECT_EQ(service->GetFpsView()->text->text.rfind("AVG: 50.0\nSPK: 50.0\n540x960(160)\nadT: ", 0), 0u)
      << service->GetFpsView()->text->text;
  EXPECT_NE(service->GetFpsView()->text->text.find("\naa1 cs0"), std::string::npos);
  menu->fpsToggle->SetIsOn(false);
  EXPECT_FALSE(service->GetFpsView()->Visible());
  RunFrames(1);
  // The view hides at once, but the canvas needs the frame above to follow. With nothing left to
  // show on it, it is switched off again.
  EXPECT_FALSE(service->canvas->enabled());

  menu->lvMoveToggle->SetIsOn(true);
  EXPECT_TRUE(service->levelButtonsRoot->ActiveSelf());
  RunFrames(1);
  EXPECT_TRUE(service->canvas->enabled());
  menu->lvMoveToggle->SetIsOn(false);
  EXPECT_FALSE(service->levelButtonsRoot->ActiveSelf());
}

// After the reset the slots show the groups drawn afresh, and the menu says that nothing more is
// saved this run (the service refuses every save until the game restarts).
TEST_F(DebugMenuTest, AResetShowsTheNewGroupsAndSaysNothingMoreIsSaved) {
  Make();
  menu->Show();
  const std::string before = settings->GetString(SystemService::saveDataSettingsKey);
  // Invoking the button's own event also checks that the menu's ManualStart() connected it.
  menu->resetSaveDataButton->onClick.Invoke();
  EXPECT_EQ(menu->testGroupText->text, Slots());
  EXPECT_TRUE(service->SavesRefused());
  EXPECT_NE(menu->statusText->text.find("Restart the game"), std::string::npos);
  // Although later saves are refused, the reset itself has already written a record; the stored
  // text differs from the one before.
  const std::string fresh = settings->GetString(SystemService::saveDataSettingsKey);
  EXPECT_NE(fresh, before);
  menu->OnClickClose();
  // The status is emptied while the menu is closed, so the text checked below can only come from
  // the second Show().
  menu->SetStatus("");
  menu->Show();
  EXPECT_EQ(menu->statusText->text, Dovra::DebugMenuBase::kSavesRefusedText) << "said again when shown again";
}

}  // namespace
}  // namespace Dovra::HyperCasual
