// The platforms' game loop: the game advances in fixed steps of 1/60 s, as many as the
// display time that passed asks for, and is drawn once per display frame. A slow display
// (a phone's browser at 6 fps) runs several steps per frame, a fast one (144 Hz) now and
// then none, and the game plays the same at every rate. The player's pointer events are
// handed to the step whose time they fall in, each exactly once and in order.
#pragma once

#include <cstddef>
#include <deque>
#include <limits>

#include "engine/Input.h"

namespace platform {

class FrameClock {
public:
    static constexpr double kStep = 1.0 / 60;
    // The most steps one display frame runs: 10 (1/6 s), so a display down to 6 frames a
    // second still plays in real time. A longer frame is a stall (a hidden tab, a busy
    // device) rather than a frame rate: its time beyond the cap is dropped, and the game
    // plays slower instead of jumping the runner past what the player saw, and the slow
    // frame does not grow slower still by running many more steps.
    static constexpr int kMostSteps = 10;

    // An event at the display clock's time (seconds, the clock given to beginFrame). An
    // event without a time (a key's swipe) belongs to the next step.
    void queue(const engine::PointerEvent& e, double at = -std::numeric_limits<double>::infinity());

    // A display frame at the display clock's `now`: the number of game steps it runs. The
    // first frame runs one. A window that is not `shown` (minimised) runs none: the game
    // waits as a phone's does in the background, its time dropped as a stall's is, and the
    // events wait for the first step after it comes back.
    int beginFrame(double now, bool shown = true);
    // Before step `i` (from 0) of this frame: gives the pointer the events of the step. A
    // step takes the events that came before its end time, and at most one press or
    // release: a press and a release in one display frame reach the game in two steps, so
    // that they still make a tap or a swipe. Events left over wait for the next step.
    void deliver(engine::Pointer& p, int i);
    // A frame stepped by someone else (the desktop's script): its events as the next step.
    void deliverNext(engine::Pointer& p) { take(p, std::numeric_limits<double>::infinity()); }

    // How long a window waits before its next frame, `sinceLast` seconds after the last one
    // began, to keep to `target` seconds a frame: never negative (a clock that stepped
    // back) and never longer than one target, whatever the clock says.
    static double waitBefore(double sinceLast, double target);

    int steps() const { return steps_; }
    // The display time of the last frame (seconds, at most 0.1), for what runs on real time
    // (an advertisement's countdown).
    double frameSeconds() const { return frameSeconds_; }
    std::size_t waiting() const { return queue_.size(); }
    // The events not yet given to the game are dropped (they came with a trip away).
    void dropWaiting() { queue_.clear(); }

private:
    struct Timed {
        engine::PointerEvent e;
        double at;
    };
    void take(engine::Pointer& p, double until);

    std::deque<Timed> queue_;
    bool started_ = false;
    double last_ = 0, owed_ = 0, frameStart_ = 0, frameSeconds_ = 0;
    int steps_ = 0;
};

}  // namespace platform
