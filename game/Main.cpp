/*
 * Runs the game around the levels: chooses and loads them, pays coins, saves progress and places
 * the camera. Start reads settings, test values, tables and user data. Update then keeps one
 * CoLevel routine going; it loads a level, waits until that ends or a move is requested, settles
 * the result and finishes, whereupon the next Update starts another. Level changes are asked for
 * through `levelMoveRequest`, so a level is replaced only inside LoadLevel. FixedUpdate steps the
 * level, the camera and physics. `longLevelSequence` selects which index and name list these
 * methods work on.
 */
#include "game/Main.h"

#include "data/TableAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/KillPoint.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/DebugMenuAppCustom.h"
#include "game/Level.h"
#include "game/LevelComplete.h"
#include "course/Goal.h"
#include "game/PhysicsCameraController.h"
#include "ghost/GhostData.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerReceiver.h"
#include "player/Player.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Log;

namespace {

// Runs of the level loop in a row that may end by an exception before the loop gives up.
constexpr int32_t kMaxBrokenLevelRuns = 3;
// What the game shows when not one level can be loaded.
constexpr const char* kNothingToPlayTemplate = "Game/NothingToPlay";

}  // namespace

// Turns the display's refresh fraction into whole frames per second: 60000/1001 is 59.94 and
// becomes 60. A zero denominator means the rate is unknown and also gives 60.
int Main::TargetFrameRateFor(int numerator, int denominator) {
  if (denominator == 0) return 60;
  auto hz = static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
  return static_cast<int>(std::nearbyint(hz));  // the default rounding mode: ties to even
}

void Main::Start() {
  const engine::ScreenInfo screen = engine::Application::Screen();
  engine::Application::SetTargetFrameRate(TargetFrameRateFor(screen.refreshNumerator, screen.refreshDenominator));

  // Returning here leaves `startedUp` false, which keeps Update and FixedUpdate idle for good.
  if (!systemService) {
    Log::Error("Main: no system service in the scene; the game cannot start");
    return;
  }
  systemService->ManualStart(cpiTestKit.Get(), abTests.CreateEntries(), nullptr);
  systemService->OnPrevLevelButton = [this] { levelMoveRequest = LevelMoveRequest::Back; };
  systemService->OnNextLevelButton = [this] { levelMoveRequest = LevelMoveRequest::Next; };

  // The test values have to be settled before LoadTables, because they name the tables to load.
  for (auto& [prefix, value] : abTestOverrides) abTests.SetOverride(prefix, value);
  abTests.FetchAssigned(systemService->GetAbTestValueList());

  LoadTables();

  auto& settings = engine::Settings::Current();
  levelIndex = settings.GetInt(levelIndexKey, 0);
  longLevelIndex = settings.GetInt(longLevelIndexKey, 0);
  if (startInLongSequence) longLevelSequence = true;

  userData = systemService->LoadUserData<UserData>();
  // Needs the skin table, so it comes after LoadTables.
  userData.Migration(skinTable.get(), [this] { SaveUserData(); });

  if (retryButton) retryButton->ManualStart(this);
  if (guide) guide->ManualStart(this);
  if (timer) timer->ManualStart(this);
  if (levelCounter) levelCounter->Set(this, levelIndex);

  // The starting skin is decided by steps in which a later one wins: the table's first entry, the
  // rewarded skin while its effect lasts, a random draw (which leaves the rewarded skin alone),
  // and last a forced skin.
  const auto& entries = skinTable ? skinTable->Entries() : std::vector<SkinTable::Entry>{};
  playerTemplateId = entries.empty() ? 0 : entries.front().PlayerTemplateId();
  enableRewardedEffectAtLevelStart = userData.EnableRewardedEffect();
  if (enableRewardedEffectAtLevelStart) playerTemplateId = SkinMasterTable::SuperManId;

  int simpleUi = abTests.SimpleUiVersion();
  if (simpleUi == 2 || simpleUi == 3) SkinRandomChoose();
  if (abTests.RewardVersion() > 0) systemService->LoadRewarded();
  // An id without a template is dropped once here; otherwise LoadLevel would apply it again at
  // each level and fall back each time.
  if (forcedSkin && !skinMasterTable.FindPlayerTemplateById(*forcedSkin)) {
    Log::Warning("--skin {}: no player template has that skin id; flying the saved choice", *forcedSkin);
    forcedSkin.reset();
  }
  if (forcedSkin) playerTemplateId = *forcedSkin;
  if (ctaButton) {
    ctaButton->onClick.RemoveAllListeners();
    ctaButton->onClick.AddListener([this] { JumpToStoreLuna(); });
    ctaButton->gameObject()->SetActive(false);
  }

  // The receiver's presses come here, so the tap-to-start page can close on the same press.
  if (pointerReceiver) {
    pointerReceiver->pointerState = nullptr;
    pointerDownListener =
        pointerReceiver->onDown.AddListener([this](int32_t id, engine::Vector2 p) { OnPointerDown(id, p); });
    pointerUpListener = pointerReceiver->onUp.AddListener([this](int32_t id) { OnPointerUp(id); });
  }
  startedUp = true;
}

