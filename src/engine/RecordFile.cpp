#include "engine/RecordFile.h"

#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace engine {

RecordFile::RecordFile(std::string what, std::unique_ptr<SaveStore> store)
    : what_(std::move(what)), store_(std::move(store)) {}

void RecordFile::say(Engine& engine, std::string sentence) {
    if (!sentence.empty() && sentence != status_) engine.log().write(sentence);
    status_ = std::move(sentence);
}

void RecordFile::open(Engine& engine) {
    status_.clear();
    keptAside_.clear();
    blocked_ = pending_ = heldElsewhere_ = false;
    opened_ = true;
    auto fresh = [&] {
        if (load) load(nullptr);
        written_ = version ? version() : 0;
    };
    std::string cannot = "The " + what_ + " can't be saved: ";
    SaveRead got = store_->read();
    if (!got.readOnly.empty()) {
        heldElsewhere_ = true;
        say(engine, cannot + got.readOnly);
    }
    switch (got.kind) {
        case SaveRead::Kind::Missing:
            fresh();
            return;
        case SaveRead::Kind::CouldNotRead:
            // It may be whole and merely out of reach: never written over this session.
            fresh();
            blocked_ = true;
            say(engine, cannot + got.error);
            return;
        case SaveRead::Kind::Unusable:
            fresh();
            keptAside_ = "The " + what_ + " could not be used (" + got.error + "); a new one is kept";
            if (status_.empty()) say(engine, keptAside_);
            return;
        case SaveRead::Kind::Ok:
            break;
    }
    std::string why;
    if (!jsonTextReadable(got.text, why)) {
        if (load) load(nullptr);
    } else if (load) {
        why = load(&got.text);
    }
    if (why.empty()) {
        written_ = version ? version() : 0;
        return;
    }
    fresh();
    if (heldElsewhere_) return;  // another copy of the game holds it: not ours to move
    SaveAside aside = store_->keepAside();
    if (!aside.ok) {
        blocked_ = true;
        say(engine, cannot + aside.error);
        return;
    }
    keptAside_ = "The " + what_ + " could not be read (" + why + "); it was kept as " + aside.where +
                 " and a new one is kept";
    say(engine, keptAside_);
}

// The other copy has let the store go: what it stored meanwhile is read and this session's
// gains are laid onto it, then written as usual.
bool RecordFile::takeOver(Engine& engine) {
    if (!store_->takeOver()) return false;
    SaveRead now = store_->read();
    if (!now.readOnly.empty()) return false;
    std::string cannot = "The " + what_ + " can't be saved: ";
    if (now.kind == SaveRead::Kind::CouldNotRead) {
        say(engine, cannot + now.error);  // ours now, but out of reach: tried again at the next save point
        return false;
    }
    std::string why;
    if (now.kind == SaveRead::Kind::Ok && (!jsonTextReadable(now.text, why) || (merge && !(why = merge(&now.text)).empty()))) {
        SaveAside aside = store_->keepAside();
        if (!aside.ok) {
            say(engine, cannot + aside.error);
            return false;
        }
        engine.log().write("the " + what_ + " the other copy saved could not be read (" + why + "); it was kept as " +
                           aside.where);
        if (merge) merge(nullptr);
    } else if (now.kind != SaveRead::Kind::Ok && merge) {
        merge(nullptr);
    }
    heldElsewhere_ = false;
    pending_ = true;
    if (status_ != keptAside_) status_ = keptAside_;
    return true;
}

void RecordFile::collect(Engine& engine) {
    if (!opened_ || blocked_ || !render) return;
    if (heldElsewhere_ && !takeOver(engine)) return;
    std::uint64_t now = version ? version() : written_ + 1;
    if (now == written_ && !pending_ && !store_->lostSinceWrite()) return;
    SaveWrite w = store_->write(render());
    if (w.ok) {
        pending_ = false;
        written_ = version ? version() : now;  // rendering may have folded the record
        ++writes_;
        if (status_ != keptAside_) {
            if (!status_.empty()) engine.log().write("the " + what_ + " is saved again");
            status_ = keptAside_;
        }
        return;
    }
    // Kept pending: the next save point (or the quit) tries again.
    pending_ = true;
    std::string_view why = w.error.empty() ? std::string_view("the write failed") : std::string_view(w.error);
    // Said once: a write that keeps failing the same way is not put into words again.
    if (isJoined(status_, {"The ", what_, " can't be saved: ", why})) return;
    say(engine, "The " + what_ + " can't be saved: " + std::string(why));
}

void RecordFile::writeFailedLater(Engine& engine, const std::string& error) {
    if (blocked()) return;
    pending_ = true;
    say(engine, "The " + what_ + " can't be saved: " + (error.empty() ? std::string("the write failed") : error));
}

}  // namespace engine
