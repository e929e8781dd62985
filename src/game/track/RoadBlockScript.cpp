#include "game/track/RoadBlockScript.h"

#include "engine/Engine.h"
#include "engine/Scheduler.h"
#include "game/state/State.h"

void RoadBlockScript::onFrame() {
    if (!state::MainPlayer.GameStarted) return;
    // A countdown is asked for in every frame of the run; only the oldest one of the
    // block's current showing can end first, and hiding the block ends them all, so one
    // pending countdown gives the same result.
    if (engine().scheduler().alive(pending_)) return;
    pending_ = startRoutine(DestroyRoadBlock());
}

// Twelve seconds of unpaused time: a pause holds the road as it is, so that after
// Continue the runner finds the pieces the chain showed before the pause.
engine::Routine RoadBlockScript::DestroyRoadBlock() {
    double paused = engine().pausedTime();
    co_await engine::wait(12);
    while (true) {
        double more = engine().pausedTime() - paused;
        if (more <= engine::Scheduler::kTolerance) break;
        paused += more;
        co_await engine::wait(more);
    }
    object().setShown(false);
}