void Main::OnDestroy() {
  // The listeners capture `this`, so they have to go before this object does, or a later press
  // would call into a destroyed Main.
  if (pointerReceiver) {
    pointerReceiver->onDown.RemoveListener(pointerDownListener);
    pointerReceiver->onUp.RemoveListener(pointerUpListener);
  }
}

// Wraps the index round the list in both directions: with three names, index 7 gives 1, and -1
// gives (-1 + 3) % 3 = 2. For an empty list it returns a static empty string, so the reference
// stays valid.
const std::string& Main::LevelNameAt(const std::vector<std::string>& names, int32_t index) {
  static const std::string none;
  if (names.empty()) return none;
  const auto n = static_cast<int64_t>(names.size());
  return names[static_cast<size_t>(((static_cast<int64_t>(index) % n) + n) % n)];
}

bool Main::LevelActive() const { return level && level->gameObject()->ActiveInHierarchy(); }

void Main::Update() {
  if (!startedUp) return;
  if (coLevelRunning && levelRoutine.Valid() && levelRoutine.Done()) {
    // The run ended without reaching its end: an exception left it (the routine logged it).
    // Waiting for it would stall the game for good; a fresh run loads the level again.
    coLevelRunning = false;
    // CoLevel sets the count back to 0 when a run completes, so only failures in a row add up: two
    // broken runs followed by a good one start again from 0, a third broken one gives up.
    if (++brokenLevelRuns >= kMaxBrokenLevelRuns) {
      Log::Error("Main: the level loop failed {} times in a row", brokenLevelRuns);
      ShowNothingToPlay();
    }
  }
  if (!coLevelRunning && !nothingToPlay) {
    // Set before the routine starts, so that a run which clears the flag straight away is not
    // marked as running again.
    coLevelRunning = true;
    levelRoutine = StartRoutine(CoLevel());
  }
  if (inputHandler) pointerState.UpdatePositions(*inputHandler);
  if (!LevelActive()) return;
  const float dt = engine::Time::DeltaTime();
  level->ManualUpdate(dt, pointerState);
  // The clock stops when the level ends, so the wait after a clear or a fail is not part of the
  // recorded time.
  if (!level->End()) levelTime += dt;
  UpdateWidgets(dt);
  if (physicsCameraController) physicsCameraController->ManualUpdate(dt);
}

void Main::UpdateWidgets(float dt) {
  const Player* player = level->GetPlayer();
  if (retryButton) {
    retryButton->ManualUpdate(dt, player);
    if (retryButton->Clicked()) RetryLevel();
  }
  if (tapToStart) {
    tapToStart->ManualUpdate(dt, player);
    if (tapToStart->RetryButtonClicked()) RetryLevel();
  }
  if (guide) guide->ManualUpdate(dt, player, pointerState);
  if (timer) timer->ManualUpdate(dt, !level->Cleared());
  if (levelFailText) levelFailText->ManualUpdate(dt);
}

// The level acts first, so that whatever its objects ask of their bodies is in place when Simulate
// runs. The camera target is taken before that, from positions this simulation has not moved yet.
// With no active level Simulate is not called either, so physics stands still.
void Main::FixedUpdate() {
  if (!startedUp || !LevelActive()) return;
  const float dt = engine::Time::FixedDeltaTime();
  level->ManualFixedUpdate(dt, pointerState);
  FixedUpdateCamera(dt);
  engine::Physics::Simulate(dt);
}

void Main::LateUpdate() {
  if (inputHandler) inputHandler->ManualLateUpdate();
}

void Main::OnPointerDown(int32_t pointerId, engine::Vector2 screenPosition) {
  pointerState.OnDown(pointerId, screenPosition);
  if (tapToStart) tapToStart->SetInvisible();
}

void Main::OnPointerUp(int32_t pointerId) { pointerState.OnUp(pointerId); }

// Computes where the camera should be and how it should look, without moving it; FixedUpdateCamera
// passes the result on. Without a player the camera's present pose is the target, so it stays
// where it is.
bool Main::TryCalcCameraTarget(engine::Vector3& targetPos, engine::Quaternion& targetRot) const {
  const engine::Vector3 c = mainCamera ? mainCamera->transform()->Position() : engine::Vector3(0.0f);
  Player* player = level ? level->GetPlayer() : nullptr;
  if (!player) {
    targetPos = c;
    targetRot = mainCamera ? mainCamera->transform()->Rotation() : engine::Quaternion(1, 0, 0, 0);
    return true;
  }
  const engine::Vector3 p = player->Position();
  const engine::Vector3 h = level->CameraForwardHint();
  const GhostData* ghost = player->RecordingGhostData();
  const bool broke = ghost && ghost->BreakInfo.has_value();
  // A failed level changes to the failed framing, except when the run holds a break and
  // ObstacleBreakVersion is 2 or more: then the normal framing stays.
  const bool normal = !level->Failed() || (broke && abTests.ObstacleBreakVersion() >= 2);
  engine::Vector3 offset = normal ? cameraOffset : failedCameraOffset;
  float angle = normal ? cameraAngle : failedCameraAngle;
  // The cleared view frames the man on the pad as it is: a break on the way does not push it out.
  const bool cleared = level->Cleared();
  // While the clear clock is still 0 the side is measured afresh. After that the side stored by
  // FixedUpdateCamera counts, so the swing does not change direction when the man crosses the
  // goal's middle.
  if (cleared) ClearedCameraPlacement(clearedCameraSeconds, clearedCameraSeconds > 0 ? clearedCameraSide : ManSideOfGoal(),
                                      offset, angle);
  // After a break the camera stands three times as far away: an offset of (0, 2, -6) becomes (0,
  // 6, -18).
  const float distance = broke && !cleared ? 3.0f : 1.0f;
  const engine::Quaternion course = engine::LookRotation(h, engine::kUp);

  engine::Vector3 axis = engine::Normalize(engine::Cross(engine::kUp, h));
  // Swung round the man, the camera pitches about the horizontal axis of its own line to him, not
  // the course's nor its target's (the body lags the swing: either would roll the view).
  if (cleared) axis = engine::Normalize(engine::Cross(engine::kUp, engine::Vector3(p.x - c.x, 0, p.z - c.z)));
  // The test fails for a zero axis and for NaN alike, so a line running straight up or down, which
  // has no horizontal axis, gets no tilt and does not spoil the rotation.
  const engine::Quaternion tilt =
      engine::Dot(axis, axis) > 0 ? engine::AngleAxis(angle, axis) : engine::Quaternion(1, 0, 0, 0);
  const engine::Quaternion look = engine::LookRotation(engine::Normalize(p - c), engine::kUp);
  targetPos = p + (course * offset) * distance;
  targetRot = tilt * look;
  return true;
}

