// Where the game's own files are: the folder of the running program.
// Layer 4: the platform's services (platform/: files, stores, paths, signals, clock, keys,
// links) include the engine and nothing above; the apps use them, never the other way.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <string>

namespace platform {

std::string executableDir();

// Makes the folder and every folder above it that is missing; false if one cannot be made.
bool makeDirs(const std::string& dir);

}  // namespace platform
