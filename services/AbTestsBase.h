#pragma once
// The A/B test mechanism: a build registers its tests by key with their groups; each test belongs
// to a numbered slot, one test per slot is active, and only active tests are drawn for an install
// (AbTestAssigner). The stored draw is one text per slot, read back through AbTestValueList.
//
// Slots come from an enumeration of the subclass whose member names are the test keys. C++ has
// no names of enumerators, so the enumeration offers them through a function found by
// argument-dependent lookup:
//
//   std::span<const AbTestSlotName> AbTestSlotNames(MyTests::Test);   // e.g. a friend of MyTests

#include "services/AbTestEntry.h"
#include "services/AbTestValueList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Dovra::HyperCasual {

struct AbTestSlotName {
  std::string_view name;
  int32_t slot;
};

class AbTestsBase {
 public:
  virtual ~AbTestsBase() = default;

  // Registers the tests afresh and returns the active entry of each slot.
  AbTestEntries CreateEntries();
  // Reads the drawn groups into the subclass's fields.
  virtual void FetchAssigned(const AbTestValueList& values) = 0;

  // Every registered test, in registration order.
  const std::vector<std::shared_ptr<const AbTestEntry>>& Entries() const { return entries_; }
  // The registered test with this key, or null.
  const AbTestEntry* FindEntry(std::string_view prefix) const;

 protected:
  virtual void OnCreateEntries() = 0;
  virtual void Set(std::string_view prefix, std::vector<std::string> values) = 0;

  // The slot is the number of the member of TEnum named `prefix`. An unknown name or a key that
  // is already registered is logged as an exception and the test is left out.
  template <class TEnum>
  void Set(std::string_view prefix, std::vector<std::string> values) {
    Register(AbTestSlotNames(TEnum{}), prefix, std::move(values));
  }

  // Per slot, the first registered test with two or more groups, else the last registered
  // single-group test. Logs the result.
  AbTestEntries ExtractActiveEntries() const;

 private:
  void Register(std::span<const AbTestSlotName> slots, std::string_view prefix, std::vector<std::string> values);

  std::vector<std::shared_ptr<const AbTestEntry>> entries_;
};

}  // namespace Dovra::HyperCasual
