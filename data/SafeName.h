#pragma once
// Names that come from stored or table data (table names from A/B groups, level names from
// tables) end up inside resource paths and file names ("Levels/" + name, a ghost file named after
// the level). Such a name must stay one plain path component, or content could reach files
// outside the folder it was meant for.

#include <string_view>

namespace data {

// True for a non-empty name without '/', '\\', NUL or other control characters, that is not "."
// and contains no "..".
bool IsSafeName(std::string_view name);

}  // namespace data
