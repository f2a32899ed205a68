// The game controller's level loop end to end: a level placed under the controller is played to
// a clear, a fail or a reload, decided, and the next level comes from the shipped levels.
#include "course/CourseTypes.h"
#include "course/Goal.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "support/FakeSdks.h"
#include "engine/render/RenderTypes.h"
#include "game/DebugMenuAppCustom.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTypes.h"
#include "ui/JetflightUiTypes.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/ViewTypes.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/CoinSkinListSimpleUIView.h"
#include "ui/views/LevelEvalStars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

class LevelLoopTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    engine::sdk::Sdks::SetAnalytics(std::make_shared<engine::sdk::testing::FakeAnalyticsSdk>());
    dataDir = std::filesystem::temp_directory_path() / ("jetflight-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    RegisterCourseTypes(r);
    RegisterGameTypes(r);
    engine::ui::RegisterUiTypes(r);
    RegisterJetflightUiTypes(r);
    RegisterViewTypes(r);
    engine::ui::InstallUi(loop);
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::Assets::Reset();
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Log::SetStderrEnabled(true);
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  // The game controller with its service, the A/B values forced, and a placed level with a goal.
  void StartGame(const std::vector<std::pair<std::string, std::string>>& ab, int32_t levelIndex) {
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    settings->SetInt(Main::levelIndexKey, levelIndex);
    auto* service = scene.CreateObject("SystemService")->AddComponent<Dovra::HyperCasual::SystemService>();
    auto* go = scene.CreateObject("Main");
    main = go->AddComponent<Main>();
    main->systemService = service;
    main->defaultPlayerTemplate = testman::PlayerTemplate();
    main->SetAbTestOverrides(ab);
    // The interface canvas with the root the levels open their views under.
    auto* canvas = engine::ui::factory::CreateCanvas(scene, "Canvas");
    auto* viewRoot = scene.CreateObject("UIViewRoot", canvas->transform());
    engine::ui::EnsureRectTransform(viewRoot)->Stretch();
    main->uiViewRoot = viewRoot->AddComponent<UIViewRoot>();
    if (withHud) AddHud(canvas->transform());
    auto* levelObject = scene.CreateObject("Placed", go->transform());
    placed = levelObject->AddComponent<Level>();
    placed->playerRoot = scene.CreateObject("PlayerRoot", levelObject->transform())->transform();
    auto* goalObject = scene.CreateObject("Goal", levelObject->transform());
    goalObject->transform()->SetPosition(engine::Vector3(0, 0, 100));
    goal = goalObject->AddComponent<Goal>();
    RunFrames(2);
    ASSERT_EQ(main->GetLevel(), placed);
  }

  // The game controller and its service without a placed level: levels come from the tables.
  void StartFromTables(const std::vector<std::pair<std::string, std::string>>& ab, int32_t levelIndex) {
    settings->SetInt(Main::levelIndexKey, levelIndex);
    auto* service = scene.CreateObject("SystemService")->AddComponent<Dovra::HyperCasual::SystemService>();
    main = scene.CreateObject("Main")->AddComponent<Main>();
    main->systemService = service;
    main->defaultPlayerTemplate = testman::PlayerTemplate();
    main->SetAbTestOverrides(ab);
    RunFrames(2);
  }

  // A resource root that is the shipped one but for the given level tables and level templates.
  void UseAssetsWith(const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    assetRoot = dataDir / "assets";
    fs::create_directories(assetRoot);
    for (const auto& entry : fs::directory_iterator(JETFLIGHT_ASSETS)) {
      const std::string name = entry.path().filename().string();
      if (name != "LevelTables" && name != "Levels") {
        fs::create_directory_symlink(entry.path(), assetRoot / name);
        continue;
      }
      fs::create_directories(assetRoot / name);
      for (const auto& file : fs::directory_iterator(entry.path()))
        fs::create_symlink(file.path(), assetRoot / name / file.path().filename());
    }
    for (const auto& [path, text] : files) {
      fs::remove(assetRoot / path);
      std::ofstream(assetRoot / path) << text;
    }
    engine::Assets::Reset();
    engine::Assets::SetRoot(assetRoot.string());
  }

  int Errors(const std::string& part) {
    int n = 0;
    for (const auto& e : log.Entries())
      if (e.type == engine::LogType::Error && e.message.find(part) != std::string::npos) ++n;
    return n;
  }

  // The main scene's HUD under the canvas, wired to the controller as the scene wires it.
  void AddHud(engine::Transform* canvas) {
    auto hud = engine::Assets::Load<engine::Template>("UI/Hud");
    ASSERT_NE(hud, nullptr);
    engine::GameObject* go = hud->Instantiate(scene, canvas);
    main->retryButton = go->GetComponentInChildren<RetryButtton>(true);
    main->guide = go->GetComponentInChildren<Guide>(true);
    main->timer = go->GetComponentInChildren<Timer>(true);
    main->levelCounter = go->GetComponentInChildren<LevelCounter>(true);
    main->tapToStart = go->GetComponentInChildren<TapToStart>(true);
    main->levelFailText = go->GetComponentInChildren<LevelFailText>(true);
    main->ctaButton = go->transform()->Find("Cta")->gameObject()->GetComponent<engine::ui::Button>();
  }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
  static bool Shown(engine::GameObject* go) { return go && go->ActiveInHierarchy(); }

  bool withHud = false;
  std::unique_ptr<engine::Settings> settings;
  std::filesystem::path dataDir, assetRoot;
  Main* main = nullptr;
  Level* placed = nullptr;
  Goal* goal = nullptr;
};

