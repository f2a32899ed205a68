#pragma once
// Reads the stored group texts, one per slot, each "<prefix>_<value>" or empty. The list belongs
// to the system service's save record; this only looks at it.
//
// A text belongs to a test only when it starts with the test's prefix followed by "_", so
// "PressStart2_6" is no value of "PressStart". Texts are converted invariantly: "on"/"off" in any
// letter case, decimal integers (surrounding blanks and a sign allowed) and floats with a point.

#include "services/AbTestEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dovra::HyperCasual {

class AbTestValueList {
 public:
  // `values` may be null (no list: every test reads its default). It must outlive this object.
  explicit AbTestValueList(const std::vector<std::string>* values) : values_(values) {}

  // The raw text of the slot; nullopt without a list or for a slot beyond it.
  std::optional<std::string_view> GetTestGroupRawValue(int32_t index) const;
  // True and the text after prefix + "_" when the slot's text starts with it; else false and
  // `value` cleared.
  bool TryGetTestGroupStringValue(std::string& value, int32_t index, std::string_view prefix) const;
  bool HasTestGroupValue(const AbTestEntry& entry) const;

  std::string GetTestGroupStringValue(int32_t index, std::string_view prefix, std::string_view defaultValue) const;
  // The entry's value, else its first value.
  std::string GetTestGroupStringValue(const AbTestEntry& entry) const;
  // The entry's value, else `defaultValue`; a null entry gives `defaultValue`.
  std::string GetTestGroupStringValue(const AbTestEntry* entry, std::string_view defaultValue) const;

  bool GetTestGroupBoolValue(int32_t index, std::string_view prefix, bool defaultValue) const;
  bool GetTestGroupBoolValue(const AbTestEntry& entry) const;
  bool GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const;
  int32_t GetTestGroupIntValue(int32_t index, std::string_view prefix, int32_t defaultValue) const;
  int32_t GetTestGroupIntValue(const AbTestEntry& entry) const;
  int32_t GetTestGroupIntValue(const AbTestEntry* entry, int32_t defaultValue) const;
  float GetTestGroupFloatValue(int32_t index, std::string_view prefix, float defaultValue) const;
  float GetTestGroupFloatValue(const AbTestEntry& entry) const;
  float GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const;

  // An empty text gives the default, as does anything that is not a value of the kind.
  static bool ToBool(std::string_view value, bool defaultValue);
  static int32_t ToInt(std::string_view value, int32_t defaultValue);
  // True, with the number, when the whole text is a 32-bit integer (blanks and a "+" allowed).
  static bool TryToInt(std::string_view value, int32_t& out);
  static float ToFloat(std::string_view value, float defaultValue);

 private:
  // The value of the entry's slot when it is this entry's text.
  std::optional<std::string> Find(const AbTestEntry* entry) const;

  const std::vector<std::string>* values_;
};

}  // namespace Dovra::HyperCasual
