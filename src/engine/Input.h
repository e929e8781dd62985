// Pointer input as the game reads it: the first touch or mouse button. Events that arrive
// between frames are applied at the start of the next frame, so a press and a release in
// the same frame both show, at the last position.
#pragma once

#include <vector>

namespace engine {

struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    float x, y;  // screen pixels, origin at the bottom left
    // A press a script aims at one named control (the simulator's click): it is no
    // accidental second tap, so a screen that has only just come up takes it.
    bool aimed = false;
};

class Pointer {
public:
    // Room for the events of a busy frame (a tap and a swipe, pressed and released), made
    // when the engine is, so that the first touch of a run does not reach the heap.
    Pointer() { queue_.reserve(kRoom); }
    bool held() const { return held_; }
    bool pressed() const { return pressed_; }    // went down in this frame
    bool released() const { return released_; }  // went up in this frame
    bool pressAimed() const { return pressAimed_; }  // this frame's press was aimed
    float x() const { return x_; }
    float y() const { return y_; }

    void queue(PointerEvent e) { queue_.push_back(e); }
    // The events waiting for the next frame (a replay records them).
    const std::vector<PointerEvent>& pending() const { return queue_; }
    // Start of a frame: this frame's presses and releases come from the queued events.
    void beginFrame() {
        pressed_ = released_ = pressAimed_ = false;
        for (const auto& e : queue_) {
            x_ = e.x;
            y_ = e.y;
            if (e.kind == PointerEvent::Down) {
                held_ = true;
                pressed_ = true;
                pressAimed_ = e.aimed;
            } else if (e.kind == PointerEvent::Up) {
                // A release with nothing held ends no gesture: its press was forgotten (the
                // player went away with the finger down) or made on the scene before.
                released_ = released_ || held_;
                held_ = false;
            }
        }
        queue_.clear();
    }
    // A new scene's pointer: nothing held or waiting; the queue keeps its room.
    void reset() {
        queue_.clear();
        held_ = pressed_ = released_ = pressAimed_ = false;
        x_ = y_ = 0;
    }

private:
    static constexpr std::size_t kRoom = 16;
    std::vector<PointerEvent> queue_;
    bool held_ = false, pressed_ = false, released_ = false, pressAimed_ = false;
    float x_ = 0, y_ = 0;
};

}  // namespace engine
