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

// Where the records live between processes.
class SaveStore {
public:
    virtual ~SaveStore() = default;
    // The stored text; nullopt when nothing was ever stored.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored text as one step: afterwards the old or the new text is there,
    // never part of one. False when it could not be written.
    virtual bool write(const std::string& text) = 0;
    // Moves the stored text aside under a new name, so a record that could not be used is
    // kept for the player; returns where it went.
    virtual std::string keepAside() = 0;
};

class MemorySaveStore : public SaveStore {
public:
    std::optional<std::string> text;
    int writes = 0;
    std::optional<std::string> read() override { return text; }
    bool write(const std::string& t) override {
        text = t;
        ++writes;
        return true;
    }
    std::string keepAside() override {
        aside = text;
        text.reset();
        return "memory";
    }
    std::optional<std::string> aside;
};

class SaveSystem {
public:
    explicit SaveSystem(std::unique_ptr<SaveStore> store);

    // Reads the store; a text that is not a set of records is moved aside and the game
    // starts as on its very first start. Problems go to the engine's log.
    void open(Engine& engine);
    // Asks every saveable component of the scene for its record and writes the store.
    void collect(Engine& engine);
    // Hands each saveable component of the scene its record, if there is one.
    void handOut(Engine& engine);

    std::optional<std::string> record(const std::string& key) const;
    SaveStore& store() { return *store_; }

private:
    std::string render() const;
    std::unique_ptr<SaveStore> store_;
    std::map<std::string, std::string> records_;
};

}  // namespace engine
