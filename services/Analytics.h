#pragma once
// The one queue every product event goes through. Events are queued from the first moment of the
// run and flushed, in order, to the analytics SDK wrapper (when it is ready) and to the attribution
// wrapper (always) once the analytics wrapper exists and has finished its start-up check, so that
// nothing sent before the SDKs are ready is lost. User properties go out once per run, before the
// first flushed event.
//
// Texts of parameters are cut to 99 characters: counted in Unicode code points of the UTF-8 text
// (a byte that is not valid UTF-8 counts as one), so a cut never splits a character.
//
// Main thread only.

#include "engine/scene/Object.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Dovra::HyperCasual {

class AdjustWrapper;
class IFirebaseWrapper;

class Analytics {
 public:
  enum class EventType : int32_t { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
  enum class ParamType : int32_t { LevelName = 0, Index = 1, Custom = 2 };
  enum class ValueType : int32_t { Int = 0, Float = 1, String = 2 };

  static constexpr size_t kMaxTextLength = 99;

  class Param {
   public:
    template <std::integral I>
    Param(ParamType type, I value) : Param(type, std::nullopt, Analytics::ValueType::Int) {
      intValue_ = static_cast<int64_t>(value);
    }
    template <std::floating_point F>
    Param(ParamType type, F value) : Param(type, std::nullopt, Analytics::ValueType::Float) {
      floatValue_ = static_cast<double>(value);
    }
    // A null text becomes the empty text.
    Param(ParamType type, const char* value) : Param(type, std::string_view(value ? value : "")) {}
    Param(ParamType type, std::string_view value) : Param(type, std::nullopt, Analytics::ValueType::String) {
      stringValue_ = CutText(value);
    }
    // Named forms: a custom parameter.
    template <std::integral I>
    Param(std::string_view name, I value) : Param(ParamType::Custom, value) {
      customName_ = std::string(name);
    }
    template <std::floating_point F>
    Param(std::string_view name, F value) : Param(ParamType::Custom, value) {
      customName_ = std::string(name);
    }
    Param(std::string_view name, const char* value) : Param(ParamType::Custom, value) { customName_ = std::string(name); }
    Param(std::string_view name, std::string_view value) : Param(ParamType::Custom, value) {
      customName_ = std::string(name);
    }

    ParamType Type() const { return type_; }
    Analytics::ValueType ValueType() const { return valueType_; }
    // Set for Custom parameters only.
    const std::optional<std::string>& CustomName() const { return customName_; }
    int64_t IntValue() const { return intValue_; }
    double FloatValue() const { return floatValue_; }
    const std::string& StringValue() const { return stringValue_; }

   private:
    Param(ParamType type, std::optional<std::string> name, Analytics::ValueType valueType)
        : type_(type), valueType_(valueType), customName_(std::move(name)) {}

    ParamType type_;
    Analytics::ValueType valueType_;
    std::optional<std::string> customName_;
    int64_t intValue_ = 0;
    double floatValue_ = 0;
    std::string stringValue_;
  };

  class Event {
   public:
    Event(EventType type, std::vector<Param> parameters = {});
    Event(std::string_view customName, std::vector<Param> parameters = {});
    // The name is kept only for Custom.
    Event(EventType type, std::string_view customName, std::vector<Param> parameters);

    EventType Type() const { return type_; }
    const std::optional<std::string>& CustomName() const { return customName_; }
    const std::vector<Param>& Parameters() const { return parameters_; }

   private:
    EventType type_;
    std::optional<std::string> customName_;
    std::vector<Param> parameters_;
  };

  struct UserProperty {
    std::vector<std::pair<std::string, std::string>> Pairs;
  };

  // A store product, as the store reports it.
  struct PurchaseItem {
    std::string id;
    double price = 0;
    std::string currencyCode;
    std::string priceString;
  };

  // `adjust` may be null (then events reach the analytics SDK only); a destroyed wrapper reads null.
  explicit Analytics(AdjustWrapper* adjust);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void SetFirebase(std::shared_ptr<IFirebaseWrapper> firebase);
  const std::shared_ptr<IFirebaseWrapper>& Firebase() const { return firebase_; }
  AdjustWrapper* Adjust() const;

  // Queues "dv_first_open" (only when `firstOpen`) and "dv_session_start", each with "version".
  void Initialize(bool firstOpen);

  void AddEvent(EventType eventType, std::vector<Param> parameters = {});
  void AddEvent(std::string_view customEventName, std::vector<Param> parameters = {});
  void AddEvent(EventType eventType, std::string_view customEventName, std::vector<Param> parameters);
  void AddErrorEvent(std::string_view message);
  void AddRevenueEvent(std::string_view userPlacement, double revenue, const std::string& networkName,
                       const std::string& adUnitId, const std::string& maxPlacement);
  void AddPurchaseEvent(const PurchaseItem& item);
  void SetUserProperty(UserProperty properties);
  void ManualUpdate();

  size_t QueuedCount() const { return eventQueue_.size(); }
  bool UserPropertySent() const { return userPropertySent_; }

  // The text cut to at most kMaxTextLength code points.
  static std::string CutText(std::string_view text);

 private:
  void TrySend();

  std::deque<Event> eventQueue_;
  std::optional<UserProperty> userProperty_;
  bool userPropertySent_ = false;
  engine::Ref<AdjustWrapper> adjust_;
  std::shared_ptr<IFirebaseWrapper> firebase_;
};

}  // namespace Dovra::HyperCasual
