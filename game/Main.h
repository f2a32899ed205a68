#pragma once
// The game controller: the one game component the engine drives directly. It starts the game
// (frame rate, A/B tests, services, tables, saved data) and runs the loop of levels: load a
// level, play it until it ends or a move is requested, decide coins and the level index, report
// the end, maybe show an interstitial, repeat. It steps the physics itself, after the level and
// the camera, so the order of all game work in a step is fixed.
//
// The screens reach it through IUiMain: each level opens its main view under `uiViewRoot`. The
// HUD widgets of the main scene (retry button, tap-to-start page, guide, timer, level counter,
// fail text) live across levels: set up at start-up or at each level start, updated every frame
// after the level, and the tap-to-start page closes on the first press on the play area.

#include "data/FailTextTable.h"
#include "data/LevelTable.h"
#include "data/SkinMasterTable.h"
#include "data/SkinTable.h"
#include "data/UserData.h"
#include "engine/assets/AssetJson.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "ghost/NextGhostList.h"
#include "input/PointerState.h"
#include "player/IMain.h"
#include "services/AbTests.h"
#include "services/CpiTestKit.h"
#include "services/SystemService.h"
#include "engine/ui/Button.h"
#include "ui/views/Guide.h"
#include "ui/views/IUiMain.h"
#include "ui/views/LevelCounter.h"
#include "ui/views/LevelFailText.h"
#include "ui/views/RetryButtton.h"
#include "ui/views/TapToStart.h"
#include "ui/views/Timer.h"
#include "ui/views/UIViewRoot.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/LevelComplete.h"
#include "game/PhysicsCameraController.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerReceiver.h"

namespace engine {
class ComponentRegistry;
}  // namespace engine
class Level;

class Main : public engine::Component, public IUiMain {
 public:
  enum class LevelMoveRequest : int32_t { None = 0, Next = 1, Back = 2, Reload = 3, ToLongLevel = 4, ToNormalLevel = 5 };

  static constexpr const char* levelIndexKey = "levelIndex";
  static constexpr const char* longLevelIndexKey = "longLevelIndex";

  // ---- scene settings ----
  std::shared_ptr<engine::Template> defaultPlayerTemplate;
  std::vector<std::string> levelNames{"Level0"};
  std::vector<std::string> longLevelNames{"LevelLongma 1"};
  std::vector<std::string> levelFailTexts{"Try Again!"};
  engine::Ref<LevelComplete> levelComplete;
  std::shared_ptr<engine::Material> defaultSkybox;
  engine::Ref<Dovra::FullScreenInputHandler> inputHandler;
  engine::Ref<PointerReceiver> pointerReceiver;
  engine::Ref<Dovra::HyperCasual::CpiTestKit> cpiTestKit;
  engine::Ref<Dovra::HyperCasual::SystemService> systemService;
  SkinMasterTable skinMasterTable;
  engine::Ref<UIViewRoot> uiViewRoot;
  engine::Ref<RetryButtton> retryButton;
  engine::Ref<Guide> guide;
  engine::Ref<Timer> timer;
  engine::Ref<LevelCounter> levelCounter;
  engine::Ref<TapToStart> tapToStart;
  engine::Ref<LevelFailText> levelFailText;
  // The call-to-action button: bound to JumpToStoreLuna and hidden at start-up.
  engine::Ref<engine::ui::Button> ctaButton;
  using CheckPoint = LevelProgressGauge::CheckPoint;
  std::vector<CheckPoint> levelProgressCheckPoints;
  engine::Ref<engine::Light> directionalLight;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<PhysicsCameraController> physicsCameraController;
  engine::Vector3 cameraOffset{0, 4, -10};
  float cameraAngle = 15;
  engine::Vector3 failedCameraOffset{0, 8, -14};
  float failedCameraAngle = 30;
  // The view once the goal is reached: the man on the pad seen from in front, aside and a little
  // above (so a man who tumbles as he lands, or the goal's crates, do not take him out of view),
  // the arch and the course he came along behind him. The camera swings round him to it over
  // `clearedCameraSwing` seconds (the offset's direction turned about the vertical), so it never
  // cuts across him and its aim turns at a steady rate. It swings round on the side of the arch
  // with more room (the x of the offset mirrored when the man is right of the goal's middle at the
  // clear; the side is kept after that) and comes in to `clearedCameraSwingRadius` from him
  // halfway, passing inside the arch's pillars.
  engine::Vector3 clearedCameraOffset{3.5f, 1.0f, 3.5f};
  float clearedCameraAngle = -12;
  float clearedCameraSwing = 2.5f;
  float clearedCameraSwingRadius = 4;

