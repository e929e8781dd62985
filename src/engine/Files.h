// Reading the small files the game is handed (the settings, a replay): only a regular file
// is read, and no more of it than a cap, so a link to a device, a pipe or a file of
// gigabytes is refused before it can hang the launch or fill the memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads the whole file into `text`; false with `problem` ("cannot be read", "is not a file",
// "is larger than 1 MB") otherwise.
bool readRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& problem);

}  // namespace engine
