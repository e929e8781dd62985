// The component save system: components that implement Saveable keep one text record each,
// collected when the scene goes away, when the game quits and when it goes to the
// background, and handed back on every scene load before the creation steps run. One per
// game process; records outlive scene reloads, the store outlives the process.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;

class Saveable {
public:
    virtual ~Saveable() = default;
    virtual std::string saveKey() const = 0;
    virtual std::string OnSave() = 0;
    // False when the record is not one this component can use; nothing is applied then.
    virtual bool OnLoad(const std::string& record) = 0;
    virtual bool OnSaveCondition() = 0;
};

// What a store found when it was read.
struct SaveRead {
    enum class Kind {
        Ok,            // `text` is the stored text
        Missing,       // nothing was ever stored
        Unusable,      // something is there that is no record (too big, not a file): the store
                       // has moved it aside; `error` says why and where it went
        CouldNotRead,  // it is there but could not be read (permission denied, an I/O error):
                       // left untouched; `error` says what went wrong
    };
    Kind kind = Kind::Missing;
    std::string text;
    std::string error;
    // Not empty when another copy of the game holds the store: what was read may be played
    // with, but nothing may be written (the text says why, for the player).
    std::string readOnly;

    static SaveRead ok(std::string t) { return {Kind::Ok, std::move(t), {}, {}}; }
    static SaveRead missing() { return {}; }
    static SaveRead unusable(std::string why) { return {Kind::Unusable, {}, std::move(why), {}}; }
    static SaveRead couldNotRead(std::string why) { return {Kind::CouldNotRead, {}, std::move(why), {}}; }
};

// Whether a write reached the store; `error` says why not ("no space left on device").
struct SaveWrite {
    bool ok = false;
    std::string error;
    static SaveWrite done() { return {true, {}}; }
    static SaveWrite failed(std::string why) { return {false, std::move(why)}; }
};

// Whether the stored text was moved aside, and where to (or why not).
struct SaveAside {
    bool ok = false;
    std::string where;
    std::string error;
};

// Where the records live between processes.
class SaveStore {
public:
    virtual ~SaveStore() = default;
    virtual SaveRead read() = 0;
    // Replaces the stored text as one step: afterwards the old or the new text is there,
    // never part of one.
    virtual SaveWrite write(const std::string& text) = 0;
    // Moves the stored text aside under a new name, so a record that could not be used is
    // kept for the player.
    virtual SaveAside keepAside() = 0;
    // The text last written is no longer where it was written (its folder was deleted or
    // replaced since): the next save writes it again, changed or not.
    virtual bool lostSinceWrite() { return false; }
};

// A store in memory, for tests and replays; `failWrites` and `failRead` play a disk that fails.
class MemorySaveStore : public SaveStore {
public:
    std::optional<std::string> text;
    std::optional<std::string> aside;
    int writes = 0;
    std::string failRead;    // not empty: read says it could not read, with this error
    std::string failWrites;  // not empty: writes fail with this error
    SaveRead read() override {
        if (!failRead.empty()) return SaveRead::couldNotRead(failRead);
        return text ? SaveRead::ok(*text) : SaveRead::missing();
    }
    SaveWrite write(const std::string& t) override {
        if (!failWrites.empty()) return SaveWrite::failed(failWrites);
        text = t;
        ++writes;
        return SaveWrite::done();
    }
    SaveAside keepAside() override {
        aside = text;
        text.reset();
        return {true, "memory", {}};
    }
};

class SaveSystem {
public:
    explicit SaveSystem(std::unique_ptr<SaveStore> store);

    // Reads the store. A text that is not a set of records is moved aside and the game
    // starts as on its very first start; a store that could not be read is never written
    // (the game plays on without saving). Problems go to the engine's log, once each.
    void open(Engine& engine);
    // Asks every saveable component of the scene for its record and writes the store when
    // a record changed or an earlier write failed.
    void collect(Engine& engine);
    // Hands each saveable component of the scene its record, if there is one.
    void handOut(Engine& engine);

    std::optional<std::string> record(const std::string& key) const;
    SaveStore& store() { return *store_; }
    // The text the store held when it was opened (nullopt when there was none or it was
    // not used), as the session began.
    const std::optional<std::string>& openedText() const { return opened_; }

    // Empty while the progress is being saved; otherwise one sentence for the player,
    // "Progress can't be saved: ...", shown until a save succeeds.
    const std::string& status() const { return status_; }
    // Records collected but not yet in the store (a write failed or was not allowed).
    bool pending() const { return pending_; }
    // A store that finishes its writes later (a browser's storage) found that the last one
    // did not last: the records are pending again, the next save point writes them again,
    // and the player is told until one does.
    void writeFailedLater(Engine& engine, const std::string& error);
    // The store may not be written for the whole session (it could not be read, or
    // another copy of the game holds it).
    bool blocked() const { return blocked_; }

private:
    std::string render() const;
    void setStatus(Engine& engine, const std::string& problem);
    void block(Engine& engine, const std::string& problem);
    std::unique_ptr<SaveStore> store_;
    std::map<std::string, std::string> records_;
    std::optional<std::string> opened_;
    std::string status_;
    bool pending_ = false;
    bool blocked_ = false;
};

}  // namespace engine
