// The remover: on a road block, it hides its block 12 seconds after the block was shown,
// counting only while a run is on and the game is not paused (nor the last chance up).
// Lives with the scene.
#pragma once

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class RoadBlockScript : public engine::Component {
protected:
    void onFrame() override;

private:
    engine::Routine DestroyRoadBlock();
    engine::RoutineTicket pending_;
};
