/*
 * Opens an owner-only folder and puts whole files into it by way of a temporary file and a rename.
 * The descriptor from openPrivateFolder() serves as dirFd for replacePrivateFile() and stillAt(),
 * so names are resolved in that folder even if its path changes later. Descriptors returned belong
 * to the caller, who closes them.
 */
#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/Paths.h"

namespace platform {

namespace {
std::string said(int err, const std::string& what) { return std::string(std::strerror(err)) + " on " + what; }
}  // namespace

int openPrivateFolder(const std::string& parent, const std::string& name, std::string& problem) {
    if (!makeDirs(parent)) {
        problem = said(errno, parent);
        return -1;
    }
    std::string path = parent + "/" + name;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = said(errno, path);
        return -1;
    }
    // mkdir's EEXIST does not say what is there, so the open decides: O_DIRECTORY refuses a plain
    // file and O_NOFOLLOW a link.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = said(errno, path);
        return -1;
    }
    // A folder an older version made under a loose umask is closed to others now.
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077)) ::fchmod(fd, 0700);
    return fd;
}

bool appendAndSync(int fd, const std::string& text, std::string& problem) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // One write may take only part of the text, so the loop goes on from where it ended.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = std::strerror(errno);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // EINVAL means the descriptor cannot be synced, as with a pipe, and is not counted as a
    // failure.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

int replacePrivateFile(int dirFd, const std::string& name, const std::string& text, std::string& problem) {
    static std::mt19937_64 names{std::random_device{}() ^ static_cast<unsigned long long>(::getpid())};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = name + ".tmp-" + std::to_string(names() % 1000000000ULL);
        fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another number; other errors would come again.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        problem = said(errno, name);
        return -1;
    }
    ::fchmod(fd, 0600);  // whatever the umask left of it
    // The text is flushed before the rename, so the name never points at unflushed contents.
    if (!appendAndSync(fd, text, problem) || ::renameat(dirFd, tmp.c_str(), dirFd, name.c_str()) != 0) {
        if (problem.empty()) problem = said(errno, name);
        ::close(fd);
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return -1;
    }
    ::fsync(dirFd);
    return fd;
}

bool stillAt(int dirFd, const std::string& name, int fd) {
    struct stat there, mine;
    // Device and inode together identify a file; a link at the name is compared as itself, not as
    // its target.
    return ::fstatat(dirFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &mine) == 0 &&
           there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
}

}  // namespace platform
