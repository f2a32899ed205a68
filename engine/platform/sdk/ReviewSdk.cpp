/*
 * Gives each review error code its own name as text.
 */
#include "engine/platform/sdk/ReviewSdk.h"

namespace engine::sdk {

std::string_view ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
  }
  // Reached only by a value outside the enum, which reads as a request error.
  return "ErrorRequestingFlow";
}

}  // namespace engine::sdk