TEST_F(LevelLoopTest, ClearFailAndReloadDecideIndexCoinsAndInterstitial) {
  enum class End { Clear, Fail, Reload, Back, Next };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> ab;
    int32_t levelIndex;
    End end;
    int32_t indexAfter, coinsAfter;
    bool interstitial;
  } cases[] = {
      {"clear below SkinOpenLevel: advance, no coins", {{"Coin", "4"}, {"SkinOpenLevel", "3"}, {"InterstitialLevel", "3"}}, 1, End::Clear, 2, 0, false},
      {"clear at 4 pays the base", {{"Coin", "4"}, {"SkinOpenLevel", "3"}, {"InterstitialLevel", "3"}}, 4, End::Clear, 5, 11, true},
      {"fail halfway at 5 advances with progress coins", {{"Coin", "5"}, {"Breakable", "2"}, {"SkinOpenLevel", "3"}}, 7, End::Fail, 8, 4, true},
      {"fail at 4 stays", {{"Coin", "4"}, {"Breakable", "2"}}, 7, End::Fail, 7, 0, true},
      {"simple UI 2 never pays", {{"Coin", "5"}, {"SimpleUi", "2"}, {"SkinOpenLevel", "0"}}, 4, End::Clear, 5, 0, true},
      {"reload: same level, no interstitial", {{"Coin", "4"}}, 6, End::Reload, 6, 0, false},
      {"back from the first level stays there", {{"Coin", "4"}}, 0, End::Back, 0, 0, false},
      {"back", {{"Coin", "4"}, {"InterstitialLevel", "9"}}, 5, End::Back, 4, 0, false},
      {"next", {{"Coin", "4"}, {"InterstitialLevel", "2"}}, 5, End::Next, 6, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame(c.ab, c.levelIndex);
    Player* player = placed->GetPlayer();
    ASSERT_NE(player, nullptr);
    switch (c.end) {
      case End::Clear: goal->Touch(player->gameObject()); break;
      case End::Fail:
        player->Warp(engine::Vector3(0, 0, 50));
        player->GetComponent<TestMan>()->BrokenCount = 7;
        break;
      case End::Reload: main->RetryLevel(); break;
      case End::Back: main->systemService->OnPrevLevelButton(); break;
      case End::Next: main->systemService->OnNextLevelButton(); break;
    }
    RunFrames(250);  // the longest wait is 3.5 s
    ASSERT_FALSE(main->LevelResults().empty());
    const auto& result = main->LevelResults().front();
    EXPECT_EQ(result.cleared, c.end == End::Clear);
    EXPECT_EQ(result.failed, c.end == End::Fail);
    EXPECT_EQ(main->LevelIndex(), c.indexAfter);
    EXPECT_EQ(settings->GetInt(Main::levelIndexKey, -1), c.indexAfter);
    EXPECT_EQ(main->GetUserData().Coins(), c.coinsAfter);
    EXPECT_EQ(result.interstitialAsked, c.interstitial);
    // The next run loads the shipped level that the index names.
    ASSERT_NE(main->GetLevel(), nullptr);
    EXPECT_NE(main->GetLevel(), placed);
    EXPECT_EQ(main->GetLevel()->LevelName(), Main::LevelNameAt(main->levelNames, c.indexAfter));
    scene.Clear();
  }
}

