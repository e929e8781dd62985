// The city scene and the numbers that shape it.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace scene {

constexpr float kLane = 1.98f;        // a swipe's lane change
constexpr float kRoadWidth = 6.6f;    // three lanes and a margin
constexpr float kMarker = 1.2f;       // question markers before a junction's centre
constexpr float kWestX = -73.0f;      // the grid's west column
constexpr float kLobbyRowZ = 18.0f;   // the row the lobby street joins
constexpr float kLobbyX = -103.1f;    // the runner's place in the lobby
constexpr float kLobbyZ = 17.99799f;

struct CityOptions {
    bool obstacles = true;
    bool coins = true;
    // Junction to junction, west to east and south to north; the lobby joins row 1.
    std::vector<float> columnGaps = {24, 16, 24};
    std::vector<float> rowGaps = {24, 25};
};

// The ground a street or a junction covers, for telling where the runner stands.
class RoadArea : public engine::Component {
public:
    explicit RoadArea(engine::Vec3 half_) : half(half_) {}
    engine::Vec3 half;  // half the extents along x and z, about the object's position
    bool contains(engine::Vec3 p) const;
};

void buildCity(engine::Engine& e, const CityOptions& options);

}  // namespace scene
