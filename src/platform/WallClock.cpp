/*
 * Adds the zone's current offset to UTC seconds, or returns plain UTC seconds if conversion fails.
 */
#include "platform/WallClock.h"

#include <ctime>

namespace platform {

std::int64_t localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return static_cast<std::int64_t>(now);
    return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

}  // namespace platform
