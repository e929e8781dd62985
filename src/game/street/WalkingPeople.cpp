/*
 * Frame and routine pass one flag between them: the frame clears it on starting a turn, and the
 * routine raises it after its wait, so turns never overlap.
 */
#include "game/street/WalkingPeople.h"

#include "engine/Animator.h"

void WalkingPeople::onFrame() {
    walk_.keep(object(), "TTB_walk1");
    if (StartANewCorotine) {
        startRoutine(ChangeDirection());
        StartANewCorotine = false;
    }
}

engine::Routine WalkingPeople::ChangeDirection() {
    object().setEulerAngles({0, object().yaw() + 90, 0});
    co_await engine::wait(28);
    StartANewCorotine = true;
}
