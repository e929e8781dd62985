// A walking pedestrian: plays its walk and turns right by 90 degrees on its first frame
// and then every 28 seconds. Lives with the scene.
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/street/IdleAnimation.h"

class WalkingPeople : public engine::Component {
public:
    bool StartANewCorotine = true;

protected:
    void onFrame() override;

private:
    engine::Routine ChangeDirection();
    IdleAnimation walk_;
};