// Blends from the flight framing to the cleared one as `seconds` runs up to `clearedCameraSwing`.
// Angle and radius are blended apart from each other, so the camera travels round the man and not
// straight through him. A swing time of 0 or less goes to the end pose at once.
void Main::ClearedCameraPlacement(float seconds, float side, engine::Vector3& offset, float& angle) const {
  const float x = clearedCameraSwing > 0 ? std::clamp(seconds / clearedCameraSwing, 0.0f, 1.0f) : 1.0f;
  // Smoothstep, slow at both ends: x = 0.25 gives 0.0625 * 2.5 = 0.156, and x = 0.5 gives 0.5.
  const float s = x * x * (3 - 2 * x);
  const engine::Vector3& a = cameraOffset;
  engine::Vector3 b = clearedCameraOffset;
  // The camera ends on the side opposite to the man's offset from the goal: side 2 with b.x 3
  // gives a positive product, so b.x becomes -3. A side of 0 keeps the configured one.
  if (side * b.x > 0) b.x = -b.x;  // round the side with more room
  // Round the man the shorter way, coming in to the swing radius halfway.
  const float fromYaw = std::atan2(a.x, a.z), toYaw = std::atan2(b.x, b.z);
  // The remainder brings the turn into -180 to 180 degrees: from 170 to -170 the plain difference
  // is -340, the turn used is +20.
  const float turn = std::remainder(toYaw - fromYaw, 2 * engine::math::kPi);
  const float yaw = fromYaw + turn * s;
  const float ra = std::hypot(a.x, a.z), rb = std::hypot(b.x, b.z);
  // The dip is what has to come off the mean radius to reach the swing radius. With ra 10, rb 6
  // and a swing radius of 5 it is 8 - 5 = 3, so at s = 0.5 the radius is 10 - 2 - 3 = 5. The sine
  // is 0 at both ends, which keeps ra and rb there.
  const float dip = clearedCameraSwingRadius > 0 ? std::max((ra + rb) / 2 - clearedCameraSwingRadius, 0.0f) : 0.0f;
  const float radius = std::max(ra + (rb - ra) * s - dip * std::sin(engine::math::kPi * s),
                                std::min({clearedCameraSwingRadius, ra, rb}));
  offset = engine::Vector3(radius * std::sin(yaw), a.y + (b.y - a.y) * s, radius * std::cos(yaw));
  angle = cameraAngle + (clearedCameraAngle - cameraAngle) * s;
}

// The pose a level opens with. The offset is taken along the world axes, not turned into the
// course as in TryCalcCameraTarget. With a zero offset there is no direction to look in, and the
// identity rotation stands in before the tilt.
void Main::StartCameraPose(const engine::Vector3& man, engine::Vector3& position, engine::Quaternion& rotation) const {
  position = man + cameraOffset;
  const engine::Vector3 d = engine::Normalize(man - position);
  const engine::Quaternion look =
      engine::Dot(d, d) > 0 ? engine::LookRotation(d, engine::kUp) : engine::Quaternion(1, 0, 0, 0);
  rotation = engine::AngleAxis(cameraAngle, engine::kRight) * look;
}

// The man's distance from the goal across the course, with a sign: for a course along +z, positive
// is towards +x. Without a player or a goal it is 0, which ClearedCameraPlacement takes as no
// preference.
float Main::ManSideOfGoal() const {
  Player* player = level ? level->GetPlayer() : nullptr;
  if (!player || !level->GetGoal()) return 0;
  const engine::Vector3 across = engine::Normalize(engine::Cross(engine::kUp, level->CameraForwardHint()));
  return engine::Dot(player->Position() - level->GetGoal()->transform()->Position(), across);
}

