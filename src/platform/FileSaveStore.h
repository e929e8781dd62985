// The save store on a file system: one file in a save directory, replaced atomically (a
// temporary file, flushed to disk, renamed over the old one), so a crash or a power cut
// leaves the old record or the new one, never a torn one.
#pragma once

#include <functional>
#include <string>

#include "engine/SaveSystem.h"

namespace platform {

// The per-user data directory of the game ($XDG_DATA_HOME/numberstreet, or
// ~/.local/share/numberstreet).
std::string defaultSaveDir();

class FileSaveStore : public engine::SaveStore {
public:
    explicit FileSaveStore(std::string dir);
    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    std::string keepAside() override;

    const std::string& path() const { return path_; }
    // For tests: runs after the new text is on disk and before it replaces the old one.
    std::function<void()> beforeRename;

private:
    std::string dir_;
    std::string path_;
};

}  // namespace platform
