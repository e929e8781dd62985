// How deeply a JSON text nests, found without parsing it, so that no reader walks a
// hostile file a hundred thousand levels deep. Our own files nest two levels at most.
#pragma once

#include <string_view>

namespace engine {

inline constexpr int kJsonDepthLimit = 32;

// True when no array or object in `text` lies deeper than `limit` levels (texts inside
// strings do not count).
inline bool jsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