void Main::FixedUpdateCamera(float deltaTime) {
  if (!physicsCameraController) return;
  const bool cleared = level && level->Cleared();
  // The side is taken once, in the first step after the clear, before the clock leaves 0. The
  // clock goes back to 0 while the level is not cleared, so the next clear measures anew.
  if (cleared && clearedCameraSeconds == 0) clearedCameraSide = ManSideOfGoal();
  clearedCameraSeconds = cleared ? clearedCameraSeconds + deltaTime : 0;
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (TryCalcCameraTarget(pos, rot)) physicsCameraController->ManualFixedUpdate(deltaTime, pos, rot);
}

// One run of one level. Each normal way out clears `coLevelRunning`; Update takes a finished
// routine with the flag still set as a broken run.
engine::Routine Main::CoLevel() {
  LoadLevel();
  if (!level) {  // nothing at all can be played (said on screen); no new run starts
    coLevelRunning = false;
    co_return;
  }
  levelTime = 0;
  // Done after LoadLevel has replaced the old level, so that assets which only that one used can
  // be released.
  if (auto op = engine::Assets::UnloadUnusedAssets())
    while (!op->IsDone()) co_await engine::NextFrame();

  while (!level->End() && levelMoveRequest == LevelMoveRequest::None) {
    if (playRewarded) {
      playRewarded = false;
      if (skinMasterTable.FindPlayerTemplateById(SkinMasterTable::SuperManId)) co_await systemService->CoShowRewarded();
      if (systemService->LastRewardedReceived()) {
        userData.SetLastRewardedReceivedTime(UserData::LocalNow());
        SaveUserData();
        systemService->LoadRewarded();
        systemService->ResetInterstitialTimer();
        playerTemplateId = SkinMasterTable::SuperManId;
        // The new skin takes effect only when a player is created, so the same level is loaded
        // again.
        levelMoveRequest = LevelMoveRequest::Reload;
        break;
      }
    }
    co_await engine::NextFrame();
  }

  bool skipAds = userData.EnableRewardedEffect();
  int32_t coinsCount = 0;
  // A copy, because the waits below let the player set a new request. The switch and the reset
  // after it have to go by the one that ended the loop.
  const LevelMoveRequest request = levelMoveRequest;
  // Has to come before the switch, which may move the index or change the sequence that the record
  // describes.
  RecordResult();
  switch (request) {
    case LevelMoveRequest::None: {
      const float progress = level->Cleared() ? 1.0f : level->MeasureProgress();
      coinsCount = calcGetCoins(progress);
      if (level->Cleared())
        co_await CoCleared(progress, coinsCount);
      else if (level->Failed())
        co_await CoFailed(progress, coinsCount, skipAds);
      break;
    }
    case LevelMoveRequest::Next:
      IncrementLevelIndex(+1);
      SaveUserData();
      break;
    case LevelMoveRequest::Back:
      IncrementLevelIndex(-1);
      SaveUserData();
      break;
    case LevelMoveRequest::Reload: skipAds = true; break;
    // Only the flag changes. Each sequence has an index of its own, so play goes on where that
    // sequence was left.
    case LevelMoveRequest::ToLongLevel:
      skipAds = true;
      longLevelSequence = true;
      break;
    case LevelMoveRequest::ToNormalLevel:
      skipAds = true;
      longLevelSequence = false;
      break;
  }
  // After a clear or a fail nothing is reset, so a request made during the wait stays; it ends the
  // next run's loop at once and is carried out there.
  if (request != LevelMoveRequest::None) levelMoveRequest = LevelMoveRequest::None;

  if (levelCounter) levelCounter->Set(this, levelIndex);
  // The index has already moved on here: with InterstitialLevel 3, clearing the level at index 2
  // asks for the ad.
  if (!skipAds && levelIndex >= abTests.InterstitialLevel()) {
    levelResults.back().interstitialAsked = true;
    co_await systemService->CoTryShowInterstitial(30, "");
  }
  ++completedLevelRuns;
  brokenLevelRuns = 0;
  coLevelRunning = false;
}

engine::Routine Main::CoCleared(float progress, int32_t coinsCount) {
  if (levelComplete) levelComplete->Show();
  if (abTests.SoundVersion() > 0)
    if (Dovra::SoundManager* sound = SoundManager()) sound->PlaySe("Goal", 0, false, true, 1, 0, false);
  // Decided once, before the index moves, since the answer depends on the index. The animation and
  // the payout below therefore agree.
  const bool isGetCoin = ClearedPaysCoins(abTests, levelIndex);
  if (isGetCoin) level->PlayCoinGetUiAnimation(progress, coinsCount, longLevelSequence);
  co_await engine::WaitForSeconds(3);
  // This and the report below describe the level just played, so both come before
  // IncrementLevelIndex.
  if (cpiTestKit) cpiTestKit->OnLevelEnd(JustLooped(levelIndex, static_cast<int32_t>(levelNames.size())));
  systemService->OnLevelEnd(longLevelSequence, true);
  IncrementLevelIndex(+1);
  if (isGetCoin) {
    userData.AddCoin(coinsCount);
    if (!levelResults.empty()) levelResults.back().coins = coinsCount;
  }
  // The advance and the payout in one durable save, now: the interstitial that may follow can
  // take long, and a game killed during it must not replay the level it cleared.
  SaveUserData();
  engine::KillPoint::Pass("level-cleared", [this] { return ProgressText(); });
}

