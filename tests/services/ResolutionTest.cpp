// The system service's resolution and quality control: what a quality state applies (render
// size, pipeline asset, MSAA, cascades, shadow distance), what it stores, and when it decides.
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/render/RenderPipelineAsset.h"
#include "services/AbTests.h"
#include "services/SystemService.h"
#include "support/FakeSdks.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Dovra::HyperCasual {
namespace {

using engine::QualitySettings;
using engine::RenderPipelineAsset;

std::shared_ptr<RenderPipelineAsset> Asset(int shadowMap) {
  auto a = std::make_shared<RenderPipelineAsset>();
  a->mainLightShadowmapResolution = shadowMap;
  a->renderScale = 0.5f;
  return a;
}

class ResolutionTest : public engine::testing::SceneFixture {
 protected:
  void SetUp() override {
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    engine::sdk::Sdks::SetAnalytics(std::make_shared<engine::sdk::testing::FakeAnalyticsSdk>());
    engine::Log::SetStderrEnabled(false);
    assets = {Asset(1024), Asset(2048), Asset(4096)};
  }
  void TearDown() override {
    SceneFixture::TearDown();
    QualitySettings::SetRenderPipeline(nullptr);
    QualitySettings::SetRenderResolution(0, 0);
    engine::Application::SetScreen(engine::ScreenInfo{});
    engine::Log::SetStderrEnabled(true);
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
  }
  static void Screen(int w, int h, float dpi) {
    engine::ScreenInfo s;
    s.width = w;
    s.height = h;
    s.dpi = dpi;
    engine::Application::SetScreen(s);
  }
  // A service started on the screen set, with a stored record holding `dpi` (0: a new install).
  SystemService* Start(float dpi = 0, int msaa = 1, bool cascade = false) {
    if (dpi > 0)
      settings->SetString(SystemService::saveDataSettingsKey,
                          nlohmann::json{{"urpDpi", dpi}, {"msaa", msaa}, {"shadowCascadeEnabled", cascade}}.dump());
    auto* s = scene.CreateObject("SystemService")->AddComponent<SystemService>();
    s->resolutionSettings.urpAssets = assets;
    s->resolutionSettings.shadowCascadeEnabled = true;
    configure(*s);
    AbTests tests;
    s->ManualStart(nullptr, tests.CreateEntries(), nullptr);
    return s;
  }
  nlohmann::json Stored() const {
    return nlohmann::json::parse(settings->GetString(SystemService::saveDataSettingsKey));
  }

  std::unique_ptr<engine::Settings> settings;
  std::vector<std::shared_ptr<RenderPipelineAsset>> assets;
  std::function<void(SystemService&)> configure = [](SystemService&) {};
};

// The worked example: a 1080 x 2400 portrait screen of 500 dpi.
TEST_F(ResolutionTest, APhoneScreenRendersAtTheStoredDpiAndNeverBelowTheShortSideMinimum) {
  Screen(1080, 2400, 500);
  {
    engine::LogCapture log;
    auto* s = Start(250);
    EXPECT_TRUE(log.Contains(engine::LogType::Info,
                             "SetReso: 540x1200 physicalDpi=500 settingDpi=250 1080x2400 scale=0.5 shadow=2048 msaa=1 "
                             "index=1 cascadeS=false"));
    EXPECT_EQ(QualitySettings::RenderWidth(), 540);
    EXPECT_EQ(QualitySettings::RenderHeight(), 1200);
    EXPECT_EQ(QualitySettings::RenderPipeline(), assets[1]);
    EXPECT_FLOAT_EQ(s->ScreenDpi(), 250);
    scene.Clear();
  }
  // 200 dpi would make the short side 432: it is raised to 480, the long side to 1066.67, which
  // rounds up to 1067 and then to a multiple of 4; the dpi really applied replaces the stored one.
  engine::LogCapture log;
  auto* s = Start(200);
  EXPECT_EQ(QualitySettings::RenderWidth(), 480);
  EXPECT_EQ(QualitySettings::RenderHeight(), 1068);
  EXPECT_NEAR(s->ScreenDpi(), 222.222f, 0.01f);
  EXPECT_NEAR(Stored()["urpDpi"].get<double>(), 222.222, 0.01);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "SetReso: 480x1068 physicalDpi=500 settingDpi=200 1080x2400"));
}

