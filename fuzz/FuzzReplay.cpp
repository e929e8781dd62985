// Any bytes as a replay file: refused with a reason or played back, never a crash; a short
// replay that is taken plays to the same hash twice.
#include <cstdint>
#include <string>

#include "game/state/State.h"
#include "scene/Settings.h"
#include "shared/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    sim::Replay r;
    std::string problem;
    if (!sim::Replay::parse(text, r, problem)) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    // Long replays are parsed only: playing them back would take the fuzzer's time.
    if (r.frames.size() > 120) return 0;
    sim::Playback a = sim::play(r);
    if (a.frames != r.frames.size()) __builtin_trap();
    sim::Replay again;
    if (!sim::Replay::parse(r.text(), again, problem)) __builtin_trap();
    if (sim::play(again).hash != a.hash) __builtin_trap();
    state::resetAll();
    return 0;
}
