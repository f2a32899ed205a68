#pragma once
// The CPI kit: starts analytics and attribution as early as possible in the run (its own
// template, made by CpiTestKitLauncher at the first frame), keeps its own small play record, and
// hands the analytics queue and the attribution wrapper over to the system service, which drives
// them from then on.
//
// Hand-over: the system service calls ReleaseInnerServices(analytics, adjust) at its start. It
// receives the queue (shared: the advertisement service holds it too) and a reference to the
// wrapper component, which stays on the kit's object; the kit forgets both and only keeps and
// saves its record afterwards.
//
// The record is also saved when the application quits, not only on pause and resume: desktop
// systems close the window without pausing first.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "services/AdjustWrapper.h"
#include "services/Analytics.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace Dovra::HyperCasual {

class CpiTestKit : public engine::Component {
 public:
  static constexpr const char* saveDataSettingsKey = "Dovra.HyperCasual.CpiTestKit.SaveData";

  struct SaveData {
    double totalPlayTime = 0;
    int32_t levelIndex = 0;
    template <class V>
    void Reflect(V& v) {
      v("totalPlayTime", totalPlayTime);
      v("levelIndex", levelIndex);
    }
  };

  enum State : int32_t { NotStarted = 0, Started = 1, ServicesReleased = 2 };

  // Set in the template: the wrapper on the kit's object.
  engine::Ref<AdjustWrapper> adjust;

  template <class V>
  void Reflect(V& v) {
    v("adjust", adjust);
  }

  // Hands the queue and the wrapper out and forgets them (starting first if needed).
  void ReleaseInnerServices(std::shared_ptr<Analytics>& analyticsOut, engine::Ref<AdjustWrapper>& adjustOut);
  void OnLevelStart();
  void OnLevelEnd(bool justLooped);

  int32_t state() const { return state_; }
  const std::optional<SaveData>& Record() const { return saveData_; }
  bool InSuspend() const { return inSuspend_; }
  const std::shared_ptr<Analytics>& AnalyticsQueue() const { return analytics_; }

  void Start() override { StartIfNeeded(); }
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { Save(); }

 private:
  void StartIfNeeded();
  void Save();
  static bool Repair(SaveData& data);

  std::optional<SaveData> saveData_;
  bool inSuspend_ = false;
  std::chrono::system_clock::time_point levelStartTime_{};
  std::chrono::system_clock::time_point suspendStartTime_{};
  int32_t state_ = NotStarted;
  std::shared_ptr<Analytics> analytics_;
};

}  // namespace Dovra::HyperCasual
