// Where the game's own files are: the folder of the running program.
#pragma once

#include <string>

namespace platform {

std::string executableDir();

// Makes the folder and every folder above it that is missing; false if one cannot be made.
bool makeDirs(const std::string& dir);

}  // namespace platform
