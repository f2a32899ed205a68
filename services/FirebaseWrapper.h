#pragma once
// The analytics and crash-report SDK behind the analytics queue. Constructed as a dummy (the
// device is in China, where the SDK's services are out of reach) it never starts the SDK and stays
// neither initializing nor ready, so the queue flushes at once to the attribution SDK only.
// Otherwise it starts the SDK's dependency check, which completes on the SDK's own thread: that
// completion writes only the two flags (atomics, so the main thread reads them without a lock)
// and logs; the flags live in a shared block so a completion that outlives the wrapper is harmless.

#include "engine/platform/sdk/AnalyticsSdk.h"
#include "services/IFirebaseWrapper.h"

#include <atomic>
#include <memory>

namespace Dovra::HyperCasual {

class FirebaseWrapper final : public IFirebaseWrapper {
 public:
  // `sdk` null: the SDK installed for this run (engine::sdk::Sdks).
  explicit FirebaseWrapper(bool isDummy, std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk = nullptr);

  bool Initializing() const override { return flags_->initializing; }
  bool Ready() const override { return flags_->ready; }
  void SendEvent(const Analytics::Event& data) override;
  void SendUserProperty(const Analytics::UserProperty& data) override;

  // An empty parameter (no value) for a parameter without a name.
  static engine::sdk::AnalyticsParameter CreateFirebaseParameter(const Analytics::Param& src);

 private:
  struct Flags {
    std::atomic<bool> initializing{false};
    std::atomic<bool> ready{false};
  };
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk_;
};

}  // namespace Dovra::HyperCasual