engine::Routine Main::CoFailed(float progress, int32_t coinsCount, bool skipAds) {
  // One decision, taken before anything moves, governs the animation, the wait, the payout and the
  // advance.
  const FailDecision d = DecideFailed(abTests, longLevelSequence, levelIndex);
  // The fail text shows when an interstitial will follow the wait.
  if (levelFailText && !skipAds && levelIndex >= abTests.InterstitialLevel() &&
      d.wait + systemService->InterstitialTimer() > 30)
    levelFailText->Show();
  if (d.payout) level->PlayCoinGetUiAnimation(progress, coinsCount, longLevelSequence);
  co_await engine::WaitForSeconds(d.wait);
  if (d.payout) {
    userData.AddCoin(coinsCount);
    if (!levelResults.empty()) levelResults.back().coins = coinsCount;
  }
  if (d.advance) IncrementLevelIndex(+1);
  if (d.payout || d.advance) SaveUserData();  // one durable save for both
  systemService->OnLevelFail(longLevelSequence, true);
}

// The rules are tried in order and the first that fits decides. SimpleUiVersion 1 to 3 switches
// both flags off. In the long sequence coin version 4 or more switches both on. Otherwise the
// first flag needs coin version 5 or more and an index from SkinOpenLevel on, the second exactly
// version 5; so version 6 at a high enough index gives true, false and a wait of 1.5 seconds.
Main::FailDecision Main::DecideFailed(const AbTests& t, bool longSequence, int32_t levelIndex) {
  const int simpleUi = t.SimpleUiVersion();
  if (simpleUi >= 1 && simpleUi <= 3) return {false, false, 1.5f};
  if (longSequence && t.CoinVersion() >= 4) return {true, true, simpleUi >= 4 ? 1.5f : 3.5f};
  return {t.CoinVersion() >= 5 && levelIndex >= t.SkinOpenLevel(), t.CoinVersion() == 5, 1.5f};
}

// The coin version limit matches calcGetCoins, which returns 0 below 4, so no animation is played
// for an empty payout on that account.
bool Main::ClearedPaysCoins(const AbTests& t, int32_t levelIndex) {
  const int simpleUi = t.SimpleUiVersion();
  return t.CoinVersion() > 3 && levelIndex >= t.SkinOpenLevel() && !(simpleUi >= 1 && simpleUi <= 3);
}

// With 10 levels, indexes 9 and 19 end a pass and 10 does not. The sum is made in 64 bits, so the
// largest index does not overflow.
bool Main::JustLooped(int32_t levelIndex, int32_t levelCount) {
  // The index keeps growing over the passes through the table, so the end of a pass is every
  // multiple of the count, not only the first.
  return levelCount > 0 && levelIndex >= 0 && (static_cast<int64_t>(levelIndex) + 1) % levelCount == 0;
}

int32_t Main::calcGetCoins(float progress) const {
  Log::Info("progress: {0}", progress);
  if (abTests.CoinVersion() < 4) return 0;
  if (longLevelSequence) {
    int32_t sum = 0;
    for (const auto& c : levelProgressCheckPoints)
      if (c.Progress <= progress) sum += c.Amount;
    return sum;
  }
  const int32_t base = levelIndex / 3 + 10;
  if (abTests.CoinVersion() < 5) return base;
  // Single precision on purpose: 10 * 0.3f rounds to exactly 3.
  const float b = static_cast<float>(base);
  if (progress < 0.3f) return 0;
  if (progress < 0.6f) return static_cast<int32_t>(std::ceil(b * 0.3f));
  if (progress < 1.0f) return static_cast<int32_t>(std::ceil(b * 0.6f));
  return base;
}

// For a real change of level. `levelIncremented` makes LoadLevel drop the ghosts of the level left
// and makes GetCoin stop recording coin ids. The skin is drawn after the index has moved, because
// the draw depends on it. AdvanceIndex alone is for skipping levels that were not played.
void Main::IncrementLevelIndex(int32_t additive) {
  AdvanceIndex(additive);
  const int simpleUi = abTests.SimpleUiVersion();
  if (simpleUi == 2 || simpleUi == 3) SkinRandomChoose();
  levelIncremented = true;
}

// Moves the index of the current sequence and writes it to the settings. The coin reset changes
// `userData` in memory only, so saving that is left to the caller.
void Main::AdvanceIndex(int32_t additive) {
  int32_t& index = longLevelSequence ? longLevelIndex : levelIndex;
  // Going back from the first level stays at the first level: no name belongs to a negative index.
  // At the largest index the level repeats rather than wrapping round to the first.
  index = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{index} + additive, 0, std::numeric_limits<int32_t>::max()));
  auto& settings = engine::Settings::Current();
  settings.SetInt(longLevelSequence ? longLevelIndexKey : levelIndexKey, index);
  // The coins collected belong to the level left; cleared with the index, so that a session that
  // ends before the next level loads does not carry them over to hide that level's coins.
  userData.ResetTemporaryCoins(longLevelSequence);
}

