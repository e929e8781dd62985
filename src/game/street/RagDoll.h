// A character that goes still: its animator stops after a random 1 to 4 seconds. Lives
// with the scene.
#pragma once

#include "engine/Object.h"

class RagDoll : public engine::Component {
public:
    float time = 0;
    float counter = 0;

protected:
    void onFirstFrame() override;
    void onFrame() override;
};
