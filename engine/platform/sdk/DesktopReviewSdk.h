#pragma once
// The review service of desktop builds: there is no store to rate the game in, so both steps
// succeed at once and the log says where the store's rating dialog would have shown
// ("review: the store's rating dialog would show now").

#include "engine/platform/sdk/ReviewSdk.h"

namespace engine::sdk {

class DesktopReviewSdk final : public IReviewSdk {
 public:
  std::shared_ptr<ReviewRequest> RequestReviewFlow() override;
  std::shared_ptr<ReviewRequest> LaunchReviewFlow(const ReviewInfo& info) override;
};

}  // namespace engine::sdk