void Main::LoadLevel() {
  if (levelComplete) levelComplete->Hide();
  if (level) {
    // Comes before the ghost list is handled: a failed run adds its ghost here, and it is kept
    // when the same level is tried again but cleared below when the index has moved.
    level->ManualOnDestroy();
    if (levelIncremented) {
      ghostDataList.Clear();
      userData.ResetTemporaryCoins(longLevelSequence);
      SaveUserData();
      levelIncremented = false;
    }
    // Switched off first, so the old level is out of play even if its object is not removed at
    // once.
    level->gameObject()->SetActive(false);
    scene()->Destroy(level->gameObject());
    level = nullptr;
  }

  levelName.clear();
  // A level already placed under this object wins. `levelName` then stays empty, so the level
  // neither loads nor saves a best run, and RecordResult calls it "(scene)".
  if (Level* placed = gameObject()->GetComponentInChildren<Level>()) {
    Log::Warning("シーンに置いてあるレベルを使います。Resourcesからロードしません。");
    level = placed;
  } else if (!(level = LoadPlayableLevel())) {
    ShowNothingToPlay();
    return;
  }

  const auto& entries = skinTable ? skinTable->Entries() : std::vector<SkinTable::Entry>{};
  const int32_t firstId = entries.empty() ? 0 : entries.front().PlayerTemplateId();
  // The rewarded effect was on at the last level start and has run out since, so the skin goes
  // back to the table's first one.
  if (enableRewardedEffectAtLevelStart && !userData.EnableRewardedEffect()) playerTemplateId = firstId;
  if (forcedSkin) playerTemplateId = *forcedSkin;
  levelSkin = playerTemplateId;
  auto playerTemplate = skinMasterTable.FindPlayerTemplateById(playerTemplateId);
  // The assignment inside the call keeps `levelSkin` in step with the template really used, as
  // RecordResult reports it. The last resort, the default template, is recorded as 0.
  if (!playerTemplate) playerTemplate = skinMasterTable.FindPlayerTemplateById(levelSkin = firstId);
  if (!playerTemplate) {
    playerTemplate = defaultPlayerTemplate;
    levelSkin = 0;
  }
  // Remembered for the next load, where the comparison above notices that the effect has ended.
  enableRewardedEffectAtLevelStart = userData.EnableRewardedEffect();

  // Creates the player, so it has to come before OnLevelStart, which places the camera by him.
  level->ManualStart(this, levelName, playerTemplate, &ghostDataList);
  OnLevelStart();
  if (cpiTestKit) cpiTestKit->OnLevelStart();
  systemService->OnLevelStart(longLevelSequence, level->UseOpaqueTexture(), true);
}

// Returns null for whatever goes wrong, and LoadPlayableLevel then moves on to the next name.
Level* Main::InstantiateLevel(const std::string& path) {
  auto levelTemplate = engine::Assets::TryLoad<engine::Template>(path);
  if (!levelTemplate) {
    // A broken template has had its error line from the loader; a missing one gets it here.
    if (!engine::Assets::Exists(path)) Log::Error("レベルがないよ!! ファイル名=" + path);
    return nullptr;
  }
  engine::GameObject* go = levelTemplate->Instantiate(*scene(), transform());
  Level* loaded = go ? go->GetComponent<Level>() : nullptr;
  if (!loaded) {
    if (go) {
      // Removed at once, so that a failed try leaves nothing in the scene when the next name is
      // tried.
      scene()->DestroyImmediate(go);
      Log::Error("Main: \"{}\" is not a level (no Level component)", path);
    }
    return nullptr;
  }
  return loaded;
}

// Tries each name of the list once, starting at the index. With three names, index 1 and a broken
// second level, that path is remembered, the index becomes 2 and the third level loads. When a
// whole list fails the next fallback list replaces it, and after those the long sequence gives way
// to the normal one. The search ends because fallbacks are used up and the sequence is switched
// back only once.
Level* Main::LoadPlayableLevel() {
  for (;;) {
    auto& names = longLevelSequence ? longLevelNames : levelNames;
    int32_t& index = longLevelSequence ? longLevelIndex : levelIndex;
    const char* prefix = longLevelSequence ? "LongLevels/" : "Levels/";
    for (size_t tried = 0; tried < names.size(); ++tried) {
      const std::string& name = LevelNameAt(names, index);
      const std::string path = prefix + name;
      // Paths that failed before are passed over without another load, in this search and in later
      // ones.
      if (std::find(unplayableLevels.begin(), unplayableLevels.end(), path) == unplayableLevels.end()) {
        if (Level* loaded = InstantiateLevel(path)) {
          levelName = name;
          return loaded;
        }
        unplayableLevels.push_back(path);
        Log::Warning("Main: skipping \"{}\", which cannot be loaded", path);
      }
      // On to the next name, so that the index names the level actually played and a clear
      // moves on from there (saved with the level start).
      AdvanceIndex(+1);
    }
    auto& fallbacks = longLevelSequence ? longLevelNameFallbacks : levelNameFallbacks;
    if (!fallbacks.empty()) {
      Log::Warning("Main: no level of the {} list can be loaded; trying the next list", longLevelSequence ? "long" : "normal");
      // `names` refers to the member, so the fallback replaces the list for the rest of the
      // session, not just for this search.
      names = std::move(fallbacks.front());
      fallbacks.erase(fallbacks.begin());
      continue;
    }
    if (longLevelSequence) {
      Log::Error("Main: no long level can be loaded; back to the normal levels");
      longLevelSequence = false;
      continue;
    }
    return nullptr;
  }
}

