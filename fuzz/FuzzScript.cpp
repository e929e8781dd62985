// Any bytes as a simulator script: it stops with a message or ends, and never crashes or
// hangs (frame counts are capped, so a script cannot ask for years of frames).
#include <cstdint>
#include <sstream>
#include <string>

#include "game/state/State.h"
#include "shared/Simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Keep runs short: lines asking for many frames are cut down before they reach the reader.
    std::string safe;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("frames", 0) == 0 || line.rfind("seconds", 0) == 0 || line.rfind("until", 0) == 0 ||
            line.rfind("bench", 0) == 0 || line.rfind("fps", 0) == 0 || line.rfind("relaunch", 0) == 0 ||
            line.rfind("scene", 0) == 0)
            line = line.substr(0, 9);  // "frames 12" at most
        safe += line + "\n";
    }
    state::resetAll();
    std::ostringstream out, err;
    sim::Options o;
    o.scene = "straight";
    o.saveDir = "/tmp/ns-fuzz-script";
    std::istringstream in(safe);
    sim::Simulator s(o, out, err);
    s.run(in);
    state::resetAll();
    return 0;
}
