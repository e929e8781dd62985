// Stand-in for the phone's vibration motor: the game asks for a short buzz; the platform's
// output (the browser's navigator.vibrate) takes what was asked each frame, the desktop has
// no motor and drops it, and tests read what was asked. One per engine.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Vibrator {
public:
    // The room for the waiting buzzes is made with the engine, so that the first coin of a
    // run does not reach the heap, and kept when they are taken.
    Vibrator() {
        waiting_.reserve(kMostWaiting);
        taken_.reserve(kMostWaiting);
    }
    // A buzz of `ms` milliseconds.
    void vibrate(int ms) {
        ++count_;
        last_ = ms;
        // Nobody may be taking them (headless, the desktop): only the newest few wait.
        if (waiting_.size() >= kMostWaiting) waiting_.erase(waiting_.begin());
        waiting_.push_back(ms);
    }
    // The buzzes asked for since the last call, oldest first; valid until the next call.
    const std::vector<int>& take() {
        taken_.swap(waiting_);
        waiting_.clear();
        return taken_;
    }
    // Every buzz asked for so far, and the length of the last.
    std::uint64_t count() const { return count_; }
    int last() const { return last_; }

private:
    static constexpr std::size_t kMostWaiting = 8;
    std::vector<int> waiting_, taken_;
    std::uint64_t count_ = 0;
    int last_ = 0;
};

}  // namespace engine
