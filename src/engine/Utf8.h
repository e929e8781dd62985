// Texts are UTF-8: a folder's name may hold any letter (Ü, ß, ç, ı) or none that is valid at
// all. These read one character (code point) at a time, so that nothing measures, wraps or
// cuts a text in the middle of a letter. Header only; no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// What stands for a byte sequence that is no character: one sign per broken sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

// The character at `at`, and `at` moved past it. A sequence that is not UTF-8 (a stray
// continuation byte, a lead without its continuations, an overlong form, a surrogate, a value
// past U+10FFFF) reads as one kReplacement for its longest broken beginning, as browsers read
// it, so that "\xc3" followed by "A" is a replacement and then the A.
inline char32_t next(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at++);
    if (b < 0x80) return b;
    int more = 0;
    char32_t c = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        c = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        c = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return kReplacement;
    }
    for (int k = 0; k < more; ++k) {
        if (at >= s.size()) return kReplacement;
        const unsigned char n = byte(at);
        if (n < (k == 0 ? lo : 0x80) || n > (k == 0 ? hi : 0xBF)) return kReplacement;
        c = c << 6 | (n & 0x3F);
        ++at;
    }
    return c;
}

// The characters of a text.
inline std::size_t count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < s.size(); ++n) next(s, at);
    return n;
}

// Where each character of a text begins, and the text's end last: characters i to j are
// s.substr(b[i], b[j] - b[i]).
inline std::basic_string<std::size_t> starts(std::string_view s) {
    std::basic_string<std::size_t> b;
    std::size_t at = 0;
    while (at < s.size()) {
        b.push_back(at);
        next(s, at);
    }
    b.push_back(s.size());
    return b;
}

inline void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text with every broken sequence replaced by U+FFFD: what is drawn, as valid UTF-8.
inline std::string valid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) append(out, next(s, at));
    return out;
}

}  // namespace engine::utf8
