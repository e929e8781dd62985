// The preferences on a file system: prefs.json in the save directory, beside save.json,
// replaced atomically like the saved progress (a temporary file, flushed to disk, renamed
// over the old one).
#pragma once

#include <string>

#include "engine/Prefs.h"

namespace platform {

class FilePrefsStore : public engine::PrefsStore {
  public:
    explicit FilePrefsStore(std::string dir);
    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};

// Writes `text` to `path` in `dir` (made if missing) so that the old or the new text is
// there afterwards, never part of one.
bool writeFileAtomically(const std::string& dir, const std::string& path, const std::string& text);

}  // namespace platform
