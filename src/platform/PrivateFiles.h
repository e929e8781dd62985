// Files kept beside the saved progress (the replays, which hold the record they began
// with), made as the record is: folders 0700, files 0600 whatever the umask, each new file
// first written under a temporary name of its own made exclusively and then renamed into
// place, and no link followed inside the save folder (a link put at a replay's name is
// replaced, never written through). Used by whoever keeps such files; no state of its own.
#pragma once

#include <string>

namespace platform {

// Opens `parent`/`name` as a folder, making it (0700) if it is missing, and makes `parent`
// too; -1 (with `problem`) when it cannot be, or when `name` is a link or no folder.
int openPrivateFolder(const std::string& parent, const std::string& name, std::string& problem);

// Writes `text` into a new file `name` in the folder `dirFd`: a temporary file of its own
// (0600, made exclusively), flushed and renamed over `name`. Returns the new file, open for
// appending what comes later, or -1 (with `problem`).
int replacePrivateFile(int dirFd, const std::string& name, const std::string& text, std::string& problem);

// Appends `text` to an open file and flushes it to the disk; false with `problem`.
bool appendAndSync(int fd, const std::string& text, std::string& problem);

// True while `name` in `dirFd` is the very file `fd` (not moved, deleted or replaced).
bool stillAt(int dirFd, const std::string& name, int fd);

}  // namespace platform
