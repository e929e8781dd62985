// Where the player's preferences live between processes: a small text kept apart from the
// saved progress (a file beside it on the desktop, the browser's storage on the web). One
// per game process, chosen by the platform; the engine only holds it.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace engine {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    // The stored text; nullopt when nothing was ever stored or it could not be read.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored text as one step: afterwards the old or the new text is there,
    // never part of one. False when it could not be written.
    virtual bool write(const std::string& text) = 0;
    // Why the last read found nothing it could use though something is stored (empty when
    // nothing is, or it was read): the stored text is then left alone.
    virtual std::string readProblem() const { return {}; }
    // The most bytes a stored text may have: the store reads no more, so no more is written.
    virtual std::size_t mostBytes() const { return std::numeric_limits<std::size_t>::max(); }
};

class MemoryPrefsStore : public PrefsStore {
  public:
    std::optional<std::string> text;
    int writes = 0;
    bool fail = false;  // for tests: every write fails
    std::size_t cap = std::numeric_limits<std::size_t>::max();
    std::optional<std::string> read() override { return text; }
    std::size_t mostBytes() const override { return cap; }
    bool write(const std::string& t) override {
        if (fail || t.size() > cap) return false;
        text = t;
        ++writes;
        return true;
    }
};

}  // namespace engine
