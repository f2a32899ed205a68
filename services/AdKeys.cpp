/*
 * Keeps an ordered list of named factories and makes the build's keys object from the first one
 * that yields an instance, or a plain AdKeys if none does.
 */
#include "services/AdKeys.h"

#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace Dovra::HyperCasual {

namespace {

std::vector<std::pair<std::string, AdKeys::Factory>>& Registered() {
  // Constructed on first use, so registrations made during static initialisation work in any
  // order.
  static std::vector<std::pair<std::string, AdKeys::Factory>> derived;
  return derived;
}

}  // namespace

void AdKeys::RegisterDerived(const std::string& className, Factory factory) {
  for (auto& [name, f] : Registered())
    if (name == className) {
      f = std::move(factory);
      return;
    }
  Registered().emplace_back(className, std::move(factory));
}

void AdKeys::ClearRegistered() { Registered().clear(); }

std::unique_ptr<AdKeys> AdKeys::Instantiate() {
  // Empty factories and null results are passed over, so callers always get an object.
  for (auto& [name, factory] : Registered())
    if (factory)
      if (auto keys = factory()) return keys;
  engine::Log::Error("AdKeys の派生クラスが見当たりません。");
  return std::make_unique<AdKeys>();
}

}  // namespace Dovra::HyperCasual
