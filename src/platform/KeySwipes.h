// The keyboard as a player's finger, for the desktop window and the desktop browser: the
// arrow keys and space swipe from the middle of the screen while the run reads swipes, the
// left and right arrows answer that side at a question, Escape pauses or goes on in a run
// and closes the pop-up on top on the menu.
// One per window or page.
#pragma once

#include <functional>

#include "engine/Input.h"

namespace engine {
class Engine;
}

namespace platform {

class KeySwipes {
public:
    enum class Key { Left, Right, Up, Space, Escape };
    // A key went down: a swipe pressed now and released in the next frame, or the pause.
    void press(engine::Engine& e, Key k);
    // Before each frame: releases a swipe pressed the frame before.
    void beforeFrame(engine::Engine& e);
    // Where the swipes' events go: the engine's pointer, or the platform's frame clock.
    std::function<void(const engine::PointerEvent&)> sink;

private:
    void send(engine::Engine& e, const engine::PointerEvent& ev);
    int pending_ = 0;  // frames until a key's swipe is released
    float dx_ = 0, dy_ = 0;
};

}  // namespace platform
