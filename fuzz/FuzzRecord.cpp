// Any bytes as a saved record, and as the whole save file: never a crash, never a read out
// of bounds; a record that is taken obeys the record's rule, and saved again it reads back
// with identical values.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "game/menu/Btns.h"
#include "game/state/State.h"
#include "scene/Scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Btns::SaveData d;
    std::string problem;
    if (Btns::ParseRecord(text, d, problem)) {
        if (!Btns::ValidRecord(d, problem) || !std::isfinite(d.MyScore)) __builtin_trap();
    }

    // The whole file through the save system, into a scene and a few frames.
    state::resetAll();
    engine::Engine e;
    auto store = std::make_unique<engine::MemorySaveStore>();
    store->text = text;
    engine::SaveSystem saves(std::move(store));
    e.setSaveSystem(&saves);
    saves.open(e);
    e.load(*scene::find("straight"));
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
    Btns* b = e.findComponent<Btns>();
    std::string again = b->OnSave();
    if (again.find("null") != std::string::npos) __builtin_trap();
    // Saved and read back, the record holds the same values: it saves to the same text.
    if (!b->OnLoad(again)) __builtin_trap();
    if (b->OnSave() != again) __builtin_trap();
    e.setSaveSystem(nullptr);
    state::resetAll();
    return 0;
}
