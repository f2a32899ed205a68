/*
 * Decides whether a string can serve as one path component.
 */
#include "data/SafeName.h"

namespace data {

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Where char is signed, UTF-8 bytes would otherwise be negative and count as below 0x20.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace data
