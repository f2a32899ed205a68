/*
 * Keeps one shared instance of each platform service for the whole process. A getter builds the
 * desktop implementation on first use unless a setter has put another one in the slot, and Reset
 * empties all slots. Callers receive shared pointers, so an instance that was replaced or reset
 * lives on while someone still holds it.
 */
#include "engine/platform/sdk/Sdks.h"

#include "engine/platform/sdk/DesktopAdSdk.h"
#include "engine/platform/sdk/DesktopAnalyticsSdk.h"
#include "engine/platform/sdk/DesktopAttributionSdk.h"
#include "engine/platform/sdk/DesktopReviewSdk.h"
#include "engine/platform/sdk/DesktopVibrationDevice.h"

#include <mutex>

namespace engine::sdk {

namespace {

// The one mutex guards all five slots.
struct Installed {
  std::mutex mutex;
  std::shared_ptr<IAnalyticsSdk> analytics;
  std::shared_ptr<IAttributionSdk> attribution;
  std::shared_ptr<IVibrationDevice> vibration;
  std::shared_ptr<IAdSdk> ads;
  std::shared_ptr<IReviewSdk> review;
};

// A function-local static is built on first use, and the language makes that safe between threads.
Installed& State() {
  static Installed state;
  return state;
}

// The member pointer picks the slot. The lock is held while the object is built, so two first
// callers get the same instance; a Desktop constructor must therefore not call back into Sdks, as
// the mutex is not recursive.
template <class Interface, class Desktop>
std::shared_ptr<Interface> GetOrMake(std::shared_ptr<Interface> Installed::*member) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto& slot = s.*member;
  if (!slot) slot = std::make_shared<Desktop>();
  return slot;
}

// Installing null empties the slot, and the next getter call then builds the desktop
// implementation again.
template <class Interface>
void Install(std::shared_ptr<Interface> Installed::*member, std::shared_ptr<Interface> value) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.*member = std::move(value);
}

}  // namespace

std::shared_ptr<IAnalyticsSdk> Sdks::Analytics() {
  return GetOrMake<IAnalyticsSdk, DesktopAnalyticsSdk>(&Installed::analytics);
}
std::shared_ptr<IAttributionSdk> Sdks::Attribution() {
  return GetOrMake<IAttributionSdk, DesktopAttributionSdk>(&Installed::attribution);
}
std::shared_ptr<IVibrationDevice> Sdks::Vibration() {
  return GetOrMake<IVibrationDevice, DesktopVibrationDevice>(&Installed::vibration);
}

std::shared_ptr<IAdSdk> Sdks::Ads() { return GetOrMake<IAdSdk, DesktopAdSdk>(&Installed::ads); }
std::shared_ptr<IReviewSdk> Sdks::Review() { return GetOrMake<IReviewSdk, DesktopReviewSdk>(&Installed::review); }

void Sdks::SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) { Install(&Installed::analytics, std::move(sdk)); }
void Sdks::SetAttribution(std::shared_ptr<IAttributionSdk> sdk) { Install(&Installed::attribution, std::move(sdk)); }
void Sdks::SetVibration(std::shared_ptr<IVibrationDevice> device) { Install(&Installed::vibration, std::move(device)); }

void Sdks::SetAds(std::shared_ptr<IAdSdk> sdk) { Install(&Installed::ads, std::move(sdk)); }
void Sdks::SetReview(std::shared_ptr<IReviewSdk> sdk) { Install(&Installed::review, std::move(sdk)); }

void Sdks::Reset() {
  // Released outside the lock: an analytics SDK's destructor waits for its worker thread.
  std::shared_ptr<IAnalyticsSdk> analytics;
  std::shared_ptr<IAttributionSdk> attribution;
  std::shared_ptr<IVibrationDevice> vibration;
  std::shared_ptr<IAdSdk> ads;
  std::shared_ptr<IReviewSdk> review;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Swapping with the empty locals clears each slot under the lock; the old instances are
    // released when the locals go out of scope at the end of the function.
    analytics.swap(s.analytics);
    attribution.swap(s.attribution);
    vibration.swap(s.vibration);
    ads.swap(s.ads);
    review.swap(s.review);
  }
}

}  // namespace engine::sdk
