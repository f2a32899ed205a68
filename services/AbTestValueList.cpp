/*
 * Turns a slot's stored text into a typed value in two steps: TryGetTestGroupStringValue checks
 * slot and prefix and cuts the value out, then ToBool, ToInt or ToFloat converts it. In the
 * overloads taking an index or a pointer, a missing group travels on as an empty text, which no
 * conversion accepts, so it ends at the caller's default just as an unreadable one does. The
 * overloads taking an entry by reference use its first group when the slot holds none of its
 * texts.
 */
#include "services/AbTestValueList.h"

#include <charconv>
#include <system_error>

namespace Dovra::HyperCasual {
namespace {

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Folds only `a`, so `b` must be given in lower case: "ON" matches "on", but "on" would not match
// "ON".
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// from_chars takes neither blanks nor a leading '+'.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // With the plus removed, from_chars would accept the minus and read "+-5" as -5.
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12a" stops at the letter and is refused, as is a number out
  // of T's range. `out` may hold 12 by then, so callers must go by the result.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<std::string_view> AbTestValueList::GetTestGroupRawValue(int32_t index) const {
  if (!values_ || index < 0 || static_cast<size_t>(index) >= values_->size()) return std::nullopt;
  // A view into the stored string, good only while the list is left unchanged.
  return std::string_view((*values_)[static_cast<size_t>(index)]);
}

bool AbTestValueList::TryGetTestGroupStringValue(std::string& value, int32_t index, std::string_view prefix) const {
  value.clear();
  auto raw = GetTestGroupRawValue(index);
  if (!raw) return false;
  // The size test comes first so that a character exists at prefix.size(). For "PressStart" and
  // "PressStart2_6" that character, at 10, is '2' and the text is refused. "PressStart_" passes
  // with an empty value.
  if (raw->size() <= prefix.size() || raw->substr(0, prefix.size()) != prefix || (*raw)[prefix.size()] != '_')
    return false;
  value = std::string(raw->substr(prefix.size() + 1));
  return true;
}

bool AbTestValueList::HasTestGroupValue(const AbTestEntry& entry) const {
  std::string ignored;
  return TryGetTestGroupStringValue(ignored, entry.index, entry.prefix);
}

std::optional<std::string> AbTestValueList::Find(const AbTestEntry* entry) const {
  std::string value;
  if (!entry || !TryGetTestGroupStringValue(value, entry->index, entry->prefix)) return std::nullopt;
  return value;
}

std::string AbTestValueList::GetTestGroupStringValue(int32_t index, std::string_view prefix,
                                                     std::string_view defaultValue) const {
  std::string value;
  return TryGetTestGroupStringValue(value, index, prefix) ? value : std::string(defaultValue);
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry& entry) const {
  // A stored value wins even when the entry's groups do not include it.
  if (auto v = Find(&entry)) return *v;
  return entry.values.empty() ? std::string() : entry.values.front();
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry* entry, std::string_view defaultValue) const {
  if (auto v = Find(entry)) return *v;
  return std::string(defaultValue);
}

bool AbTestValueList::GetTestGroupBoolValue(int32_t index, std::string_view prefix, bool defaultValue) const {
  std::string value;
  // The result can be ignored because a failure leaves `value` empty, which converts to the
  // default.
  TryGetTestGroupStringValue(value, index, prefix);
  return ToBool(value, defaultValue);
}
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry& entry) const {
  return ToBool(GetTestGroupStringValue(entry), false);
}
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const {
  return ToBool(Find(entry).value_or(std::string()), defaultValue);
}

int32_t AbTestValueList::GetTestGroupIntValue(int32_t index, std::string_view prefix, int32_t defaultValue) const {
  std::string value;
  TryGetTestGroupStringValue(value, index, prefix);
  return ToInt(value, defaultValue);
}
int32_t AbTestValueList::GetTestGroupIntValue(const AbTestEntry& entry) const {
  // A missing group has already become the first one, so 0 is left for text that is no integer:
  // with groups {"2"}, an empty slot gives 2 and a stored value "x" gives 0.
  return ToInt(GetTestGroupStringValue(entry), 0);
}
int32_t AbTestValueList::GetTestGroupIntValue(const AbTestEntry* entry, int32_t defaultValue) const {
  return ToInt(Find(entry).value_or(std::string()), defaultValue);
}

float AbTestValueList::GetTestGroupFloatValue(int32_t index, std::string_view prefix, float defaultValue) const {
  std::string value;
  TryGetTestGroupStringValue(value, index, prefix);
  return ToFloat(value, defaultValue);
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry& entry) const {
  return ToFloat(GetTestGroupStringValue(entry), 0.0f);
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const {
  return ToFloat(Find(entry).value_or(std::string()), defaultValue);
}

bool AbTestValueList::ToBool(std::string_view value, bool defaultValue) {
  if (EqualsIgnoreCase(value, "on")) return true;
  if (EqualsIgnoreCase(value, "off")) return false;
  return defaultValue;
}

bool AbTestValueList::TryToInt(std::string_view value, int32_t& out) { return ParseNumber(value, out); }

int32_t AbTestValueList::ToInt(std::string_view value, int32_t defaultValue) {
  int32_t n = 0;
  return ParseNumber(value, n) ? n : defaultValue;
}

float AbTestValueList::ToFloat(std::string_view value, float defaultValue) {
  float f = 0;
  // from_chars ignores the locale, so "0,5" is refused everywhere, while "1e2" reads as 100.
  return ParseNumber(value, f) ? f : defaultValue;
}

}  // namespace Dovra::HyperCasual
