/*
 * Turns the coin by frame time, so its speed does not depend on the frame rate, and on the
 * runner's touch raises three coin counters before removing the coin.
 */
#include "game/track/CoinsScript.h"

#include "engine/Engine.h"
#include "game/state/Counts.h"
#include "game/state/State.h"

void CoinsScript::onFrame() { object().turn(150.0f * static_cast<float>(engine().frameTime())); }

void CoinsScript::onTriggerEntered(engine::Object& other) {
    if (other.tag != "Avatar") return;
    state::addCount(state::Btns.MyCoins, 1);
    state::addCount(state::Btns.TotalCoins, 1);
    state::Btns.GameCoins += 1.0f;
    engine().remove(object());
}