TEST_F(LevelLoopTest, EveryShippedLevelLoadsWithAGoalACourseAndCoins) {
  StartGame({{"Coin", "6"}}, 0);
  std::vector<std::string> seen;
  for (size_t i = 0; i < main->levelNames.size(); ++i) {
    main->GetLevel()->ForceClear();
    RunFrames(200);
    Level* level = main->GetLevel();
    if (!level) for (auto& e : log.Entries()) if (e.type != engine::LogType::Info) ADD_FAILURE() << e.message;
    ASSERT_NE(level, nullptr);
    SCOPED_TRACE(level->LevelName());
    seen.push_back(level->LevelName());
    EXPECT_NE(level->GetGoal(), nullptr);
    EXPECT_GE(level->GetGoal()->Corners().size(), 4u);
    EXPECT_GE(level->Course().Points().size(), 4u);
    EXPECT_FALSE(level->Coins().empty());
    EXPECT_NE(level->GetPlayer(), nullptr);
  }
  EXPECT_EQ(seen.front(), "Level2");
  EXPECT_EQ(seen.back(), "Level1") << "the sequence repeats";
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Assets"));
}

TEST_F(LevelLoopTest, EachLevelOpensTheViewItsVariantChoosesAndClosesThePreviousOnes) {
  struct Case {
    const char* simpleUi;
    const char* view;
  } cases[] = {{"-1", "MainUIView"}, {"0", "MainUIView"}, {"3", "MainUIView"}, {"4", "SimpleMainUIView"},
               {"5", "SimpleMainUIView2"}, {"6", "SimpleMainUIView2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simpleUi);
    StartGame({{"SimpleUi", c.simpleUi}, {"Coin", "6"}}, 4);
    MainViewBase* view = placed->MainView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TypeName(), c.view);
    main->RetryLevel();
    RunFrames(5);
    ASSERT_NE(main->GetLevel(), placed);
    std::vector<std::string> open;
    for (engine::Transform* t : main->uiViewRoot->transform()->Children()) open.push_back(t->gameObject()->Name());
    EXPECT_EQ(open, std::vector<std::string>{c.view}) << "one view: the reloaded level's";
    scene.Clear();
  }
}

TEST_F(LevelLoopTest, TheViewCountsCoinsAndShowsTheCoinsEarnedAtTheEnd) {
  StartGame({{"SimpleUi", "0"}, {"Coin", "6"}, {"SkinOpenLevel", "0"}}, 4);
  auto* view = dynamic_cast<MainUIView*>(placed->MainView());
  ASSERT_NE(view, nullptr);
  placed->PlayCoinGetEffect(nullptr);  // a coin picked up
  EXPECT_EQ(view->CoinCount(), 1);
  goal->Touch(placed->GetPlayer()->gameObject());
  RunFrames(3);
  EXPECT_TRUE(view->levelEvalStars->gameObject()->ActiveInHierarchy()) << "the stars of a cleared level";
  RunFrames(140);  // the stars, then the coins fly into the counter during the 3 s wait
  EXPECT_GT(view->CoinCount(), 1);
  EXPECT_EQ(view->CoinCount() + view->coinGetUiAnimation->CoinsInFlight(), 1 + main->calcGetCoins(1.0f));
}

TEST_F(LevelLoopTest, APaidFailureShowsItsCoinsAndAnUnpaidOneDoesNot) {
  for (const char* coin : {"5", "4"}) {
    SCOPED_TRACE(coin);
    StartGame({{"SimpleUi", "0"}, {"Coin", coin}, {"Breakable", "2"}, {"SkinOpenLevel", "0"}}, 7);
    auto* view = dynamic_cast<MainUIView*>(placed->MainView());
    ASSERT_NE(view, nullptr);
    placed->GetPlayer()->Warp(engine::Vector3(0, 0, 50));
    placed->GetPlayer()->GetComponent<TestMan>()->BrokenCount = 7;
    RunFrames(3);
    ASSERT_TRUE(placed->Failed());
    EXPECT_EQ(view->levelEvalStars->gameObject()->ActiveInHierarchy(), std::string(coin) == "5");
    EXPECT_TRUE(view->coinGetUiAnimation->Coins().empty());
    scene.Clear();
  }
}

