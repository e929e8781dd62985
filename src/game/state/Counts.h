// Money, totals and statistics are 32-bit counts: they stop at the ends of that range
// instead of wrapping round (a reward at the top must not turn a fortune negative).
#pragma once

#include <cstdint>
#include <limits>

namespace state {

inline void addCount(std::int32_t& count, std::int64_t delta) {
    std::int64_t v = static_cast<std::int64_t>(count) + delta;
    if (v > std::numeric_limits<std::int32_t>::max()) v = std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) v = std::numeric_limits<std::int32_t>::min();
    count = static_cast<std::int32_t>(v);
}

}  // namespace state
