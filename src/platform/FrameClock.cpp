#include "platform/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FrameClock::queue(const engine::PointerEvent& e, double at) { queue_.push_back({e, at}); }

int FrameClock::beginFrame(double now, bool shown) {
    double dt = started_ ? std::max(0.0, now - last_) : kStep;
    started_ = true;
    last_ = now;
    frameSeconds_ = std::min(dt, 0.1);
    if (!shown) {
        owed_ = 0;
        frameStart_ = now;
        steps_ = 0;
        return 0;
    }
    owed_ += dt;
    // A frame a hair short of a step still runs it (a 60 Hz display's frames jitter around
    // 1/60 s): the shortfall is taken from the next frame.
    int n = static_cast<int>(std::floor(owed_ / kStep + 0.05));
    if (n > kMostSteps) {
        n = kMostSteps;
        owed_ = n * kStep;
    }
    frameStart_ = now - owed_;
    owed_ -= n * kStep;
    steps_ = n;
    return n;
}

double FrameClock::waitBefore(double sinceLast, double target) {
    if (!(target > 0) || !std::isfinite(target)) return 0;
    if (!std::isfinite(sinceLast) || sinceLast < 0) return target;  // the clock went back: one frame's wait
    return sinceLast < target ? target - sinceLast : 0;
}

void FrameClock::deliver(engine::Pointer& p, int i) {
    take(p, frameStart_ + (i + 1) * kStep);
}

void FrameClock::take(engine::Pointer& p, double until) {
    while (!queue_.empty() && queue_.front().at <= until) {
        engine::PointerEvent e = queue_.front().e;
        queue_.pop_front();
        p.queue(e);
        if (e.kind != engine::PointerEvent::Move) break;
    }
}

}  // namespace platform