TEST_F(LevelLoopTest, AMissingViewTemplateIsLoggedAndTheLevelStillPlays) {
  engine::Assets::SetRoot(JETFLIGHT_TEST_ASSETS);  // no UIViews/ there
  StartGame({{"SimpleUi", "0"}, {"Coin", "6"}}, 4);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "View not found: MainUIView"));
  EXPECT_EQ(placed->MainView(), nullptr);
  placed->PlayCoinGetEffect(nullptr);
  goal->Touch(placed->GetPlayer()->gameObject());
  for (int i = 0; i < 400 && main->CompletedLevelRuns() == 0; ++i) RunFrames(1);
  ASSERT_FALSE(main->LevelResults().empty());
  EXPECT_TRUE(main->LevelResults().front().cleared);
  EXPECT_EQ(main->LevelIndex(), 5);
}

// The coin ids of a cleared level are emptied with the index and saved with it: a session that
// ended between the clear and the next load used to hide those coins on the next level.
TEST_F(LevelLoopTest, CoinIdsOfTheLevelLeftDoNotReachTheNextOne) {
  StartGame({{"Coin", "4"}}, 0);
  main->GetCoin(3);
  ASSERT_TRUE(main->GetUserData().HasCoinId(3, false));
  goal->Touch(placed->GetPlayer()->gameObject());
  while (main->LevelIndex() == 0 && main->LevelResults().size() < 2) RunFrames(1);
  main->GetCoin(4);  // picked up after the clear: it counts, but belongs to no level
  // What a restart now would read.
  auto stored = UserData::FromStored(main->systemService->GetSaveData().userData);
  EXPECT_EQ(main->LevelIndex(), 1);
  EXPECT_FALSE(stored.HasCoinId(3, false));
  EXPECT_FALSE(stored.HasCoinId(4, false));
  EXPECT_EQ(stored.TotalCoins(), main->GetUserData().TotalCoins());
  EXPECT_GE(stored.TotalCoins(), 2);
}

// The index of a player at the last 32-bit level stays there (the sequence repeats by the
// remainder) instead of overflowing back to the first level.
TEST_F(LevelLoopTest, TheLargestIndexDoesNotOverflow) {
  StartGame({{"Coin", "4"}}, 0);
  const int32_t last = std::numeric_limits<int32_t>::max();
  main->SetLevelIndexForTest(last - 1, 0, false);
  main->IncrementLevelIndex(+1);
  main->IncrementLevelIndex(+1);
  EXPECT_EQ(main->LevelIndex(), last);
  EXPECT_EQ(settings->GetInt(Main::levelIndexKey), last);
  main->IncrementLevelIndex(-1);
  EXPECT_EQ(main->LevelIndex(), last - 1);
}

// Without coins nothing else saved after a clear: the advance must be durable before the
// interstitial, or a game killed during the advertisement replays the level it cleared.
TEST_F(LevelLoopTest, AClearIsSavedBeforeTheInterstitial) {
  const std::string file = (dataDir / "settings.sqlite3").string();
  settings = engine::Settings::Open(file);
  engine::Settings::SetCurrent(settings.get());
  StartFromTables({{"Coin", "0"}, {"InterstitialLevel", "0"}}, 0);
  ASSERT_NE(main->GetLevel(), nullptr);
  main->GetLevel()->ForceClear();
  while (main->LevelIndex() == 0) RunFrames(1);
  auto other = engine::Settings::Open(file);  // another process's view: only what was committed
  EXPECT_EQ(other->GetInt(Main::levelIndexKey, -1), 1);
}

