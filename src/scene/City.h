// The city scene and the numbers that shape it.
#pragma once

#include "engine/Engine.h"

namespace scene {

constexpr float kBlock = 22.0f;       // junction to junction
constexpr float kLane = 1.98f;        // a swipe's lane change
constexpr float kRoadWidth = 6.6f;    // three lanes and a margin
constexpr float kMarker = 1.2f;       // question markers before a junction's centre
constexpr float kTriggerAt = 5.0f;    // chain triggers after a stretch's start
constexpr float kBarrierAt = 4.0f;    // the closed side's barrier into its arm
constexpr float kWestX = -73.0f;      // the grid's west column
constexpr float kSouthZ = -4.0f;      // the grid's south row
constexpr float kLobbyX = -103.1f;    // the runner's place in the lobby
constexpr float kLobbyZ = 17.99799f;

struct CityOptions {
    bool obstacles = true;
    bool coins = true;
};

void buildCity(engine::Engine& e, const CityOptions& options);

}  // namespace scene
