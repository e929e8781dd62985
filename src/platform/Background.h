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
//
// A press under way, and what the pointer brought with the trip away (a release on Continue
// in the same events as the window losing the focus), is no tap: the pause the trip brings
// is not undone by it. The platform drops the events it still holds for the game.
inline void goToBackground(engine::Engine& e) {
    state::Gameplay.WentToBackground = true;
    e.uiEvents().forgetPress();
    e.pointer().reset();
    e.background();
}

// Every frame the player is still away (a window behind another, whose frames go on) and
// the frame they come back (a window restored, a page shown again): a run that could not be
// paused when they went (a tap on "Run again" in the same moment, the scene reloading) is
// paused as soon as it can be, before the child plays it.
inline void stillAway(engine::Engine&) { state::Gameplay.WentToBackground = true; }

// What a replay writes down of it before a frame: 'g' gone away (saved, paused), 'w' still
// away or just back (paused if it can be).
inline void playAway(engine::Engine& e, char how) {
    if (how == 'g') goToBackground(e);
    if (how == 'w') stillAway(e);
}

}  // namespace platform
