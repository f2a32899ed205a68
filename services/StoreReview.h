#pragma once
// The store's in-app review request, as one routine: request a review flow, then launch it.
// Errors end the flow with a log line (the caller goes on either way); the outcome is handed to
// `onComplete`, so that the caller can say how it went, for a request that failed is still
// reported as made. The review service is the installed one (engine::sdk::Sdks::Review()).

#include "engine/platform/sdk/ReviewSdk.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace engine {
class Component;
}

namespace Dovra::HyperCasual {

class StoreReview {
 public:
  using OnComplete = std::function<void(engine::sdk::ReviewErrorCode outcome)>;

  static engine::Routine CoRequestReview();
  // Calls `onComplete` (when given) with the first error, or NoError, once the flow has ended.
  static engine::Routine CoRequestReview(OnComplete onComplete);
  // Starts the routine on `runner`, whose life bounds it.
  static engine::RoutineHandle RequestReview(engine::Component& runner, OnComplete onComplete);
};

}  // namespace Dovra::HyperCasual