TEST_F(ResolutionTest, ScreensOfEveryShapeGetSizesInMultiplesOfFourAndTheAssetAboveTheLongSide) {
  struct Case {
    int w, h;
    float physicalDpi, dpi;
    int renderW, renderH;
    float applied;
    int shadowMap, index;
  };
  const Case cases[] = {
      {1080, 2400, 500, 500, 1080, 2400, 500, 4096, 2},
      // Asked above the screen's dpi: the long side before the cap chooses, the size is the screen's.
      {1080, 2400, 500, 800, 1080, 2400, 500, 4096, 2},
      {2400, 1080, 500, 250, 1200, 540, 250, 2048, 1},  // landscape
      {720, 1280, 320, 250, 564, 1000, 250, 1024, 0},   // 562.5 x 1000
      {1081, 2401, 500, 250, 544, 1204, 250, 2048, 1},  // 540.5 x 1200.5
      {400, 800, 320, 100, 400, 800, 320, 1024, 0},     // raised past the whole screen, then capped
      {400, 800, 160, 250, 400, 800, 160, 2048, 1},     // a desktop window of 160 dpi
      // No shadow map above 5000: the largest, shown as index -1.
      {2800, 5000, 400, 400, 2800, 5000, 400, 4096, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.physicalDpi << " dpi, asked " << c.dpi);
    Screen(c.w, c.h, c.physicalDpi);
    engine::LogCapture log;
    auto* s = Start();
    const float applied = s->ApplyResolution(c.dpi, 1, false);
    EXPECT_EQ(QualitySettings::RenderWidth(), c.renderW);
    EXPECT_EQ(QualitySettings::RenderHeight(), c.renderH);
    EXPECT_EQ(QualitySettings::RenderWidth() % 4, 0);
    EXPECT_EQ(QualitySettings::RenderHeight() % 4, 0);
    EXPECT_NEAR(applied, c.applied, 0.01f);
    EXPECT_EQ(QualitySettings::RenderPipeline()->mainLightShadowmapResolution, c.shadowMap);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, " index=" + std::to_string(c.index) + " cascadeS=false"));
    scene.Clear();
  }
}

TEST_F(ResolutionTest, TheChosenAssetIsConfiguredForTheState) {
  Screen(1080, 2400, 500);
  auto* s = Start();
  s->ApplyResolution(250, 4, true);
  auto p = QualitySettings::RenderPipeline();
  EXPECT_EQ(p->msaaSampleCount, 4);
  EXPECT_EQ(p->shadowCascadeCount, 2);
  EXPECT_FLOAT_EQ(p->shadowDistance, 256);
  EXPECT_FLOAT_EQ(p->renderScale, 1) << "the render size is the resolution itself";
  for (int odd : {3, 8, 0}) {
    s->ApplyResolution(250, odd, false);
    EXPECT_EQ(p->msaaSampleCount, 1) << odd;
    EXPECT_EQ(p->shadowCascadeCount, 1);
    EXPECT_FLOAT_EQ(p->shadowDistance, 64);
  }
  s->SetShadowDistanceOverride(30);
  EXPECT_FLOAT_EQ(QualitySettings::RenderPipeline()->shadowDistance, 30);
  s->ApplyResolution(250, 1, true);
  EXPECT_FLOAT_EQ(p->shadowDistance, 30) << "the override holds across states";
  s->ClearShadowDistanceOverride();
  EXPECT_FLOAT_EQ(p->shadowDistance, 64) << "back to the stored state's distance";

  s->OnLevelStart(false, true, false);
  EXPECT_TRUE(QualitySettings::RenderPipeline()->supportsCameraOpaqueTexture);
  s->ApplyResolution(500, 1, false);  // another asset takes the level's setting along
  EXPECT_EQ(QualitySettings::RenderPipeline(), assets[2]);
  EXPECT_TRUE(assets[2]->supportsCameraOpaqueTexture);
  s->OnLevelStart(false, false, false);
  EXPECT_FALSE(assets[2]->supportsCameraOpaqueTexture);
}

// Without pipeline assets the current pipeline stays (configured) and the start goes on; a screen
// without a physical dpi keeps its resolution and the stored state, and makes no decisions.
TEST_F(ResolutionTest, NoAssetsOrNoScreenDpiAreLoggedAndKeepWhatIsThere) {
  Screen(1080, 2400, 500);
  assets.clear();
  auto current = std::make_shared<RenderPipelineAsset>();
  QualitySettings::SetRenderPipeline(current);
  {
    engine::LogCapture log;
    auto* s = Start(250, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "解像度がありえない: 1200"));
    EXPECT_EQ(QualitySettings::RenderPipeline(), current);
    EXPECT_EQ(current->msaaSampleCount, 2);
    EXPECT_EQ(QualitySettings::RenderWidth(), 540);
    EXPECT_FLOAT_EQ(s->ScreenDpi(), 250);
    scene.Clear();
  }
  for (float dpi : {0.0f, -1.0f}) {
    SCOPED_TRACE(dpi);
    QualitySettings::SetRenderResolution(0, 0);
    Screen(1080, 2400, dpi);
    engine::LogCapture log;
    auto* s = Start(250);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the render resolution is kept"));
    EXPECT_EQ(QualitySettings::RenderWidth(), 0);
    EXPECT_FLOAT_EQ(s->ScreenDpi(), 250);
    s->TryChangeResolution(100, true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "TryChangeResolution: the screen reports"));
    EXPECT_FLOAT_EQ(s->ScreenDpi(), 250);
    EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryApplyResolution"));
    scene.Clear();
  }
}