  template <class V>
  void Reflect(V& v) {
    v("defaultPlayerTemplate", defaultPlayerTemplate);
    v("levelNames", levelNames);
    v("longLevelNames", longLevelNames);
    v("levelFailTexts", levelFailTexts);
    v("cpiTestKit", cpiTestKit);
    v("systemService", systemService);
    v("skinMasterTable", skinMasterTable);
    v("levelComplete", levelComplete);
    v("defaultSkybox", defaultSkybox);
    v("inputHandler", inputHandler);
    v("pointerReceiver", pointerReceiver);
    v("levelProgressCheckPoints", levelProgressCheckPoints);
    v("uiViewRoot", uiViewRoot);
    v("retryButton", retryButton);
    v("guide", guide);
    v("timer", timer);
    v("levelCounter", levelCounter);
    v("tapToStart", tapToStart);
    v("levelFailText", levelFailText);
    v("ctaButton", ctaButton);
    v("directionalLight", directionalLight);
    v("mainCamera", mainCamera);
    v("physicsCameraController", physicsCameraController);
    v("cameraOffset", cameraOffset);
    v("cameraAngle", cameraAngle);
    v("failedCameraOffset", failedCameraOffset);
    v("failedCameraAngle", failedCameraAngle);
    v("clearedCameraOffset", clearedCameraOffset);
    v("clearedCameraAngle", clearedCameraAngle);
    v("clearedCameraSwing", clearedCameraSwing);
    v("clearedCameraSwingRadius", clearedCameraSwingRadius);
  }

  // Starts in the long-level sequence (the command line's --long), as its button would.
  void SetStartInLongSequence(bool start) { startInLongSequence = start; }
  // Values forced for this run only (the command line's --ab), applied at start-up.
  void SetAbTestOverrides(std::vector<std::pair<std::string, std::string>> overrides) {
    abTestOverrides = std::move(overrides);
  }

  // The command line's --skin: every level of this run flies this skin id, owned or not, until the
  // player picks one himself (ChangeSkin). Nothing saved changes. An id without a player template
  // is ignored with a warning at start-up.
  void SetForcedSkin(int32_t skinId) { forcedSkin = skinId; }

