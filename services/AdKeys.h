#pragma once
// The service keys of a build (advertisement SDK key and ad unit ids, attribution app token and
// event tokens) through virtual getters; every getter of the base answers "none". A build supplies
// its values in one class derived from AdKeys, registered with RegisterDerived at start-up (the
// module's type registration does it), and AdKeys::Instantiate() finds it there.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Dovra::HyperCasual {

class AdKeys {
 public:
  using Key = std::optional<std::string>;

  virtual ~AdKeys() = default;

  virtual Key MaxSdkKey() const { return std::nullopt; }
  virtual Key MaxInterstitialAdUnitId() const { return std::nullopt; }
  virtual Key MaxRewardedAdUnitId() const { return std::nullopt; }
  virtual Key MaxBannerAdUnitId() const { return std::nullopt; }
  virtual Key AdjustAppToken() const { return std::nullopt; }
  virtual Key AdjustEngagementEventToken() const { return std::nullopt; }
  virtual Key AdjustGenericEventToken() const { return std::nullopt; }
  virtual Key AdjustLevelEndEventToken() const { return std::nullopt; }
  virtual Key AdjustLevelLoopEventToken() const { return std::nullopt; }
  virtual Key AdjustLevelStartEventToken() const { return std::nullopt; }
  virtual Key AdjustPurchaseEventToken() const { return std::nullopt; }
  virtual Key AdjustSessionStartEventToken() const { return std::nullopt; }

  // An instance of the first registered derived class; without one, an error is logged and a plain
  // AdKeys (no keys at all) is returned.
  static std::unique_ptr<AdKeys> Instantiate();

  using Factory = std::function<std::unique_ptr<AdKeys>()>;
  // Registering a name again replaces its factory and keeps its place.
  static void RegisterDerived(const std::string& className, Factory factory);
  static void ClearRegistered();
};

// The text of a key, empty for none.
inline std::string KeyText(const AdKeys::Key& key) { return key ? *key : std::string(); }

}  // namespace Dovra::HyperCasual
