#include "engine/SaveSystem.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace engine {

namespace {
const char* kCannotSave = "Progress can't be saved: ";
}

SaveSystem::SaveSystem(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}

void SaveSystem::setStatus(Engine& engine, const std::string& problem) {
    std::string next = problem.empty() ? std::string() : kCannotSave + problem;
    // Said once: a save that keeps failing the same way does not fill the log.
    if (!next.empty() && next != status_) engine.log().write(next);
    if (next.empty() && !status_.empty()) engine.log().write("the progress is saved again");
    status_ = std::move(next);
}

void SaveSystem::block(Engine& engine, const std::string& problem) {
    blocked_ = true;
    setStatus(engine, problem);
}

void SaveSystem::open(Engine& engine) {
    records_.clear();
    opened_.reset();
    pending_ = false;
    blocked_ = false;
    status_.clear();
    SaveRead got = store_->read();
    if (!got.readOnly.empty()) block(engine, got.readOnly);
    switch (got.kind) {
        case SaveRead::Kind::Missing:
            return;
        case SaveRead::Kind::CouldNotRead:
            // The record may be whole and merely out of reach: never write over it.
            block(engine, got.error);
            return;
        case SaveRead::Kind::Unusable:
            engine.log().write("the saved progress could not be used (" + got.error + ") and the game starts afresh");
            return;
        case SaveRead::Kind::Ok:
            break;
    }
    std::string why;
    nlohmann::json j;
    if (!jsonDepthWithin(got.text, kJsonDepthLimit)) {
        why = "it is nested too deeply";
    } else {
        j = nlohmann::json::parse(got.text, nullptr, false);
        if (!j.is_object()) why = "it is not a set of records";
        for (auto& [key, value] : j.items())
            if (why.empty() && !value.is_string()) why = "the record of " + key + " is not a text";
    }
    if (why.empty()) {
        for (auto& [key, value] : j.items()) records_[key] = value.get<std::string>();
        opened_ = std::move(got.text);
        return;
    }
    if (blocked_) {
        // Another copy of the game holds the file: it is not ours to move.
        engine.log().write("the saved progress could not be used (" + why + "); the game starts afresh");
        return;
    }
    SaveAside aside = store_->keepAside();
    if (!aside.ok) {
        block(engine, aside.error);
        engine.log().write("the saved progress could not be used (" + why +
                           ") nor kept aside; the game plays on without saving");
        return;
    }
    engine.log().write("the saved progress could not be read (" + why + "); it was kept as " + aside.where +
                       " and the game starts afresh");
}

std::string SaveSystem::render() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [key, value] : records_) j[key] = value;
    return j.dump();
}

void SaveSystem::collect(Engine& engine) {
    for (Saveable* s : engine.findComponents<Saveable>()) {
        if (!s->OnSaveCondition()) continue;
        std::string text = s->OnSave();
        auto& slot = records_[s->saveKey()];
        if (slot != text) pending_ = true;
        slot = std::move(text);
    }
    // Nothing new and nothing waiting: the store already holds these records, unless what
    // it held has gone since.
    if (!pending_ && !blocked_ && store_->lostSinceWrite()) pending_ = true;
    if (!pending_ || blocked_) return;
    SaveWrite w = store_->write(render());
    if (w.ok) {
        pending_ = false;
        setStatus(engine, {});
    } else {
        // Kept pending: the next save point (or the quit) tries again.
        setStatus(engine, w.error.empty() ? std::string("the save could not be written") : w.error);
    }
}

void SaveSystem::writeFailedLater(Engine& engine, const std::string& error) {
    if (blocked_) return;
    pending_ = true;
    setStatus(engine, error.empty() ? std::string("the save could not be written") : error);
}

void SaveSystem::handOut(Engine& engine) {
    for (Saveable* s : engine.findComponents<Saveable>()) {
        auto it = records_.find(s->saveKey());
        if (it == records_.end()) continue;
        if (s->OnLoad(it->second)) continue;
        // Not a record the game wrote: keep it for the player, start afresh.
        records_.erase(it);
        opened_.reset();
        if (blocked_) {
            engine.log().write("the saved record of " + s->saveKey() + " could not be used; the game starts afresh");
            continue;
        }
        SaveAside aside = store_->keepAside();
        if (!aside.ok) {
            block(engine, aside.error);
            engine.log().write("the saved record of " + s->saveKey() +
                               " could not be used nor kept aside; the game plays on without saving");
            continue;
        }
        engine.log().write("the saved record of " + s->saveKey() + " could not be used; it was kept as " +
                           aside.where + " and the game starts afresh");
    }
}

std::optional<std::string> SaveSystem::record(const std::string& key) const {
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
