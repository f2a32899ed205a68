/*
 * Runs the store's review prompt as a routine that polls once a frame: it asks the installed SDK
 * for a flow, waits until that request is done, then launches the flow with the info the request
 * returned and waits again.
 */
#include "services/StoreReview.h"

#include "engine/core/Log.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/scene/Component.h"

using engine::Log;
using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewErrorName;

namespace Dovra::HyperCasual {

engine::Routine StoreReview::CoRequestReview() { return CoRequestReview(nullptr); }

engine::Routine StoreReview::CoRequestReview(OnComplete onComplete) {
  auto sdk = engine::sdk::Sdks::Review();
  auto request = sdk->RequestReviewFlow();
  while (!request->Done()) co_await engine::NextFrame();
  Log::Info("CoAndroidReview: RequestReviewFlow()");
  ReviewErrorCode outcome = request->Error();
  // A failed request skips the launch and its error stays the outcome; otherwise the launch's
  // result replaces it. Both paths reach the callback below.
  if (outcome != ReviewErrorCode::NoError) {
    Log::Error("RequestReviewFlow Error: " + std::string(ReviewErrorName(outcome)));
  } else {
    auto launch = sdk->LaunchReviewFlow(request->Info());
    Log::Info("CoAndroidReview: LauncheReviewFlow()");
    while (!launch->Done()) co_await engine::NextFrame();
    outcome = launch->Error();
    if (outcome != ReviewErrorCode::NoError)
      Log::Error("LaunchReviewFlow Error: " + std::string(ReviewErrorName(outcome)));
    Log::Info("CoAndroidReview end : " + std::string(ReviewErrorName(outcome)));
  }
  if (onComplete) onComplete(outcome);
}

engine::RoutineHandle StoreReview::RequestReview(engine::Component& runner, OnComplete onComplete) {
  return runner.StartRoutine(CoRequestReview(std::move(onComplete)));
}

}  // namespace Dovra::HyperCasual
