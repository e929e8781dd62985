#include "engine/SaveSystem.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace engine {

namespace {
const char* kCannotSave = "Progress can't be saved: ";

// "save.json.unreadable-1" of "/home/ann/.local/share/numberstreet/save.json.unreadable-1":
// the menu's strip is short, the log has the whole path.
std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

SaveSystem::SaveSystem(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}

void SaveSystem::setStatus(Engine& engine, const std::string& problem) {
    // The same problem as at the last save point: nothing to say again.
    if (!problem.empty() && isJoined(status_, {kCannotSave, problem})) return;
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

// The player is told on the menu, not only in the log: the progress of the last session is
// not lost, it is kept under another name.
void SaveSystem::keptAside(Engine& engine, const std::string& why, const std::string& where) {
    engine.log().write("the saved progress could not be read (" + why + "); it was kept as " + where +
                       " and the game starts afresh");
    keptAside_ = "The saved progress could not be read; it was kept as " + fileName(where);
}

bool SaveSystem::readRecords(const std::string& text, std::map<std::string, std::string>& out,
                             std::string& why) const {
    out.clear();
    nlohmann::json j = parseJsonText(text, why);
    if (!why.empty()) return false;
    if (!j.is_object()) {
        why = "it is not a set of records";
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            why = "the record of " + key + " is not a text";
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

void SaveSystem::open(Engine& engine) {
    records_.clear();
    base_.clear();
    known_.clear();
    opened_.reset();
    pending_ = false;
    blocked_ = false;
    status_.clear();
    keptAside_.clear();
    heldElsewhere_.clear();
    SaveRead got = store_->read();
    if (!got.readOnly.empty()) {
        heldElsewhere_ = got.readOnly;
        setStatus(engine, got.readOnly);
    }
    switch (got.kind) {
        case SaveRead::Kind::Missing:
            return;
        case SaveRead::Kind::CouldNotRead:
            // The record may be whole and merely out of reach: never write over it.
            block(engine, got.error);
            return;
        case SaveRead::Kind::Unusable: {
            // The store has moved it aside already: "... is larger than 1 MB; it was kept as PATH".
            const std::string marker = "; it was kept as ";
            auto at = got.error.find(marker);
            if (at != std::string::npos)
                keptAside(engine, got.error.substr(0, at), got.error.substr(at + marker.size()));
            else
                engine.log().write("the saved progress could not be used (" + got.error + ") and the game starts afresh");
            return;
        }
        case SaveRead::Kind::Ok:
            break;
    }
    std::string why;
    if (readRecords(got.text, records_, why)) {
        if (!heldElsewhere_.empty()) base_ = records_;
        opened_ = std::move(got.text);
        return;
    }
    records_.clear();
    if (!heldElsewhere_.empty()) {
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
    keptAside(engine, why, aside.where);
}

const std::string& SaveSystem::render(bool withUnknown) {
    // The same members as last time, in the same order: only their texts are replaced.
    bool same = true;
    auto at = doc_.items().begin();
    const auto end = doc_.items().end();
    for (auto& [key, value] : records_) {
        if (!withUnknown && !known_.count(key)) continue;
        if (at == end || at.key() != key) {
            same = false;
            break;
        }
        ++at;
    }
    if (!same || at != end) {
        doc_ = nlohmann::ordered_json::object();
        for (auto& [key, value] : records_)
            if (withUnknown || known_.count(key)) doc_[key] = value;
    } else {
        auto slot = doc_.begin();
        for (auto& [key, value] : records_) {
            if (!withUnknown && !known_.count(key)) continue;
            slot->get_ref<std::string&>() = value;
            ++slot;
        }
    }
    return writer_.write(doc_);
}

// The other copy of the game has let the store go: what it saved meanwhile is read, each
// component merges it with this session's gains, and the records are written as usual.
bool SaveSystem::takeOver(Engine& engine) {
    if (!store_->takeOver()) return false;
    SaveRead now = store_->read();
    if (!now.readOnly.empty()) return false;
    if (now.kind == SaveRead::Kind::CouldNotRead) {
        // Ours now, but out of reach: nothing is written over it; the next save point tries again.
        setStatus(engine, now.error);
        return false;
    }
    std::map<std::string, std::string> theirs;
    if (now.kind == SaveRead::Kind::Ok) {
        std::string why;
        if (!readRecords(now.text, theirs, why)) {
            SaveAside aside = store_->keepAside();
            if (!aside.ok) {
                setStatus(engine, aside.error);
                return false;
            }
            engine.log().write("the progress the other copy saved could not be read (" + why + "); it was kept as " +
                               aside.where);
            theirs.clear();
        }
    }
    for (auto& [key, text] : theirs)
        if (!records_.count(key)) records_[key] = text;
    for (Saveable* s : engine.findComponents<Saveable>()) {
        std::string key = s->saveKey();
        auto other = theirs.find(key);
        if (other == theirs.end()) continue;
        auto began = base_.find(key);
        std::optional<std::string> base;
        if (began != base_.end()) base = began->second;
        std::optional<std::string> merged = s->OnMerge(base, other->second);
        if (!merged) {
            // Not a record this component can use: kept for the player, this session's stays.
            SaveAside aside = store_->keepAside();
            engine.log().write("the record of " + key + " the other copy saved could not be used" +
                               (aside.ok ? "; it was kept as " + aside.where : std::string()));
            continue;
        }
        records_[key] = *merged;
    }
    engine.log().write("the other copy of the game has let the save go: this one saves now, with what both made");
    heldElsewhere_.clear();
    base_.clear();
    pending_ = true;
    if (afterTakeOver) afterTakeOver(engine);
    return true;
}

void SaveSystem::collect(Engine& engine) {
    ++savePoints_;
    for (Component* c : engine.components()) {
        auto* s = dynamic_cast<Saveable*>(c);
        if (!s) continue;
        known_.insert(s->saveKey());
        if (!s->OnSaveCondition()) continue;
        s->SaveInto(collected_);
        auto& slot = records_[s->saveKey()];
        if (slot != collected_) pending_ = true;
        // Swapped, so that the old text's room takes the next record.
        slot.swap(collected_);
    }
    if (blocked_) return;
    if (!heldElsewhere_.empty() && !takeOver(engine)) return;
    // Nothing new and nothing waiting: the store already holds these records, unless what
    // it held has gone since.
    if (!pending_ && store_->lostSinceWrite()) pending_ = true;
    if (!pending_) return;
    const std::string* text = &render(true);
    if (text->size() > store_->mostBytes()) {
        // Records this version does not know go first: the store would refuse to read a
        // text over its cap at the next start.
        text = &render(false);
        for (auto it = records_.begin(); it != records_.end();)
            it = known_.count(it->first) ? std::next(it) : records_.erase(it);
        engine.log().write("records this version does not know were left out, so that the save stays within " +
                           std::to_string(store_->mostBytes() >> 20) + " MB");
    }
    SaveWrite w = text->size() > store_->mostBytes()
                      ? SaveWrite::failed("the save would be larger than " + std::to_string(store_->mostBytes() >> 20) +
                                          " MB")
                      : store_->write(*text);
    if (w.ok) {
        pending_ = false;
        setStatus(engine, {});
    } else {
        // Kept pending: the next save point (or the quit) tries again.
        static const std::string unwritten = "the save could not be written";
        setStatus(engine, w.error.empty() ? unwritten : w.error);
    }
}

void SaveSystem::writeFailedLater(Engine& engine, const std::string& error) {
    if (blocked()) return;
    pending_ = true;
    setStatus(engine, error.empty() ? std::string("the save could not be written") : error);
}

void SaveSystem::handOut(Engine& engine) {
    for (Component* c : engine.components()) {
        auto* s = dynamic_cast<Saveable*>(c);
        if (!s) continue;
        known_.insert(s->saveKey());
        auto it = records_.find(s->saveKey());
        if (it == records_.end()) continue;
        if (s->OnLoad(it->second)) continue;
        // Not a record the game wrote: keep it for the player, start afresh.
        records_.erase(it);
        base_.erase(s->saveKey());
        opened_.reset();
        if (blocked()) {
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
        keptAside(engine, "the record of " + s->saveKey() + " is not one the game makes", aside.where);
    }
}

std::optional<std::string> SaveSystem::record(const std::string& key) const {
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
