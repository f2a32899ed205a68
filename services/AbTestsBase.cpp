/*
 * Builds the list of active A/B tests, indexed by slot number. CreateEntries empties entries_, has
 * the subclass fill it through OnCreateEntries and Register, and then reduces it to one entry per
 * slot. A test that Register rejects is logged and never reaches entries_, which FindEntry
 * searches both for callers and for the duplicate check.
 */
#include "services/AbTestsBase.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Dovra::HyperCasual {
namespace {

// Slot numbers index an array that is also reported as analytics properties; a number this large
// is a mistake in the enumeration, not a real slot.
constexpr int32_t kSlotLimit = 100;

}  // namespace

AbTestEntries AbTestsBase::CreateEntries() {
  // Register refuses a key already in entries_, so without this a second call would log repeated
  // tests as duplicates.
  entries_.clear();
  OnCreateEntries();
  return ExtractActiveEntries();
}

const AbTestEntry* AbTestsBase::FindEntry(std::string_view prefix) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->prefix == prefix; });
  return it == entries_.end() ? nullptr : it->get();
}

void AbTestsBase::Register(std::span<const AbTestSlotName> slots, std::string_view prefix,
                           std::vector<std::string> values) {
  auto slot = std::find_if(slots.begin(), slots.end(), [&](const AbTestSlotName& s) { return s.name == prefix; });
  if (slot == slots.end()) {
    engine::Log::Exception(fmt::format("AbTestsBase.Set: \"{}\" is not a test of this build", prefix));
    return;
  }
  if (FindEntry(prefix)) {
    engine::Log::Exception(fmt::format("AbTestsBase.Set: the test \"{}\" is already registered", prefix));
    return;
  }
  entries_.push_back(std::make_shared<const AbTestEntry>(slot->slot, std::string(prefix), std::move(values)));
}

AbTestEntries AbTestsBase::ExtractActiveEntries() const {
  int32_t maxSlot = -1;
  for (const auto& e : entries_) maxSlot = std::max(maxSlot, e->index);
  if (maxSlot >= kSlotLimit) {
    engine::Log::Exception("AB Test index over 100. BUG!");
    maxSlot = -1;
  }

  // Tests on slots 0 and 4 give five places, with 1 to 3 left null; no tests, or a slot at the
  // limit, give an empty list.
  AbTestEntries active(static_cast<size_t>(maxSlot + 1));
  for (const auto& e : entries_) {
    // Once the limit has reset maxSlot to -1 this skips every entry, which would otherwise index
    // past the empty list.
    if (e->index < 0 || e->index > maxSlot) continue;
    auto& place = active[static_cast<size_t>(e->index)];
    // If A (1 group), B (2) and C (3) share a slot, B replaces A, and C is logged and left out.
    if (!place || place->values.size() < 2) {
      place = e;
    } else if (e->values.size() >= 2) {
      engine::Log::Exception(fmt::format("AB Test Index Duplication: {0}: {1} and {2} values:{3}", e->index,
                                         place->prefix, e->prefix, e->values.size()));
    }
  }

  std::string report = "[Active AB Tests]";
  for (size_t i = 0; i < active.size(); ++i)
    report += fmt::format("\n{0}\t{1}", i, active[i] ? active[i]->prefix : std::string());
  engine::Log::Info(report);
  return active;
}

}  // namespace Dovra::HyperCasual
