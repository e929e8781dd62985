// The one gate every JSON text the game reads passes before it is parsed (the saved
// progress and its record, the preferences, the settings, a replay's save line): no NUL
// byte, since the parser stops at one and would take what came before it as the whole
// text, and nothing nested deeper than our own files ever are, so that no reader walks a
// hostile file a hundred thousand levels deep or fills the memory with its arrays. How
// deeply a text nests is found without parsing it. Our own files nest two levels at most.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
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

// True when `text` may be handed to the parser; otherwise `problem` says why not ("it holds
// a NUL byte", "it nests deeper than 32 levels").
inline bool jsonTextReadable(std::string_view text, std::string& problem) {
    if (text.find('\0') != std::string_view::npos) {
        problem = "it holds a NUL byte";
        return false;
    }
    if (!jsonDepthWithin(text, kJsonDepthLimit)) {
        problem = "it nests deeper than " + std::to_string(kJsonDepthLimit) + " levels";
        return false;
    }
    return true;
}

// Parses `text` after the gate above: a discarded value (and `problem`) when it may not be
// parsed or is no JSON.
template <class Json = nlohmann::json>
Json parseJsonText(std::string_view text, std::string& problem) {
    if (!jsonTextReadable(text, problem)) return Json(Json::value_t::discarded);
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) problem = "it is not JSON";
    return j;
}

}  // namespace engine
