#include "platform/FilePrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/Paths.h"

namespace platform {

bool writeFileAtomically(const std::string& dir, const std::string& path, const std::string& text) {
    if (!makeDirs(dir)) return false;
    // A name of this write's own, made exclusively: two copies of the game never share one.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

FilePrefsStore::FilePrefsStore(std::string dir) : dir_(std::move(dir)), path_(dir_ + "/prefs.json") {}

// Only a regular file within the cap is read: a pipe put there cannot hang the launch, a
// device cannot fill the memory. A file that is there but could not be read is never written
// over; the preferences start as on a first start for this session.
std::optional<std::string> FilePrefsStore::read() {
    problem_.clear();
    auto failed = [this](int err) {
        if (err != ENOENT) problem_ = std::strerror(err) + (" on " + path_);
        return std::nullopt;
    };
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) {
        problem_ = path_ + " is not a file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) return failed(EFBIG);
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxBytes) {
            int err = n < 0 ? errno : EFBIG;
            ::close(fd);
            return failed(err);
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool FilePrefsStore::write(const std::string& text) {
    // Never a file the next start would refuse to read.
    if (!problem_.empty() || text.size() > kMaxBytes) return false;
    return writeFileAtomically(dir_, path_, text);
}

}  // namespace platform