// `nothingToPlay` keeps Update from starting another run and makes a second call do nothing, so
// the notice is created once. It goes beside the clear banner, or under a canvas of the scene when
// there is no banner or it has no parent.
void Main::ShowNothingToPlay() {
  if (nothingToPlay) return;
  nothingToPlay = true;
  Log::Error("Main: no level can be played; the game cannot go on");
  engine::Transform* parent = levelComplete ? levelComplete->transform()->Parent() : nullptr;
  if (!parent)
    if (auto* canvas = scene()->FindObjectOfType<engine::ui::Canvas>()) parent = canvas->transform();
  auto view = engine::Assets::Load<engine::Template>(kNothingToPlayTemplate);
  if (view && parent) view->Instantiate(*scene(), parent);
}

std::string Main::ProgressText() const {
  return fmt::format("levelIndex={} longLevelIndex={} coins={} totalCoins={}", levelIndex, longLevelIndex,
                     userData.Coins(), userData.TotalCoins());
}

void Main::OnLevelStart() {
  // Forgets presses still held from the level before, so that they do not steer the new one.
  pointerState.ResetDownPointers();
  if (retryButton) retryButton->ResetClicked();
  if (timer) {
    timer->ResetTime();
    // The timer stays hidden for the first two levels, indexes 0 and 1.
    timer->SetVisibility(levelIndex > 1);
  }
  if (tapToStart) tapToStart->ManualStart(this, longLevelSequence, levelIndex, longLevelIndex, level->LevelTitle());
  if (levelFailText && !levelFailTexts.empty())
    levelFailText->ManualStart(
        levelFailTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(levelFailTexts.size())))]);
  if (physicsCameraController) {
    Player* player = level->GetPlayer();
    // Without a player the camera opens on the place where he would have been created, or else on
    // the level's own origin.
    const engine::Vector3 at = player              ? player->Position()
                               : level->playerRoot ? level->playerRoot->Position()
                                                   : level->transform()->Position();
    engine::Vector3 position;
    engine::Quaternion rotation;
    StartCameraPose(at, position, rotation);
    physicsCameraController->ManualStart(this, position, rotation);
  }
  if (mainCamera) mainCamera->skyMaterial = level->Skybox() ? level->Skybox() : defaultSkybox;
}

// Called while `level` and the sequence still describe the run that ended. The coins paid and
// whether an interstitial was asked for are filled in later, through the last entry of the list.
void Main::RecordResult() {
  LevelResult r;
  r.name = levelName.empty() ? "(scene)" : levelName;
  r.longSequence = longLevelSequence;
  r.cleared = level->Cleared();
  r.failed = level->Failed();
  r.time = levelTime;
  r.progress = level->Cleared() ? 1.0f : level->MeasureProgress();
  r.skin = levelSkin;
  levelResults.push_back(std::move(r));
}

void Main::GetCoin(int32_t id) {
  // After the index moved on, the coin ids collected belong to the next level: a coin picked up
  // now still counts, but its id must not hide that level's coin of the same id.
  if (levelIncremented)
    userData.AddCoin(1);
  else
    userData.GetCoin(id, longLevelSequence);
  SaveUserData();
  if (systemService) systemService->OnGetCoin(longLevelSequence, levelIndex, id, userData.TotalCoins());
  engine::KillPoint::Pass("coin", [this] { return ProgressText(); });
}

void Main::ChangeSkin(const SkinTable::Entry& entry) {
  // Up to coin version 0 a skin opens by reaching a level; above that it has to be unlocked in the
  // user data.
  const bool allowed = abTests.CoinVersion() <= 0 ? levelIndex >= entry.ConditionLevel()
                                                  : userData.IsUnlockedSkin(entry.PlayerTemplateId());
  if (!allowed) return;
  // Dropped because LoadLevel lets a forced skin override `playerTemplateId`, which would undo
  // this choice.
  forcedSkin.reset();
  playerTemplateId = entry.PlayerTemplateId();
  levelMoveRequest = LevelMoveRequest::Reload;
}

// Buys without putting the skin on; that takes ChangeSkin. A balance equal to the price is enough,
// and a skin already unlocked is not charged again. One save covers both the payment and the
// unlocking.
bool Main::PurchaseSkin(const SkinTable::Entry& entry) {
  if (userData.IsUnlockedSkin(entry.PlayerTemplateId()) || userData.Coins() < entry.Price()) return false;
  userData.UseCoin(entry.Price());
  userData.UnlockSkin(entry.PlayerTemplateId());
  SaveUserData();
  return true;
}

void Main::ChangeToLongLevelSequence() {
  levelMoveRequest = LevelMoveRequest::ToLongLevel;
  // A change of sequence does not go through IncrementLevelIndex, whose flag makes LoadLevel empty
  // the list, so the ghosts of the other sequence's level are dropped here.
  ghostDataList.Clear();
}

void Main::ChangeToNormalLevelSequence() {
  levelMoveRequest = LevelMoveRequest::ToNormalLevel;
  ghostDataList.Clear();
}

void Main::PlayRewardAds() {
  // Only leaves a mark; CoLevel shows the ad from its waiting loop, as that has to be awaited.
  if (RewardedReady()) playRewarded = true;
}

