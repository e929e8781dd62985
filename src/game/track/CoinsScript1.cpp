/*
 * Starts a 15-second wait at creation, then removes the object it sits on.
 */
#include "game/track/CoinsScript1.h"

#include "engine/Engine.h"

void CoinsScript1::onCreate() { startRoutine(DestroyGameobject()); }

engine::Routine CoinsScript1::DestroyGameobject() {
    co_await engine::wait(15);
    engine().remove(object());
}