  // ---- read-only state for other parts ----
  const AbTests& GetAbTests() const override { return abTests; }
  UserData& GetUserData() { return userData; }
  const UserData& GetUserData() const override { return userData; }
  const std::shared_ptr<SkinTable>& GetSkinTable() const override { return skinTable; }
  int32_t LevelIndex() const override { return levelIndex; }
  int32_t LongLevelIndex() const override { return longLevelIndex; }
  bool LongLevelSequence() const override { return longLevelSequence; }
  int32_t PlayerTemplateId() const override { return playerTemplateId; }
  bool EnableRewardedEffectAtLevelStart() const override { return enableRewardedEffectAtLevelStart; }
  Dovra::SoundManager* SoundManager() const override {
    return systemService ? systemService->SoundManager() : nullptr;
  }
  bool RewardedReady() const override { return systemService && systemService->RewardedReady(); }
  UIViewRoot* GetUIViewRoot() const override { return uiViewRoot.Get(); }
  LevelMoveRequest PendingRequest() const { return levelMoveRequest; }
  bool StartedUp() const { return startedUp; }
  engine::Light* DirectionalLight() const { return directionalLight.Get(); }
  Level* GetLevel() const { return level; }
  const std::vector<CheckPoint>& LevelProgressCheckPoints() const override { return levelProgressCheckPoints; }
  const NextGhostList& GhostDataList() const { return ghostDataList; }
  Dovra::PointerState& GetPointerState() { return pointerState; }
  // Levels played to their end or left since start-up, oldest first (for run reports).
  struct LevelResult {
    std::string name;
    bool longSequence = false;
    bool cleared = false;
    bool failed = false;
    float time = 0;
    int32_t coins = 0;
    bool interstitialAsked = false;  // the interstitial rules allowed one at its end
    float progress = 0;              // share of the course reached when it ended (1 when cleared)
    int32_t skin = 0;                // skin id of the player template flown (0: the scene's default)
  };
  const std::vector<LevelResult>& LevelResults() const { return levelResults; }
  // Runs of the level loop that have finished (decision, payout and interstitial done).
  int32_t CompletedLevelRuns() const { return completedLevelRuns; }
  // No level of any table can be loaded: the game says so on screen and plays nothing (a headless
  // host exits with an error).
  bool NothingToPlay() const { return nothingToPlay; }

  // ---- requests ----
  void SaveUserData();
  // The debug menu's coin editor: the live record's balance becomes `count` (negative allowed),
  // is saved and shown, so the next save (a coin pick-up) keeps it. Returns false when the
  // service refused to write (after a save-data reset).
  bool UpdateCoinCountForDebug(int32_t count);
  void RetryLevel() override { levelMoveRequest = LevelMoveRequest::Reload; }
  void GetCoin(int32_t id) override;
  void ChangeSkin(const SkinTable::Entry& entry) override;
  bool PurchaseSkin(const SkinTable::Entry& entry) override;
  void ChangeToLongLevelSequence() override;
  void ChangeToNormalLevelSequence() override;
  void PlayRewardAds() override;
  void AddNextGhostData(std::shared_ptr<GhostData> ghost);
  void JumpToStoreLuna();
  void OnPointerDown(int32_t pointerId, engine::Vector2 screenPosition);
  void OnPointerUp(int32_t pointerId);
  void VibrateWeak() override;
  void VibrateStrong() override;

  // The target frame rate for a display refresh rate given as a ratio: rounded to the nearest
  // integer, ties to even (59.94 Hz gives 60, 72.5 Hz gives 72).
  static int TargetFrameRateFor(int numerator, int denominator);
  // The name at `index` of a sequence that repeats without end (a negative index counts back
  // from the end).
  static const std::string& LevelNameAt(const std::vector<std::string>& names, int32_t index);
  // Whether the level at `levelIndex` is the last of a pass through a table of `levelCount` levels.
  static bool JustLooped(int32_t levelIndex, int32_t levelCount);
  // The coins a run that ended at `progress` earns.
  int32_t calcGetCoins(float progress) const;
  // Adds to the active sequence's index, within [0, the largest 32-bit index] (the sequence repeats
  // by the remainder, so the largest index keeps playing), and sets it in the settings; empties the
  // sequence's collected coin ids, which belonged to the level left. The caller saves (one
  // durable save for the index and the coins of a decision).
  void IncrementLevelIndex(int32_t additive);
  // The camera's target pose for this physics step; always true.
  bool TryCalcCameraTarget(engine::Vector3& targetPos, engine::Quaternion& targetRot) const;
  // The camera's offset (course frame) and angle `seconds` after the clear, swinging from the
  // flight's to the cleared ones; `side` is the man's place across the course from the goal's
  // middle (metres, positive to the right).
  void ClearedCameraPlacement(float seconds, float side, engine::Vector3& offset, float& angle) const;
  // The camera's pose at level start: `cameraOffset` from the man, pitched by `cameraAngle`
  // from the line to him, as the target pose would put it, so the first frames do not swing.
  void StartCameraPose(const engine::Vector3& man, engine::Vector3& position, engine::Quaternion& rotation) const;
  void FixedUpdateCamera(float deltaTime);
  // The man's place across the course from the goal's middle (metres, positive to the right).
  float ManSideOfGoal() const;

