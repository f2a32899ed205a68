/*
 * Stores a callback and its two domain hints as given; calling Evaluate with an empty callback
 * throws std::bad_function_call.
 */
#include "statistics/Function.h"

#include <utility>

namespace Dovra::Statistics {

Function::Function(Callback func, double nonZeroHintX, bool domainPositive)
    : func(std::move(func)), nonZeroHintX(nonZeroHintX), domainPositive(domainPositive) {}

}  // namespace Dovra::Statistics
