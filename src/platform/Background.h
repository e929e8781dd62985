// The game going to the background, as a phone's game does when a call or another app
// comes up: the desktop window minimised or out of focus, the browser's page hidden.
// Used by the window, the page and the tests that play them.
#pragma once

#include "engine/Engine.h"
#include "game/state/State.h"

namespace platform {

// The progress is saved now (a save point), and the run controller hears of it through
// the class-wide state: a run its Pause control could pause is paused there and then, so
// that the child comes back to the pause pop-up's "Continue". Every other screen (the
// menu, the last chance, an advertisement, the end of a run) is left as it is.
inline void goToBackground(engine::Engine& e) {
    state::Gameplay.WentToBackground = true;
    e.background();
}

}  // namespace platform
