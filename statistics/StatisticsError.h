#pragma once
// The error the toolkit raises when a computation cannot go on (a NaN met by the domain search, a
// non-positive bin in the logarithmic statistics). The message is the diagnostic text itself.

#include <stdexcept>
#include <string>

namespace Dovra::Statistics {

class StatisticsError : public std::runtime_error {
 public:
  explicit StatisticsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Dovra::Statistics
