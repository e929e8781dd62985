// Any bytes as practice.json: refused with a reason or taken, never a crash, however deeply
// it nests; what is taken and written again reads back as the same record and the same text.
#include <cstdint>
#include <string>

#include "game/questions/Practice.h"
#include "game/questions/PracticeReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    practice::Record r;
    std::string why = r.fromJson(text);
    if (!why.empty()) {
        if (!r.entries.empty() || !r.days.empty()) __builtin_trap();  // a refusal takes nothing
        return 0;
    }
    std::string written = r.toJson();
    practice::Record back;
    if (!back.fromJson(written).empty()) __builtin_trap();
    if (back.toJson() != written) __builtin_trap();
    if (back.entries.size() != r.entries.size() || back.days.size() != r.days.size()) __builtin_trap();
    // The report over it is worked out without a fault.
    practice::Report rep = practice::makeReport(back, back.entries.empty() ? 0 : back.entries.back().when);
    if (rep.missed.size() > 10) __builtin_trap();
    return 0;
}
