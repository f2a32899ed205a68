/*
 * Turns an advertisement format into the lower-case word used for it in text; a value outside the
 * enum reads as "interstitial".
 */
#include "engine/platform/sdk/AdSdk.h"

namespace engine::sdk {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "interstitial";
}

}  // namespace engine::sdk
