// A record the game keeps in a store of its own beside the saved progress (the practice
// record): read once at launch, written at the save points when it has changed, under the
// saved progress's rules (a text it could not read is never written over, one it cannot use
// is kept aside and the game starts that record afresh, a failed write is tried again at the
// next save point). One per kind of record per game process; the platform makes the store,
// the game says what the text holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/SaveSystem.h"

namespace engine {

class Engine;

class RecordFile {
public:
    // `what` names it for the player and the log: "practice record".
    RecordFile(std::string what, std::unique_ptr<SaveStore> store);

    // Takes the stored text (nullptr: start afresh); returns why it is no record of ours, or
    // empty when it was taken.
    std::function<std::string(const std::string* text)> load;
    // Another copy of the game held the store at open and has let it go: takes what it
    // stored (nullptr: nothing usable) and lays this session's gains onto it; returns why
    // that text is no record of ours, or empty.
    std::function<std::string(const std::string* theirs)> merge;
    // The record as a text, and a number that changes whenever that text would.
    std::function<std::string()> render;
    std::function<std::uint64_t()> version;

    // Reads the store and hands the text to `load` (after the JSON depth check).
    void open(Engine& engine);
    // A save point: writes the record when it changed since the last write, or one failed.
    void collect(Engine& engine);
    // A store that finishes its writes later (the browser's) says the last one did not last.
    void writeFailedLater(Engine& engine, const std::string& error);

    // Empty while all is well; else one sentence for the menu's notice.
    const std::string& status() const { return status_; }
    bool blocked() const { return blocked_ || heldElsewhere_; }
    bool pending() const { return pending_; }
    std::uint64_t writes() const { return writes_; }
    SaveStore& store() { return *store_; }

private:
    void say(Engine& engine, std::string sentence);
    bool takeOver(Engine& engine);
    std::string what_;
    std::unique_ptr<SaveStore> store_;
    std::string status_;
    std::string keptAside_;  // the sentence about a file kept aside, said until a write fails
    bool blocked_ = false;
    bool heldElsewhere_ = false;  // another copy of the game holds the store: written once it lets go
    bool pending_ = false;
    bool opened_ = false;
    std::uint64_t written_ = 0;  // the version the store holds
    std::uint64_t writes_ = 0;
};

}  // namespace engine
