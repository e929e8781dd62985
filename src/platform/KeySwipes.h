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
    // What a key taps where it taps a control (Escape; an arrow at a question): tapped now,
    // true. A swipe's key, or one that taps nothing, false. A replay plays its key taps
    // back through this (its swipes are pointer events already).
    static bool tap(engine::Engine& e, Key k);
    // Told of each key press that was a tap (for the session's replay).
    std::function<void(Key)> tapped;
    // The letter a replay writes a key tap as ('E' Escape, 'L' left, 'R' right), and back.
    static char letter(Key k) { return k == Key::Escape ? 'E' : k == Key::Left ? 'L' : k == Key::Right ? 'R' : 0; }
    static bool fromLetter(char c, Key& k) {
        if (c == 'E') k = Key::Escape;
        else if (c == 'L') k = Key::Left;
        else if (c == 'R') k = Key::Right;
        else return false;
        return true;
    }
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
