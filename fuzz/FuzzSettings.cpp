// Any bytes as the settings file: refused with a reason or taken, never a crash, however
// deeply it nests; what is taken holds web links and a delay the ads can wait.
#include <cmath>
#include <cstdint>
#include <string>

#include "scene/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    scene::GameSettings s;
    std::string problem;
    if (scene::parseSettings(text, s, problem)) {
        if (!std::isfinite(s.adLoadDelay) || s.adLoadDelay < 0 || s.adLoadDelay > 60) __builtin_trap();
        if (s.privacyLink.rfind("http", 0) != 0 || s.storeLink.rfind("http", 0) != 0) __builtin_trap();
    } else if (problem.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
