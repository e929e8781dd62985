// Replays: a played session written down frame by frame (its seed, scene, the save it began
// from, each frame's time and pointer events, the advertisements closed), and played back
// headless to the same end. A hash of the game state tells two endings apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace sim {

struct Replay {
    std::string scene;
    std::uint64_t seed = 1;
    int width = 1080, height = 1920;
    std::optional<std::string> save;  // the save file the session began with
    struct Frame {
        double dt = 0;
        std::vector<engine::PointerEvent> events;
        char ad = 0;  // 'f' an advertisement watched to the end before the frame, 's' skipped
        int width = 0, height = 0;  // a new screen size before the frame
    };
    std::vector<Frame> frames;

    std::string text() const;
    static bool parse(const std::string& text, Replay& out, std::string& problem);
};

// A hash of everything a run leaves behind: the class-wide state, the clock, the runner,
// the saved record, the random numbers drawn.
std::string stateHash(engine::Engine& e);

// Plays a replay back headless; the engine ends where the session ended.
struct Playback {
    std::uint64_t frames = 0;
    std::string hash;
};
Playback play(const Replay& r);

// Keeps the last few replays beside the save data: replays/replay-1.txt is the newest.
bool keepReplay(const std::string& saveDir, const Replay& r, int keep = 3);

}  // namespace sim
