// The preferences on a file system: prefs.json in the save directory, beside save.json,
// replaced atomically like the saved progress (a temporary file, flushed to disk, renamed
// over the old one).
#pragma once

#include <cstddef>
#include <string>

#include "engine/Prefs.h"

namespace platform {

class FilePrefsStore : public engine::PrefsStore {
  public:
    // A larger file is no preferences of ours: it is left as it is, unread.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    explicit FilePrefsStore(std::string dir);
    // Nullopt when nothing is stored, and also when what is there is not a regular file
    // within the cap or could not be read; writes then fail, so that it is never replaced.
    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    std::string readProblem() const override { return problem_; }
    std::size_t mostBytes() const override { return kMaxBytes; }
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
    std::string problem_;  // not empty: the last read found a file it could not use
};

// Writes `text` to `path` in `dir` (made if missing) so that the old or the new text is
// there afterwards, never part of one.
bool writeFileAtomically(const std::string& dir, const std::string& path, const std::string& text);

}  // namespace platform