TEST_F(ResolutionTest, AChangedStateIsAppliedLoggedAndStored) {
  Screen(1080, 2400, 500);
  auto* s = Start(250);
  engine::LogCapture log;
  s->TryApplyResolution(200, 2, true, 42.5f);
  EXPECT_TRUE(log.Contains(engine::LogType::Info,
                           "TryApplyResolution: fps=42.50 dpi: 250 -> 222.22223 aa: 1 -> 2 shadow: false -> true"));
  const auto stored = Stored();
  EXPECT_NEAR(stored["urpDpi"].get<double>(), 222.222, 0.01);
  EXPECT_EQ(stored["msaa"], 2);
  EXPECT_EQ(stored["shadowCascadeEnabled"], true);
  EXPECT_EQ(QualitySettings::RenderPipeline()->shadowCascadeCount, 2);
  log.Clear();
  s->TryApplyResolution(s->ScreenDpi(), 2, true, 42.5f);
  EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryApplyResolution")) << "the same state changes nothing";
}

// Frames of 0.25 s (4 a second against a 60 Hz display): once the level has run for the
// threshold, the down-only decision steps down and stores the lower state.
TEST_F(ResolutionTest, ASlowLevelStepsDownWhenItCrossesTheThreshold) {
  Screen(1080, 2400, 500);
  engine::Random::InitState(11);
  engine::Time::SetFixedFrameTime(0.25f);
  auto* s = Start(500, 2);
  s->OnLevelStart(false, false, false);
  engine::LogCapture log;
  for (int i = 0; i < 31; ++i) loop.RunFrame(0.25f);
  EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryChangeResolution")) << "7.75 s: not yet";
  loop.RunFrame(0.25f);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "TryChangeResolution: fps=4.00 downOnly=true"));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "TryApplyResolution: fps=4.00 dpi: 500 -> 500 aa: 2 -> 1"));
  EXPECT_EQ(Stored()["msaa"], 1);
  EXPECT_FLOAT_EQ(Stored()["prevFps"].get<float>(), 4);
  EXPECT_EQ(Stored()["prevMsaa"], 2);
  EXPECT_EQ(QualitySettings::RenderPipeline()->msaaSampleCount, 1);
  log.Clear();
  for (int i = 0; i < 20; ++i) loop.RunFrame(0.25f);
  EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryChangeResolution")) << "once per level";

  // The next level start makes the full decision over the whole level.
  s->OnLevelStart(false, false, false);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "TryChangeResolution: fps=4.00 downOnly=false"));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "LevelStart: t=13.000 avgFrameTime=250.00"));
}

TEST_F(ResolutionTest, ALevelWithoutACountedFrameAtTheThresholdMakesNoDecision) {
  Screen(1080, 2400, 500);
  configure = [](SystemService& s) { s.resolutionSettings.resolutionUpdateTimeThreshold = 0.01f; };
  Start(250);
  engine::LogCapture log;
  RunFrames(3);  // the first frame of 0.02 s crosses 0.01 s before any frame was counted
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "without a counted frame; no resolution decision"));
  EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryChangeResolution"));
}

TEST_F(ResolutionTest, APinnedRungHoldsForTheRun) {
  Screen(1080, 2400, 400);
  auto* s = scene.CreateObject("SystemService")->AddComponent<SystemService>();
  s->resolutionSettings.urpAssets = assets;
  s->resolutionSettings.shadowCascadeEnabled = true;
  s->PinQualityRung(2);  // best, no cascades, MSAA 2
  AbTests tests;
  s->ManualStart(nullptr, tests.CreateEntries(), nullptr);
  EXPECT_FLOAT_EQ(s->ScreenDpi(), 400);
  EXPECT_EQ(s->MsaaSamples(), 2);
  EXPECT_FALSE(s->ShadowCascaded());
  EXPECT_EQ(QualitySettings::RenderWidth(), 1080);
  engine::LogCapture log;
  s->TryChangeResolution(500, false);
  EXPECT_FALSE(log.Contains(engine::LogType::Info, "TryChangeResolution"));
  EXPECT_EQ(s->MsaaSamples(), 2);
}

}  // namespace
}  // namespace Dovra::HyperCasual
