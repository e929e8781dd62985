#include "engine/SaveSystem.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace engine {

SaveSystem::SaveSystem(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}

void SaveSystem::open(Engine& engine) {
    records_.clear();
    std::optional<std::string> text = store_->read();
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    bool ok = j.is_object();
    if (ok)
        for (auto& [key, value] : j.items()) ok = ok && value.is_string();
    if (!ok) {
        std::string where = store_->keepAside();
        engine.log().write("the saved progress could not be read; it was kept as " + where +
                           " and the game starts afresh");
        return;
    }
    for (auto& [key, value] : j.items()) records_[key] = value.get<std::string>();
}

std::string SaveSystem::render() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [key, value] : records_) j[key] = value;
    return j.dump();
}

void SaveSystem::collect(Engine& engine) {
    bool changed = false;
    for (Saveable* s : engine.findComponents<Saveable>()) {
        if (!s->OnSaveCondition()) continue;
        std::string text = s->OnSave();
        auto& slot = records_[s->saveKey()];
        if (slot != text) changed = true;
        slot = std::move(text);
    }
    if (!changed) return;  // the store already holds these records
    if (!store_->write(render())) engine.log().write("the progress could not be saved");
}

void SaveSystem::handOut(Engine& engine) {
    for (Saveable* s : engine.findComponents<Saveable>()) {
        auto it = records_.find(s->saveKey());
        if (it == records_.end()) continue;
        if (!s->OnLoad(it->second)) {
            // Not a record the game wrote: keep it for the player, start afresh.
            std::string where = store_->keepAside();
            engine.log().write("the saved record of " + s->saveKey() + " could not be used; it was kept as " + where +
                               " and the game starts afresh");
            records_.erase(it);
        }
    }
}

std::optional<std::string> SaveSystem::record(const std::string& key) const {
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
