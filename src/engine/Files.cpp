/*
 * Reads a file in one go after checking what the path leads to, and puts the reason for a failure
 * in `problem`.
 */
#include "engine/Files.h"

#include <filesystem>
#include <cstdio>

namespace engine {

bool readRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& problem) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        problem = "cannot be read";
        return false;
    }
    // Comes before fopen, because opening a pipe nobody writes to can block.
    if (!std::filesystem::is_regular_file(st)) {
        problem = "is not a file";
        return false;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    // One byte beyond the cap is asked for: a file of exactly mostBytes passes, and a longer one
    // fills the extra byte and is refused below.
    text.assign(mostBytes + 1, '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), in);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        problem = "cannot be read";
        return false;
    }
    text.resize(got);
    if (text.size() > mostBytes) {
        problem = "is larger than " + std::to_string(mostBytes >> 20) + " MB";
        return false;
    }
    return true;
}

}  // namespace engine
