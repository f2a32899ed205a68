/*
 * Restores the play record, starts analytics and attribution once, and reports level starts and
 * ends. Start, the level calls and ReleaseInnerServices all go through StartIfNeeded, so whichever
 * comes first does the start-up. The state only moves forward; the kit drives and feeds the
 * services while it is Started, but counts and saves its record after the hand-over too.
 */
#include "services/CpiTestKit.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dovra::HyperCasual {

bool CpiTestKit::Repair(SaveData& data) {
  bool repaired = false;
  // The finite check is needed because NaN < 0 is false. Fields are reset separately: a time of -5
  // with level 7 becomes 0 and 7.
  if (!std::isfinite(data.totalPlayTime) || data.totalPlayTime < 0) {
    data.totalPlayTime = 0;
    repaired = true;
  }
  if (data.levelIndex < 0) {
    data.levelIndex = 0;
    repaired = true;
  }
  return repaired;
}

void CpiTestKit::StartIfNeeded() {
  if (state_ != NotStarted) return;
  auto& settings = engine::Settings::Current();
  std::string text = settings.GetString(saveDataSettingsKey);
  // Decides whether this run counts as a first open. An unreadable record counts as none, a
  // repaired one as read.
  bool recordRead = false;
  if (!text.empty()) {
    engine::Log::Info("CpiTestKit.SaveData: {}", text);
    // Parsed into a local, so a failed read leaves saveData_ empty and the fallback below makes a
    // new record.
    SaveData data;
    std::string error;
    if (engine::json::FromJson(text, data, &error)) {
      if (Repair(data))
        engine::Log::Warning("CpiTestKit.SaveData: negative or non-finite values were reset to 0");
      saveData_ = data;
      recordRead = true;
    } else {
      engine::Log::Error("CpiTestKit.SaveData: cannot be read ({}); a new record is made", error);
    }
  }
  if (!saveData_) {
    saveData_ = SaveData{};
    Save();
  }
  state_ = Started;
  if (!adjust) adjust = GetComponent<AdjustWrapper>();
  if (!adjust) engine::Log::Error("CpiTestKit: no AdjustWrapper on {}; attribution is off", name());
  analytics_ = std::make_shared<Analytics>(adjust.Get());
  // The new queue has no Firebase wrapper yet, so these events wait and none reaches the
  // AdjustWrapper before ManualStart below.
  analytics_->Initialize(!recordRead);
  if (adjust) adjust->ManualStart();
}

void CpiTestKit::Update() {
  // Capped so that a long stall is not counted as play: with a maximum of 0.1 s, a 5 s stall adds
  // 0.1 s.
  if (saveData_) saveData_->totalPlayTime += std::min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime());
  if (state_ != Started) return;
  if (adjust) adjust->ManualUpdate();
  if (analytics_) analytics_->ManualUpdate();
}

// Meant to be called once; a second call hands out null for both.
void CpiTestKit::ReleaseInnerServices(std::shared_ptr<Analytics>& analyticsOut, engine::Ref<AdjustWrapper>& adjustOut) {
  StartIfNeeded();
  analyticsOut = std::move(analytics_);
  adjustOut = adjust;
  analytics_.reset();
  adjust = nullptr;
  state_ = ServicesReleased;
}

void CpiTestKit::OnLevelStart() {
  StartIfNeeded();
  levelStartTime_ = engine::Time::UtcNow();
  // After the hand-over the kit has no services to report to, so a level start is then just timed
  // and saved.
  if (state_ == Started) {
    if (adjust) adjust->OnLevelStart();
    if (analytics_)
      analytics_->AddEvent(Analytics::EventType::LevelStart,
                           {Analytics::Param("level_index", saveData_->levelIndex),
                            Analytics::Param("total_play_time", saveData_->totalPlayTime)});
  }
  Save();
}

void CpiTestKit::OnLevelEnd(bool justLooped) {
  StartIfNeeded();
  if (state_ == Started) {
    if (adjust) adjust->OnLevelEnd(justLooped);
    // Queued before the index moves on: finishing level 4 reports 4 and saves 5.
    if (analytics_)
      analytics_->AddEvent(Analytics::EventType::LevelEnd,
                           {Analytics::Param("level_index", saveData_->levelIndex),
                            Analytics::Param("total_play_time", saveData_->totalPlayTime)});
  }
  // Saturates: a record at the largest index must not wrap to a negative one.
  if (saveData_->levelIndex < std::numeric_limits<int32_t>::max()) saveData_->levelIndex += 1;
  Save();
}

void CpiTestKit::OnApplicationPause(bool paused) {
  inSuspend_ = paused;
  if (paused) suspendStartTime_ = engine::Time::UtcNow();
  Save();
}

void CpiTestKit::Save() {
  // A pause or quit can come before start-up; returning here leaves the stored record untouched.
  if (!saveData_) return;
  auto& settings = engine::Settings::Current();
  settings.SetString(saveDataSettingsKey, engine::json::ToJson(*saveData_));
  settings.Flush(engine::Settings::FlushMode::DurableSoon);  // no disk wait at level start and end
}

}  // namespace Dovra::HyperCasual
