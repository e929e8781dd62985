#include "game/track/RoadBlockScript.h"

#include "engine/Engine.h"
#include "game/state/State.h"

void RoadBlockScript::onFrame() {
    if (!state::MainPlayer.GameStarted) return;
    // A countdown is asked for in every frame of the run; only the oldest one of the
    // block's current showing can end first, and hiding the block ends them all, so one
    // pending countdown gives the same result.
    if (engine().scheduler().alive(pending_)) return;
    pending_ = startRoutine(DestroyRoadBlock());
}

engine::Routine RoadBlockScript::DestroyRoadBlock() {
    co_await engine::wait(12);
    object().setShown(false);
}
