/*
 * Finds the running program's folder through Linux's /proc/self/exe link, and creates a folder
 * path level by level from the top down.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool makeDirs(const std::string& dir) {
    // The usual case, at every save point: the folder is there.
    struct stat st;
    if (!dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::string partial;
    if (!dir.empty() && dir[0] == '/') partial = "/";
    for (std::size_t at = 0; at < dir.size();) {
        std::size_t end = dir.find('/', at);
        if (end == std::string::npos) end = dir.size();
        // Empty parts add no level: "/a//b" makes "/a/" and then "/a/b/".
        if (end > at) {
            partial += dir.substr(at, end - at) + "/";
            if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace platform
