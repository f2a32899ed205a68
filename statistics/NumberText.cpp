/*
 * Writes the shortest scientific form first, reads the decimal exponent from it, and rewrites the
 * number in fixed notation when that exponent is in range.
 */
#include "statistics/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Dovra::Statistics {

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  // to_chars adds no terminator, so one is written before strchr and atoi read the text.
  auto scientific = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  *scientific.ptr = '\0';
  const char* e = std::strchr(text, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  if (exponent < -5 || exponent >= 15) return std::string(text, scientific.ptr);
  auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, fixed.ptr);
}

}  // namespace Dovra::Statistics
