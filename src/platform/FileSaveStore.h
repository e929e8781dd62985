// The save store on a file system: one file in a save directory, replaced atomically (a
// temporary file of its own, flushed to disk, renamed over the old one), so a crash or a
// power cut leaves the old record or the new one, never a torn one. The folder is held
// with an advisory lock from the first read: a second copy of the game on the same folder
// reads but never writes. The lock is on the folder that was there when it was taken: one
// deleted or replaced since is noticed at the next save, which takes the lock on the folder
// there now or is refused. One per game process.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>

#include "engine/SaveSystem.h"

namespace platform {

// The per-user data directory of the game ($XDG_DATA_HOME/numberstreet, or
// ~/.local/share/numberstreet).
std::string defaultSaveDir();

class FileSaveStore : public engine::SaveStore {
public:
    // A save file larger than this is no record of ours: it is kept aside unread.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    explicit FileSaveStore(std::string dir);
    // Another file of the game in the same folder (the practice record beside the progress),
    // with a cap of its own. With `folderOf` it takes no lock of its own: it writes only while
    // that store holds the folder, and reads only after that store has read.
    FileSaveStore(std::string dir, const std::string& fileName, std::size_t maxBytes,
                  const FileSaveStore* folderOf = nullptr);
    ~FileSaveStore() override;
    FileSaveStore(const FileSaveStore&) = delete;
    FileSaveStore& operator=(const FileSaveStore&) = delete;

    engine::SaveRead read() override;
    engine::SaveWrite write(const std::string& text) override;
    engine::SaveAside keepAside() override;
    bool lostSinceWrite() override;
    std::size_t mostBytes() const override { return maxBytes_; }
    bool takeOver() override;
    std::vector<std::string> placeNames() const override;

    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }
    std::size_t maxBytes() const { return maxBytes_; }
    // For tests: runs after the new text is on disk and before it replaces the old one.
    std::function<void()> beforeRename;
    // For tests, the file layer's faults: asked before each step ("open", "read", "create",
    // "write", "sync", "rename", "aside"); a non-zero errno makes the step fail with it.
    std::function<int(const std::string& step)> failStep;

private:
    void claim();
    // Takes the lock on the folder there now; the reason when another copy holds it.
    std::string lock();
    // Before a write: the lock, taken anew when the folder is no longer the locked one.
    std::string holdFolder();
    bool isLockedFolder(const struct stat& st) const;
    const std::string& writeProblem(int err, const std::string& where);
    int fault(const char* step) const { return failStep ? failStep(step) : 0; }
    std::string dir_;
    std::string path_;
    std::size_t maxBytes_ = kMaxBytes;
    const FileSaveStore* folderOf_ = nullptr;  // the store whose lock on the folder this one shares
    int lockFd_ = -1;
    unsigned long long lockedDev_ = 0, lockedIno_ = 0;  // the folder the lock is on
    bool claimed_ = false;
    bool wrote_ = false;  // a write of this store has reached the disk
    std::string tmpName_;
    // The last failed write's sentence, for the errno and the place (dir_ or path_) it names.
    std::string problemText_;
    int problemErr_ = 0;
    const std::string* problemWhere_ = nullptr;  // the temporary file's name, its room kept from write to write
    std::string heldElsewhere_;  // why this store may not write, when another copy holds the folder
};

}  // namespace platform
