// A crowd spawner: creates a random pedestrian at its place every 1 to 3 seconds, with a
// random look and a walk. Works whenever it is shown; lives with the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

class SPAWNER : public engine::Component {
public:
    engine::PoolList<engine::Template> characters;  // 0 to 3 girls, 4 to 7 boys
    float randomTime = 0;
    float timeCounter = 0;
    float deviation = 0;
    std::int32_t coin = 0;

protected:
    void onCreate() override;
    void onFrame() override;

private:
    // The most of its walkers on the street at once (a pavement holds a handful).
    static constexpr std::size_t kMostWalking = 12;
    void spawn();
};