// A missing level, a broken template, a name too long for the system and an empty table are
// skipped with one error each; the game plays on with what loads.
TEST_F(LevelLoopTest, LevelsThatCannotLoadAreSkipped) {
  UseAssetsWith({{"LevelTables/LevelTable_Faulty.json",
                  R"({"levelNames": ["Missing", "Broken", ")" + std::string(300, 'L') + R"(", "Level2"]})"},
                 {"LevelTables/LevelTable_Empty.json", R"({"levelNames": []})"},
                 {"Levels/Broken.prefab.json", "{ \"name\": "}});
  StartFromTables({{"Coin", "4"}, {"LevelTable", "Faulty"}}, 0);
  ASSERT_NE(main->GetLevel(), nullptr);
  EXPECT_EQ(main->GetLevel()->LevelName(), "Level2");
  EXPECT_EQ(main->LevelIndex(), 3);
  EXPECT_EQ(Errors("レベルがないよ!! ファイル名=Levels/Missing"), 1);
  EXPECT_EQ(Errors("Levels/Broken"), 1);
  main->GetLevel()->ForceClear();
  RunFrames(200);
  ASSERT_NE(main->GetLevel(), nullptr);
  EXPECT_EQ(main->GetLevel()->LevelName(), "Level2") << "the sequence repeats past the broken names";
  EXPECT_EQ(main->LevelIndex(), 7);
  EXPECT_EQ(Errors("レベルがないよ!! ファイル名=Levels/Missing"), 1) << "a name found missing is not tried again";
  scene.Clear();

  // An empty table keeps the built-in list, whose level is not shipped: the Default table's follow.
  log.Clear();
  StartFromTables({{"Coin", "4"}, {"LevelTable", "Empty"}}, 0);
  ASSERT_NE(main->GetLevel(), nullptr);
  EXPECT_EQ(main->GetLevel()->LevelName(), "Level2");
  EXPECT_FALSE(main->NothingToPlay());
}

// When not one level of any list loads, the game says so and stops trying: no error every frame.
TEST_F(LevelLoopTest, NothingToPlayIsSaidOnceAndTheLoopStops) {
  UseAssetsWith({{"LevelTables/LevelTable_Default.json", R"({"levelNames": ["AlsoMissing"]})"},
                 {"LevelTables/LevelTable_Faulty.json", R"({"levelNames": ["Missing"]})"}});
  StartFromTables({{"Coin", "4"}, {"LevelTable", "Faulty"}}, 0);
  RunFrames(100);
  EXPECT_EQ(main->GetLevel(), nullptr);
  EXPECT_TRUE(main->NothingToPlay());
  EXPECT_EQ(main->CompletedLevelRuns(), 0);
  EXPECT_EQ(Errors("レベルがないよ!!"), 3);  // Missing, AlsoMissing, and the built-in Level0
  EXPECT_EQ(Errors("no level can be played"), 1);
}

TEST_F(LevelLoopTest, TheHudStartsWithTheGameAndEachLevelAndTheFirstPressClosesThePage) {
  withHud = true;
  StartGame({{"PressStart", "2"}, {"Coin", "0"}}, 4);
  ASSERT_TRUE(main->tapToStart);
  EXPECT_FALSE(Shown(main->ctaButton.Get())) << "the call-to-action button is hidden at start-up";
  main->ctaButton->onClick.Invoke();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "JumpToStoreLuna called."));
  EXPECT_TRUE(Shown(main->tapToStart->tapToStartViewRoot.Get()));
  EXPECT_EQ(main->tapToStart->levelCounter->text, "关卡\n5");
  EXPECT_FALSE(Shown(main->retryButton->viewRoot.Get())) << "the page carries the retry button";
  main->OnPointerDown(0, engine::Vector2(540, 900));
  EXPECT_FALSE(Shown(main->tapToStart->tapToStartViewRoot.Get()));
  main->OnPointerUp(0);

  // The page's retry button reloads the level; the reloaded level starts the page again.
  main->tapToStart->retryButton->onClick.Invoke();
  RunFrames(3);
  ASSERT_NE(main->GetLevel(), placed);
  EXPECT_FALSE(main->tapToStart->RetryButtonClicked());
  EXPECT_TRUE(Shown(main->tapToStart->tapToStartViewRoot.Get()));
  EXPECT_EQ(main->tapToStart->levelCounter->text, "关卡\n5");
  EXPECT_EQ(main->LevelResults().size(), 1u) << "one reload, not one per frame";
}

