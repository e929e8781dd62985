// The component save system: components that implement Saveable keep one text record each,
// collected when the scene goes away, when the game quits and when it goes to the
// background, and handed back on every scene load before the creation steps run. One per
// game process; records outlive scene reloads, the store outlives the process.
//
// One copy of the game writes a store at a time. A copy that found it held by another (a
// second window, a second tab) plays on and saves nothing, and tries to take the store at
// every save point. Once it has it, it reads the records the other copy saved meanwhile and
// hands each component that record with the one it began with: the component keeps what
// this session added (Btns::OnMerge says how for the progress: coins, totals, statistics
// and purchases added or joined, the greater high score), and the merged records are
// written. Members of the store that no component knows are kept while the text stays
// within the store's cap, and left out first when it would not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include "engine/JsonWriter.h"

namespace engine {

class Engine;

// True when `whole` is the parts one after another: a sentence said again is known as the
// same without being put together anew.
inline bool isJoined(std::string_view whole, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (whole.substr(0, part.size()) != part) return false;
        whole.remove_prefix(part.size());
    }
    return whole.empty();
}

class Saveable {
public:
    virtual ~Saveable() = default;
    virtual std::string saveKey() const = 0;
    virtual std::string OnSave() = 0;
    // The same record written into `out`, whose room a save point keeps from save to save.
    virtual void SaveInto(std::string& out) { out = OnSave(); }
    // False when the record is not one this component can use; nothing is applied then.
    virtual bool OnLoad(const std::string& record) = 0;
    virtual bool OnSaveCondition() = 0;
    // Another copy of the game saved `theirs` while this one could not save: the component
    // takes into its own state what both sessions made, from `theirs` and what it holds now
    // against `base` (the record it began the session with; nullopt on a first start), and
    // returns its record. Nullopt when `theirs` is no record it can use (it is then kept
    // aside). By default this session's record wins.
    virtual std::optional<std::string> OnMerge(const std::optional<std::string>& base, const std::string& theirs) {
        (void)base;
        (void)theirs;
        return OnSave();
    }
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
    // The most bytes a stored text may have: the store reads no more, so no more is written.
    virtual std::size_t mostBytes() const { return std::numeric_limits<std::size_t>::max(); }
    // The store was held by another copy of the game when it was read: tries to take it now.
    // True once this copy holds it; the next read gives what the other copy saved meanwhile.
    virtual bool takeOver() { return true; }
    // Where the store lies, as its sentences name it (a folder: whole, and from home): the
    // menu's notice shortens these places, never the words around them. None in memory.
    virtual std::vector<std::string> placeNames() const { return {}; }
};

// A store in memory, for tests and replays; `failWrites` and `failRead` play a disk that fails.
class MemorySaveStore : public SaveStore {
public:
    std::optional<std::string> text;
    std::optional<std::string> aside;
    int writes = 0;
    std::string failRead;    // not empty: read says it could not read, with this error
    std::string failWrites;  // not empty: writes fail with this error
    std::string heldBy;      // not empty: another copy of the game holds the store, for this reason
    std::size_t cap = std::numeric_limits<std::size_t>::max();
    std::vector<std::string> places;  // the folder its sentences name, if they name one
    std::vector<std::string> placeNames() const override { return places; }
    SaveRead read() override {
        if (!failRead.empty()) return SaveRead::couldNotRead(failRead);
        SaveRead r = text ? SaveRead::ok(*text) : SaveRead::missing();
        r.readOnly = heldBy;
        return r;
    }
    SaveWrite write(const std::string& t) override {
        if (!failWrites.empty()) return SaveWrite::failed(failWrites);
        if (!heldBy.empty()) return SaveWrite::failed(heldBy);
        if (t.size() > cap) return SaveWrite::failed("the save is larger than the store takes");
        text = t;
        ++writes;
        return SaveWrite::done();
    }
    SaveAside keepAside() override {
        aside = text;
        text.reset();
        return {true, "memory", {}};
    }
    std::size_t mostBytes() const override { return cap; }
    bool takeOver() override { return heldBy.empty(); }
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
    // What the menu says about the saved progress: the status while there is one, else, for
    // the whole session, that the progress found at the start could not be read and where
    // it was kept; empty when there is nothing to say.
    const std::string& notice() const { return status_.empty() ? keptAside_ : status_; }
    // Records collected but not yet in the store (a write failed or was not allowed).
    bool pending() const { return pending_; }
    // A store that finishes its writes later (a browser's storage) found that the last one
    // did not last: the records are pending again, the next save point writes them again,
    // and the player is told until one does.
    void writeFailedLater(Engine& engine, const std::string& error);
    // The store may not be written now: it could not be read (for the whole session), or
    // another copy of the game holds it (until this copy takes it over).
    bool blocked() const { return blocked_ || !heldElsewhere_.empty(); }
    // Another copy of the game holds the store: nothing this copy keeps (the progress, the
    // preferences, the replay) is written until a save point takes the store over.
    bool heldElsewhere() const { return !heldElsewhere_.empty(); }
    // Called once a save point has taken the store over from another copy, after the
    // records are merged and before they are written (the preferences follow the same lock).
    std::function<void(Engine&)> afterTakeOver;
    // Counts the save points so far (collect calls), so that what is kept beside the
    // records (a replay) is written with them.
    std::uint64_t savePoints() const { return savePoints_; }

private:
    // The store's text of the records (all, or only those of the components seen), valid
    // until the next render.
    const std::string& render(bool withUnknown);
    void setStatus(Engine& engine, const std::string& problem);
    void block(Engine& engine, const std::string& problem);
    void keptAside(Engine& engine, const std::string& why, const std::string& where);
    bool readRecords(const std::string& text, std::map<std::string, std::string>& out, std::string& why) const;
    bool takeOver(Engine& engine);
    std::unique_ptr<SaveStore> store_;
    std::map<std::string, std::string> records_;
    // The records as the session began, while another copy holds the store (for the merge).
    std::map<std::string, std::string> base_;
    // The keys of the components seen: the others' records are kept only while they fit.
    std::set<std::string> known_;
    std::optional<std::string> opened_;
    std::string status_;
    std::string keptAside_;
    std::string heldElsewhere_;
    bool pending_ = false;
    bool blocked_ = false;
    std::uint64_t savePoints_ = 0;
    // Kept between save points: the record being collected, and the store's document, whose
    // values are replaced in place while the same records are kept, and its text.
    std::string collected_;
    nlohmann::ordered_json doc_ = nlohmann::ordered_json::object();
    JsonWriter<nlohmann::ordered_json> writer_;
};

}  // namespace engine
