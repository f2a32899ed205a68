/*
 * Reduces a secret to its first two bytes and its length, or to the length alone when short.
 */
#include "engine/platform/sdk/Secret.h"

#include <fmt/format.h>

namespace engine::sdk {

std::string MaskSecret(std::string_view secret) {
  if (secret.empty()) return "(empty)";
  if (secret.size() <= 4) return fmt::format("…({})", secret.size());
  return fmt::format("{}…({})", secret.substr(0, 2), secret.size());
}

}  // namespace engine::sdk
