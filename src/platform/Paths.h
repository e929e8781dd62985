// Where the game's own files are: the folder of the running program.
#pragma once

#include <string>

namespace platform {

std::string executableDir();

}  // namespace platform
