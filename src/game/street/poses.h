// A posing character: sets its animator's "pose" once, drawing one from 1 to 11 when the
// scene's value is not a pose (0 or less, 13 or more). Lives with the scene.
#pragma once

#include <cstdint>

#include "engine/Object.h"

class poses : public engine::Component {
public:
    std::int32_t pose = 0;

protected:
    void onFirstFrame() override;
};