  // Payout, advance and wait of a failed run.
  struct FailDecision {
    bool payout = false;
    bool advance = false;
    float wait = 1.5f;
  };
  static FailDecision DecideFailed(const AbTests& tests, bool longSequence, int32_t levelIndex);
  // Whether a cleared run pays coins.
  static bool ClearedPaysCoins(const AbTests& tests, int32_t levelIndex);

  // Tests: A/B values without the system service's draw.
  void SetAbTestsForTest(const AbTests& tests) { abTests = tests; }
  void SetLevelIndexForTest(int32_t index, int32_t longIndex, bool longSequence) {
    levelIndex = index;
    longLevelIndex = longIndex;
    longLevelSequence = longSequence;
  }
  void SetUserDataForTest(const UserData& data) { userData = data; }
  void SetLevelForTest(Level* l) { level = l; }

  // ---- engine callbacks ----
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine CoLevel();
  void LoadLevel();
  // The index part of IncrementLevelIndex: clamped, set in the settings, the coin ids emptied.
  void AdvanceIndex(int32_t additive);
  // The level the active sequence names, skipping (for this session) names whose template is
  // missing or broken, then falling back to the Default table's names and the built-in list, and
  // from the long sequence to the normal one. Null when nothing at all can be loaded.
  Level* LoadPlayableLevel();
  Level* InstantiateLevel(const std::string& path);
  void ShowNothingToPlay();
  // A description of the saved progress, for the kill test's log line.
  std::string ProgressText() const;
  void OnLevelStart();
  engine::Routine CoCleared(float progress, int32_t coinsCount);
  engine::Routine CoFailed(float progress, int32_t coinsCount, bool skipAds);
  bool LevelActive() const;
  void RecordResult();
  void UpdateWidgets(float deltaTime);
  void LoadTables();
  void SkinRandomChoose();

  AbTests abTests;
  UserData userData;
  std::shared_ptr<SkinTable> skinTable;
  std::vector<std::pair<std::string, std::string>> abTestOverrides;
  std::optional<int32_t> forcedSkin;
  int32_t levelIndex = 0;
  int32_t longLevelIndex = 0;
  bool longLevelSequence = false;
  bool startInLongSequence = false;
  int32_t playerTemplateId = 0;
  int32_t levelSkin = 0;  // the skin id whose template the current level flies
  bool enableRewardedEffectAtLevelStart = false;
  LevelMoveRequest levelMoveRequest = LevelMoveRequest::None;
  bool startedUp = false;
  Level* level = nullptr;
  std::string levelName;
  bool levelIncremented = false;
  Dovra::PointerState pointerState;
  NextGhostList ghostDataList;
  bool coLevelRunning = false;
  engine::RoutineHandle levelRoutine;
  // Runs in a row that an exception ended before their end; a few mean the loop cannot go on.
  int32_t brokenLevelRuns = 0;
  // Name lists to fall back to, in order, when every name of the active list fails to load.
  std::vector<std::vector<std::string>> levelNameFallbacks, longLevelNameFallbacks;
  // Resource paths found unloadable this session, skipped without another try.
  std::vector<std::string> unplayableLevels;
  bool nothingToPlay = false;
  bool playRewarded = false;
  float levelTime = 0;
  float clearedCameraSeconds = 0;  // physics time since the clear, for the camera's swing
  // The man's place across the course at the clear: the swing keeps the side it chose then, for a
  // man who slides across the goal's middle as he lands would otherwise send the camera across in
  // front of him (and out of its view) to the other side.
  float clearedCameraSide = 0;
  uint64_t pointerDownListener = 0, pointerUpListener = 0;
  std::vector<LevelResult> levelResults;
  int32_t completedLevelRuns = 0;
};

void RegisterGameTypes(engine::ComponentRegistry& registry);
