/*
 * Queues events and flushes them to the two wrappers through a single gate, TrySend. Each add puts
 * its event at the back and tries to flush at once; ManualUpdate repeats the attempt, so events
 * held back earlier leave once the gate opens. Revenue and purchases also go straight to the
 * AdjustWrapper, past the queue.
 */
#include "services/Analytics.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/AdjustWrapper.h"
#include "services/IFirebaseWrapper.h"

namespace Dovra::HyperCasual {

namespace {

// Length of the UTF-8 sequence that starts at text[i]; 1 for a byte that starts none (or a
// sequence cut short), so malformed text is still cut somewhere sensible.
size_t SequenceLength(std::string_view text, size_t i) {
  // Plain char may be signed, and shifting a negative value would break the comparisons below.
  unsigned char lead = static_cast<unsigned char>(text[i]);
  // The leading bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes. A stray
  // continuation byte such as 0x80 matches no pattern and counts as one.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // Must precede the loop, which reads up to i + length - 1. It also keeps the cut position in
  // CutText within the text.
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 1;
  return length;
}

}  // namespace

std::string Analytics::CutText(std::string_view text) {
  size_t end = 0;
  // Here count runs over characters and end over bytes: 100 two-byte characters stop at count 99
  // with end at 198.
  for (size_t count = 0; end < text.size() && count < kMaxTextLength; ++count) end += SequenceLength(text, end);
  return std::string(text.substr(0, end));
}

Analytics::Event::Event(EventType type, std::vector<Param> parameters) : Event(type, {}, std::move(parameters)) {}

Analytics::Event::Event(std::string_view customName, std::vector<Param> parameters)
    : Event(EventType::Custom, customName, std::move(parameters)) {}

Analytics::Event::Event(EventType type, std::string_view customName, std::vector<Param> parameters)
    : type_(type), parameters_(std::move(parameters)) {
  if (type == EventType::Custom) customName_ = std::string(customName);
}

Analytics::Analytics(AdjustWrapper* adjust) : adjust_(adjust) {}
Analytics::~Analytics() = default;

AdjustWrapper* Analytics::Adjust() const { return adjust_.Get(); }

// Does not flush by itself; waiting events leave with the next add, SetUserProperty or
// ManualUpdate.
void Analytics::SetFirebase(std::shared_ptr<IFirebaseWrapper> firebase) { firebase_ = std::move(firebase); }

void Analytics::Initialize(bool firstOpen) {
  Param version("version", std::string_view(engine::Application::Version()));
  // Queued first, so a first run reports its opening before its session.
  if (firstOpen) AddEvent("dv_first_open", {version});
  AddEvent("dv_session_start", {version});
}

void Analytics::AddEvent(EventType eventType, std::vector<Param> parameters) {
  eventQueue_.emplace_back(eventType, std::move(parameters));
  TrySend();
}

void Analytics::AddEvent(std::string_view customEventName, std::vector<Param> parameters) {
  eventQueue_.emplace_back(customEventName, std::move(parameters));
  TrySend();
}

void Analytics::AddEvent(EventType eventType, std::string_view customEventName, std::vector<Param> parameters) {
  eventQueue_.emplace_back(eventType, customEventName, std::move(parameters));
  TrySend();
}

void Analytics::AddErrorEvent(std::string_view message) { AddEvent("dv_error", {Param("arg", message)}); }

void Analytics::AddRevenueEvent(std::string_view userPlacement, double revenue, const std::string& networkName,
                                const std::string& adUnitId, const std::string& maxPlacement) {
  AddEvent("dv_revenue", {Param("placement", userPlacement), Param("revenue", revenue)});
  // Sent immediately, while "dv_revenue" above may still wait in the queue. The two placements
  // differ: the user placement goes into the queued event, the other one to the wrapper.
  if (auto* adjust = adjust_.Get()) adjust->SendMaxRevenueEvent(revenue, networkName, adUnitId, maxPlacement);
}

void Analytics::AddPurchaseEvent(const PurchaseItem& item) {
  AddEvent("dv_purchase", {Param("id", std::string_view(item.id)), Param("price", item.price),
                           Param("currency", std::string_view(item.currencyCode))});
  if (auto* adjust = adjust_.Get()) adjust->SendPurchaseEvent(item.price, item.currencyCode);
  engine::Log::Info("PurchaseEvent: {} {} {} {}", item.id, item.price, item.currencyCode, item.priceString);
}

// Until the properties are sent, a later call replaces the earlier value. After that, a new value
// is stored but not sent.
void Analytics::SetUserProperty(UserProperty properties) {
  userProperty_ = std::move(properties);
  TrySend();
}

void Analytics::ManualUpdate() { TrySend(); }

void Analytics::TrySend() {
  // While this holds, events pile up in the queue in order and nothing is lost.
  if (!firebase_ || firebase_->Initializing()) return;
  // Read once: the flag is final once Initializing is false, and one flush goes one way.
  bool ready = firebase_->Ready();
  AdjustWrapper* adjust = adjust_.Get();
  if (userProperty_ && !userPropertySent_) {
    if (ready) firebase_->SendUserProperty(*userProperty_);
    if (adjust) adjust->SendUserProperty(*userProperty_);
    // Set even when Firebase is not ready or there is no AdjustWrapper, so a target that misses
    // this flush does not get the properties later.
    userPropertySent_ = true;
  }
  while (!eventQueue_.empty()) {
    Event ev = std::move(eventQueue_.front());
    // Removed before sending, so an event added from inside a wrapper's send finds a queue without
    // this one and cannot send it twice. If Firebase ended its start-up not ready, the event goes
    // to the AdjustWrapper alone.
    eventQueue_.pop_front();
    if (ready) firebase_->SendEvent(ev);
    if (adjust) adjust->SendEvent(ev);
  }
}

}  // namespace Dovra::HyperCasual
