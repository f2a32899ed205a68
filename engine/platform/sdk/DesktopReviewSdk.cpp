/*
 * Both steps return a request already completed with NoError, so a caller polling Done() sees it
 * finished on the first look, and the launch step ignores the info it is given.
 */
#include "engine/platform/sdk/DesktopReviewSdk.h"

#include "engine/core/Log.h"

namespace engine::sdk {

std::shared_ptr<ReviewRequest> DesktopReviewSdk::RequestReviewFlow() {
  auto request = std::make_shared<ReviewRequest>();
  Log::Info("review: a review flow was requested (desktop: no store)");
  request->Complete(ReviewErrorCode::NoError, ReviewInfo{"desktop"});
  return request;
}

std::shared_ptr<ReviewRequest> DesktopReviewSdk::LaunchReviewFlow(const ReviewInfo&) {
  auto request = std::make_shared<ReviewRequest>();
  Log::Info("review: the store's rating dialog would show now");
  request->Complete(ReviewErrorCode::NoError);
  return request;
}

}  // namespace engine::sdk