TEST_F(LevelLoopTest, WithoutThePageTheRetryButtonTimerCounterAndFailTextFollowTheLoop) {
  withHud = true;
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}, {"TimerUI", "1"}, {"LevelCounterUI", "1"}, {"Coin", "5"},
             {"Breakable", "2"}, {"InterstitialLevel", "0"}},
            7);
  EXPECT_FALSE(main->tapToStart->Enabled());
  EXPECT_TRUE(Shown(main->levelCounter->viewRoot.Get()));
  EXPECT_TRUE(Shown(main->timer->numRoot.Get()));
  EXPECT_GT(main->timer->Time(), 0) << "counting from the level's start";

  // The retry button's latch reloads once and is cleared by the reloaded level.
  main->retryButton->button->onClick.Invoke();
  RunFrames(3);
  ASSERT_NE(main->GetLevel(), placed);
  EXPECT_FALSE(main->retryButton->Clicked());
  EXPECT_LT(main->timer->Time(), 0.1f) << "reset at the level start";
  EXPECT_EQ(main->LevelResults().size(), 1u);

  // A failure with an interstitial to follow (half a minute since the last one) shows the fail
  // text; CoinVersion 5 advances, and the counter follows the index.
  RunFrames(1450);
  Level* level = main->GetLevel();
  level->GetPlayer()->Warp(engine::Vector3(0, 0, 50));
  level->GetPlayer()->GetComponent<TestMan>()->BrokenCount = 7;
  RunFrames(5);
  ASSERT_TRUE(level->Failed());
  EXPECT_TRUE(main->levelFailText->IsShowing());
  EXPECT_GT(main->levelFailText->label->transform()->LocalScale().x, 0);
  const auto& texts = main->levelFailTexts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), main->levelFailText->label->text), texts.end());
  const float atFail = main->timer->Time();
  RunFrames(10);
  EXPECT_GT(main->timer->Time(), atFail) << "a failed level keeps counting";
  RunFrames(100);
  EXPECT_EQ(main->LevelIndex(), 8);
  EXPECT_EQ(main->levelCounter->numRoot->ChildCount(), 1) << "the digit of 8";
  EXPECT_FALSE(main->levelFailText->IsShowing()) << "reset by the next level";
}

TEST_F(LevelLoopTest, ARefusedPurchaseIsNotMadeLaterByCoinsThatArriveWhileTheListIsOpen) {
  StartGame({{"SimpleUi", "5"}, {"Coin", "6"}, {"SkinTable", "7"}, {"SkinOpenLevel", "0"}}, 4);
  auto* view = dynamic_cast<SimpleMainUIView2*>(placed->MainView());
  ASSERT_NE(view, nullptr);
  const SkinTable::Entry crimson = main->GetSkinTable()->Entries()[1];
  ASSERT_EQ(crimson.Price(), 150);
  main->GetUserData().coins = 149;
  view->skinButton->onClick.Invoke();
  RunFrames(2);
  auto* list = main->uiViewRoot->GetComponentInChildren<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  list->Elements()[1]->purchaseButton->onClick.Invoke();
  RunFrames(2);
  EXPECT_EQ(main->GetUserData().Coins(), 149) << "refused";
  // A coin comes in while the list is open, then the level's payout.
  main->GetCoin(901);
  RunFrames(5);
  EXPECT_EQ(main->GetUserData().Coins(), 150);
  EXPECT_FALSE(main->GetUserData().IsUnlockedSkin(crimson.PlayerTemplateId())) << "nothing bought without a tap";
  main->GetLevel()->ForceClear();
  RunFrames(200);
  EXPECT_EQ(main->GetUserData().Coins(), 150 + main->LevelResults().front().coins);
  EXPECT_FALSE(main->GetUserData().IsUnlockedSkin(crimson.PlayerTemplateId()));
}

