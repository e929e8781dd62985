// The device's wall clock as the game reads it: local seconds since 1970-01-01 00:00 (the
// UTC time with the zone's offset added), so that whole days are the player's own days.
#pragma once

#include <cstdint>

namespace platform {

std::int64_t localNow();

}  // namespace platform
