#include "platform/FileSaveStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/Paths.h"

namespace platform {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The player's own folder reads shorter from home: "~/.local/share/...".
std::string fromHome(const std::string& where) {
    if (const char* home = std::getenv("HOME"); home && *home && home[1] && where.rfind(std::string(home) + "/", 0) == 0)
        return "~" + where.substr(std::strlen(home));
    return where;
}

// "permission denied on ~/.local/share/numberstreet/save.json"
std::string problem(int err, const std::string& where) {
    std::string what = std::strerror(err);
    if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z' && (what.size() < 2 || what[1] < 'A' || what[1] > 'Z'))
        what[0] = static_cast<char>(what[0] - 'A' + 'a');
    return what + " on " + fromHome(where);
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/numberstreet";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/numberstreet";
    return "numberstreet-save";
}

FileSaveStore::FileSaveStore(std::string dir) : dir_(std::move(dir)), path_(dir_ + "/save.json") {}

FileSaveStore::FileSaveStore(std::string dir, const std::string& fileName, std::size_t maxBytes,
                             const FileSaveStore* folderOf)
    : dir_(std::move(dir)), path_(dir_ + "/" + fileName), maxBytes_(maxBytes), folderOf_(folderOf) {}

FileSaveStore::~FileSaveStore() {
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with it
}

namespace {
const char* kHeldElsewhere = "the game is already running with this save folder";
}

// The first read takes the folder: a lock on the folder itself, held while this store
// lives. A second copy of the game finds it taken and only reads.
void FileSaveStore::claim() {
    if (claimed_) return;
    claimed_ = true;
    if (folderOf_) {
        heldElsewhere_ = folderOf_->heldElsewhere_;
        return;
    }
    if (!makeDirs(dir_)) return;  // the first write says what is wrong
    heldElsewhere_ = lock();
}

// A lock on the folder itself (where locks are to be had: a file system without them
// leaves the game saving unlocked, as before). Temporary files left by a copy that was
// killed while saving are removed once the folder is ours.
std::string FileSaveStore::lock() {
    int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    if (::fstat(fd, &st) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? kHeldElsewhere : std::string();
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = fd;
    lockedDev_ = static_cast<unsigned long long>(st.st_dev);
    lockedIno_ = static_cast<unsigned long long>(st.st_ino);
    if (DIR* d = ::opendir(dir_.c_str())) {
        while (dirent* ent = ::readdir(d)) {
            std::string name = ent->d_name;
            if (name == "save.json.tmp" || name.rfind("save.json.tmp-", 0) == 0 || name == "prefs.json.tmp" ||
                name.rfind("prefs.json.tmp-", 0) == 0 || name.rfind("practice.json.tmp-", 0) == 0)
                ::unlink((dir_ + "/" + name).c_str());
        }
        ::closedir(d);
    }
    return {};
}

bool FileSaveStore::isLockedFolder(const struct stat& st) const {
    return lockFd_ >= 0 && static_cast<unsigned long long>(st.st_dev) == lockedDev_ &&
           static_cast<unsigned long long>(st.st_ino) == lockedIno_;
}

// The folder may have gone while the game ran (deleted by the player or a cleaner, or
// replaced by a copy of an old one), taking the lock with it: another copy of the game may
// hold the one there now. So before every write the folder is checked, and a new one is
// locked anew, or the write is refused as for a folder held at the launch. (A store that
// never read, which no game is, writes as it always did.)
std::string FileSaveStore::holdFolder() {
    if (!claimed_) return {};
    if (folderOf_) return folderOf_->heldElsewhere_;
    struct stat st;
    if (::stat(dir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};  // the write says what is wrong
    if (isLockedFolder(st)) return {};
    if (lockFd_ >= 0) {  // a lock on a folder that is no longer the save folder is worth nothing
        ::close(lockFd_);
        lockFd_ = -1;
    }
    return lock();
}

bool FileSaveStore::lostSinceWrite() {
    if (!wrote_) return false;
    struct stat st;
    const FileSaveStore& holder = folderOf_ ? *folderOf_ : *this;
    if (::stat(dir_.c_str(), &st) != 0 || (holder.lockFd_ >= 0 && !holder.isLockedFolder(st))) return true;
    return ::lstat(path_.c_str(), &st) != 0 && errno == ENOENT;
}

engine::SaveRead FileSaveStore::read() {
    using engine::SaveRead;
    claim();
    auto withLock = [this](SaveRead r) {
        r.readOnly = heldElsewhere_;
        return r;
    };
    auto setAsideUnopened = [&](const std::string& why) {
        if (!heldElsewhere_.empty()) return withLock(SaveRead::couldNotRead(why));
        engine::SaveAside aside = keepAside();
        if (!aside.ok) return withLock(SaveRead::couldNotRead(why + "; " + aside.error));
        return withLock(SaveRead::unusable(why + "; it was kept as " + aside.where));
    };
    // A device, a pipe or a folder is never opened: opening some has effects of its own.
    struct stat before;
    if (::stat(path_.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return setAsideUnopened(path_ + " is not a file");
    int err = fault("open");
    // Non-blocking, so that a pipe put there since cannot hang the launch.
    int fd = err ? -1 : ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && !err) err = errno;
    if (fd < 0) {
        if (err == ENOENT) return withLock(SaveRead::missing());
        return withLock(SaveRead::couldNotRead(problem(err, path_)));
    }
    auto setAside = [&](const std::string& why) {
        ::close(fd);
        return setAsideUnopened(why);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return withLock(SaveRead::couldNotRead(problem(err, path_)));
    }
    if (!S_ISREG(st.st_mode)) return setAside(path_ + " is not a file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes_)
        return setAside(path_ + " is larger than " + megabytes(maxBytes_));
    std::string text;
    char buf[65536];
    for (;;) {
        err = fault("read");
        ssize_t n = err ? -1 : ::read(fd, buf, sizeof buf);
        if (n < 0 && !err) err = errno;
        if (n < 0 && err == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return withLock(SaveRead::couldNotRead(problem(err, path_)));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > maxBytes_) return setAside(path_ + " is larger than " + megabytes(maxBytes_));
    }
    ::close(fd);
    return withLock(SaveRead::ok(std::move(text)));
}

// The copy that held the folder has quit (or was killed: the lock went with it): the lock
// is taken now, and the next read gives what that copy saved.
bool FileSaveStore::takeOver() {
    if (folderOf_) {
        // This store's reads said the folder was held too: they no longer do.
        if (!folderOf_->heldElsewhere_.empty()) return false;
        heldElsewhere_.clear();
        return true;
    }
    if (heldElsewhere_.empty()) return true;
    if (!makeDirs(dir_)) return false;
    if (!lock().empty()) return false;
    heldElsewhere_.clear();
    return true;
}

engine::SaveWrite FileSaveStore::write(const std::string& text) {
    using engine::SaveWrite;
    const std::string& heldBy = folderOf_ ? folderOf_->heldElsewhere_ : heldElsewhere_;
    if (!heldBy.empty()) return SaveWrite::failed(heldBy);
    // Never a file the next start would set aside unread.
    if (text.size() > maxBytes_) return SaveWrite::failed("the save would be larger than " + megabytes(maxBytes_));
    if (!makeDirs(dir_)) return SaveWrite::failed(writeProblem(errno, dir_));
    if (std::string held = holdFolder(); !held.empty()) return SaveWrite::failed(held);
    // A name of this save's own, made exclusively: two writers never share a file.
    std::string& tmp = tmpName_;
    tmp.assign(path_).append(".tmp-XXXXXX");
    int err = fault("create");
    int fd = err ? -1 : ::mkstemp(tmp.data());
    if (fd < 0) return SaveWrite::failed(writeProblem(err ? err : errno, dir_));
    auto fail = [&](int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return SaveWrite::failed(writeProblem(e, path_));
    };
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        err = fault("write");
        ssize_t n = err ? -1 : ::write(fd, p, left);
        if (n < 0 && !err) err = errno;
        if (n < 0) {
            if (err == EINTR) continue;
            return fail(err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    err = fault("sync");
    if (err || ::fsync(fd) != 0) return fail(err ? err : errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (beforeRename) beforeRename();
    err = fault("rename");
    if (err || ::rename(tmp.c_str(), path_.c_str()) != 0) return fail(err ? err : errno);
    // The rename itself reaches the disk with the directory.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    wrote_ = true;
    return SaveWrite::done();
}

// A write that keeps failing the same way (a read-only folder, a full disk) at every save
// point says so in the same words, put together once.
const std::string& FileSaveStore::writeProblem(int err, const std::string& where) {
    if (err != problemErr_ || &where != problemWhere_ || problemText_.empty()) {
        problemText_ = problem(err, where);
        problemErr_ = err;
        problemWhere_ = &where;
    }
    return problemText_;
}

std::vector<std::string> FileSaveStore::placeNames() const {
    std::string shorter = fromHome(dir_);
    if (shorter == dir_) return {dir_};
    return {dir_, shorter};
}

engine::SaveAside FileSaveStore::keepAside() {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path_ + ".unreadable-" + std::to_string(n);
        if (!exists(aside)) break;
    }
    int err = fault("aside");
    if (err || ::rename(path_.c_str(), aside.c_str()) != 0) return {false, {}, problem(err ? err : errno, path_)};
    return {true, aside, {}};
}

}  // namespace platform