TEST_F(LevelLoopTest, ABoughtSkinIsChosenInTheListAndTheLevelReloadsWithIt) {
  StartGame({{"SimpleUi", "5"}, {"Coin", "6"}, {"SkinTable", "7"}, {"SkinOpenLevel", "0"}}, 4);
  main->GetUserData().coins = 200;
  placed->MainView()->skinButton->onClick.Invoke();
  RunFrames(2);
  auto* list = main->uiViewRoot->GetComponentInChildren<CoinSkinListSimpleUIView>();
  ASSERT_NE(list, nullptr);
  auto* crimson = list->Elements()[1].Get();
  crimson->purchaseButton->onClick.Invoke();
  RunFrames(2);
  EXPECT_EQ(main->GetUserData().Coins(), 50);
  EXPECT_TRUE(main->GetUserData().IsUnlockedSkin(2));
  const auto saved = UserData::FromStored(main->systemService->LoadUserData<UserData>().ToJson());
  EXPECT_EQ(saved.Coins(), 50) << "saved at once";
  crimson->selectButton->onClick.Invoke();
  RunFrames(3);
  EXPECT_EQ(main->PlayerTemplateId(), 2);
  ASSERT_NE(main->GetLevel(), placed) << "reloaded";
  EXPECT_EQ(main->uiViewRoot->GetComponentInChildren<CoinSkinListSimpleUIView>(), nullptr) << "which closes the list";
}

// The debug menu's coin editor used to save a copy of the record loaded from the service; the
// game controller's own record, saved at the next coin pick-up, then wrote the old balance back.
// It edits the game controller's record now: the edit survives the next pick-up and a restart.
TEST_F(LevelLoopTest, CoinsEditedInTheDebugMenuSurviveTheNextPickUpAndARestart) {
  StartGame({{"SimpleUi", "0"}, {"Coin", "6"}, {"SkinOpenLevel", "0"}}, 4);
  auto* service = main->systemService.Get();
  auto* overlay = engine::ui::factory::CreateCanvas(scene, "Overlay");
  service->canvas = overlay;
  service->canvasTransform = overlay->transform();
  service->debugMenuTemplate = "Dovra/Prefabs/DebugMenu";
  service->ShowDebugMenu();
  auto* menu = dynamic_cast<DebugMenuAppCustom*>(service->DebugMenu());
  ASSERT_NE(menu, nullptr) << "the shipped template";
  EXPECT_TRUE(menu->Visible());
  RunFrames(1);
  EXPECT_TRUE(overlay->enabled()) << "the open menu keeps the overlay on";
  EXPECT_EQ(menu->coinCountLabel->text, std::to_string(main->GetUserData().Coins()));

  const int32_t edited = main->GetUserData().Coins() + 29;
  for (int i = 0; i < 3; ++i) menu->coinPlus10Button->onClick.Invoke();
  menu->coinMinus1Button->onClick.Invoke();
  EXPECT_EQ(menu->coinCountLabel->text, std::to_string(edited));
  menu->saveCoinCountButton->onClick.Invoke();
  EXPECT_EQ(menu->statusText->text, "Saved: " + std::to_string(edited) + " coins");
  EXPECT_EQ(main->GetUserData().Coins(), edited);
  EXPECT_EQ(placed->MainView()->CoinCount(), edited) << "the counter shows the new balance";

  main->GetCoin(17);  // a pick-up saves the game controller's record
  EXPECT_EQ(UserData::FromStored(service->GetSaveData().userData).Coins(), edited + 1);
  RunFrames(1);
  scene.Clear();
  StartFromTables({{"Coin", "6"}}, 4);  // a restart reads the stored record
  EXPECT_EQ(main->GetUserData().Coins(), edited + 1);

  // Below zero is stored as it is.
  service = main->systemService.Get();
  service->canvasTransform = engine::ui::factory::CreateCanvas(scene, "Overlay")->transform();
  service->debugMenuTemplate = "Dovra/Prefabs/DebugMenu";
  service->ShowDebugMenu();
  menu = dynamic_cast<DebugMenuAppCustom*>(service->DebugMenu());
  ASSERT_NE(menu, nullptr);
  menu->EditCoinCount(-(edited + 1) - 7);
  menu->SaveCoinCount();
  EXPECT_EQ(UserData::FromStored(service->GetSaveData().userData).Coins(), -7);

  // After a save-data reset nothing is written, and the menu says so.
  menu->resetSaveDataButton->onClick.Invoke();
  const std::string fresh = settings->GetString(Dovra::HyperCasual::SystemService::saveDataSettingsKey);
  menu->EditCoinCount(50);
  menu->SaveCoinCount();
  EXPECT_EQ(menu->statusText->text, Dovra::DebugMenuBase::kSavesRefusedText);
  EXPECT_EQ(settings->GetString(Dovra::HyperCasual::SystemService::saveDataSettingsKey), fresh);
}

}  // namespace
