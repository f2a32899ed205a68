#pragma once
// The text form of numbers in every message and dump of the toolkit.

#include <string>

namespace Dovra::Statistics {

// The shortest text that reads back to exactly the same double, so a dumped table or a logged
// parameter can be fed back in without loss. Fixed notation for decimal exponents from -5 to 14
// ("0.00001", "24", "123456789012345"), scientific with a lower-case e and a signed two-digit or
// longer exponent outside that range ("1e-06", "1e+15", "1.7976931348623157e+308"); "nan", "inf"
// and "-inf" for the special values (a NaN never carries a sign).
std::string FormatNumber(double value);

}  // namespace Dovra::Statistics
