/*
 * Turns the sensor by the heading in shared state, and counts only entries by the object tagged
 * Avatar.
 */
#include "game/track/SensoresRotation.h"

#include "game/state/Counts.h"
#include "game/state/State.h"

// The start heading is shared state too, so a sensor starting later overwrites it.
void SensoresRotation::onFirstFrame() { state::SensoresRotation.YRotationOnStart = state::SensoresRotation.YRotation; }

void SensoresRotation::onFrame() { object().setEulerAngles({0, state::SensoresRotation.YRotation, 0}); }

void SensoresRotation::onTriggerEntered(engine::Object& other) {
    if (other.tag == "Avatar") state::addCount(state::Btns.MainStatsCorrectAnswers, 1);
}