void Main::AddNextGhostData(std::shared_ptr<GhostData> ghost) {
  ghostDataList.Add(std::move(ghost), abTests.ObstacleBreakVersion());
}

void Main::JumpToStoreLuna() { Log::Warning("JumpToStoreLuna called."); }

void Main::LoadTables() {
  // An empty table leaves the names already there in place.
  auto takeNames = [](const std::vector<std::string>& from, std::vector<std::string>& into) {
    if (!from.empty()) into = from;
  };
  // When no level of the chosen list loads, the Default table's names and then the built-in list
  // are tried in turn.
  auto fallbacksFor = [](const std::vector<std::string>& chosen, const std::shared_ptr<LevelTable>& defaults,
                         const std::vector<std::string>& builtIn) {
    std::vector<std::vector<std::string>> lists;
    if (defaults && !defaults->LevelNames().empty() && defaults->LevelNames() != chosen)
      lists.push_back(defaults->LevelNames());
    if (builtIn != chosen) lists.push_back(builtIn);
    return lists;
  };
  // Copied before the tables overwrite the members, since the built-in names serve as the last
  // fallback. With a chosen table that differs from the Default one, the fallbacks are the Default
  // names and then the built-in ones; with the Default table chosen, only the built-in ones. A
  // list equal to the chosen one is left out, as trying it again would gain nothing.
  const auto builtInNames = levelNames, builtInLongNames = longLevelNames;
  if (auto t = LevelTable::LoadOrDefault(abTests.LevelTableName())) takeNames(t->LevelNames(), levelNames);
  if (auto t = LevelTable::LoadLongOrDefault(abTests.LongLevelTableName())) takeNames(t->LevelNames(), longLevelNames);
  levelNameFallbacks = fallbacksFor(levelNames, LevelTable::Load(data::kDefaultTableName), builtInNames);
  longLevelNameFallbacks = fallbacksFor(longLevelNames, LevelTable::LoadLong(data::kDefaultTableName), builtInLongNames);
  if (auto t = FailTextTable::LoadOrDefault(abTests.LevelFailTextTableName())) takeNames(t->Texts(), levelFailTexts);
  skinTable = SkinTable::LoadOrDefault(abTests.SkinTableName());
  if (skinTable) skinTable->SetPriceMultiply(SkinTable::PriceMultiplyFor(abTests.CoinVersion()));
}

void Main::SaveUserData() {
  if (systemService) systemService->SaveUserData(userData);
}

bool Main::UpdateCoinCountForDebug(int32_t count) {
  userData.UpdateCoinCountForDebug(count);
  SaveUserData();
  // The open view is told directly, so the new count shows without a reload of the level.
  if (level && level->MainView()) level->MainView()->ShowCoinCount(count);
  return systemService && !systemService->SavesRefused();
}

// Draws a skin other than the present one for SimpleUiVersion 2 and 3. The rewarded skin is left
// alone while its effect lasts.
void Main::SkinRandomChoose() {
  if (!skinTable || skinTable->Entries().empty() || userData.EnableRewardedEffect()) return;
  const auto& entries = skinTable->Entries();
  int simpleUi = abTests.SimpleUiVersion();
  // The early levels keep the table's first skin: indexes 0 to 2 for version 2, and 0 to 8 for
  // version 3.
  if (levelIndex < (simpleUi < 3 ? 3 : 9)) {
    playerTemplateId = entries.front().PlayerTemplateId();
    return;
  }
  // A table without any entry that passes is a content error: keep the current skin rather than
  // draw forever.
  auto passes = [&](int32_t id) {
    // Passing depends on `playerTemplateId`, which does not change until a skin is chosen, so the
    // check for any candidate below still holds during the draw.
    return id != SkinMasterTable::SuperManId && !(simpleUi > 2 && id == 6) && id != playerTemplateId;
  };
  bool any = false;
  for (const auto& e : entries) any |= passes(e.PlayerTemplateId());
  if (!any) {
    Log::Error("Main.SkinRandomChoose: the skin table has no skin to choose");
    return;
  }
  // Draws from the whole table and repeats until an entry passes. The check above has shown that
  // there is one, without which this loop would not end.
  for (;;) {
    const auto& e = entries[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))];
    if (passes(e.PlayerTemplateId())) {
      playerTemplateId = e.PlayerTemplateId();
      return;
    }
  }
}

void Main::VibrateWeak() {
  if (systemService && systemService->HasVibrator())
    systemService->VibrateWeak();
  else
    Log::Info("Vibrator not found.");
}

void Main::VibrateStrong() {
  if (systemService && systemService->HasVibrator())
    systemService->VibrateStrong();
  else
    Log::Info("Vibrator not found.");
}

// Registers these components under fixed names. Content that refers to a component by name depends
// on the string, so renaming a class should leave it as it is.
void RegisterGameTypes(engine::ComponentRegistry& registry) {
  registry.Add<Main>("Main");
  registry.Add<Level>("Level");
  registry.Add<PhysicsCameraController>("PhysicsCameraController");
  registry.Add<LevelComplete>("LevelComplete");
  registry.Add<DebugMenuAppCustom>("DebugMenuAppCustom");
}
