#pragma once
// The platform's in-app review service as the game sees it: request a review flow (which gives
// the information to launch it, or an error), then launch the flow with that information (which
// completes with an error code, NoError when the flow ran). Whether the store actually showed its
// rating dialog is never told: the stores keep that to themselves.
//
// Both calls return at once with a request that completes later; the routine that asked polls
// Done() on the main thread. A vendor SDK may complete from another thread: the outcome is written
// before `done` is set (release) and read after it is seen (acquire).
//
// Implementations: DesktopReviewSdk (logs), testing::FakeReviewSdk (scriptable).

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sdk {

// Named as the vendor plugin names its codes.
enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
std::string_view ReviewErrorName(ReviewErrorCode code);

// What a requested flow needs to launch; opaque to the game.
struct ReviewInfo {
  std::string token;
};

class ReviewRequest {
 public:
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Valid once Done().
  ReviewErrorCode Error() const { return error_; }
  const ReviewInfo& Info() const { return info_; }

  // The SDK's side.
  void Complete(ReviewErrorCode error, ReviewInfo info = {}) {
    error_ = error;
    info_ = std::move(info);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  ReviewInfo info_;
};

class IReviewSdk {
 public:
  virtual ~IReviewSdk() = default;
  virtual std::shared_ptr<ReviewRequest> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewRequest> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine::sdk
