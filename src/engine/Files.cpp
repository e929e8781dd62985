#include "engine/Files.h"

#include <filesystem>
#include <fstream>

namespace engine {

bool readRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& problem) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        problem = "cannot be read";
        return false;
    }
    if (!std::filesystem::is_regular_file(st)) {
        problem = "is not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    text.assign(mostBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        problem = "cannot be read";
        return false;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > mostBytes) {
        problem = "is larger than " + std::to_string(mostBytes >> 20) + " MB";
        return false;
    }
    return true;
}

}  // namespace engine
