/*
 * Turns a Value into text, reads such text back and compares two values. The kind tag decides
 * which member of the Value counts, and nothing here guesses a kind from the text: parseValueLike
 * takes it from a sample value. Printing goes through formatFloat and jsonQuote; reading undoes it
 * through isPlainDecimal and parseJsonString. No state is kept between calls, and bad input is
 * reported through the result or `ok`, not by an exception.
 */
#include "engine/Fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string formatFloat(float v) {
    // These words print but do not read back: isPlainDecimal refuses them.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
#else
    // A standard library without the shortest float form: the fewest digits that read back.
    char buf[64];
    // Nine significant digits are enough to tell any two float32 values apart, so the last round
    // holds a usable form even without the break. 0.1f already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

std::string jsonQuote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters
    // below; they are copied unchanged.
    for (unsigned char ch : s) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    return out + "\"";
}

std::string formatValue(const Value& v) {
    switch (v.kind) {
        case Value::Bool: return v.b ? "true" : "false";
        case Value::Int: return std::to_string(v.i);
        case Value::Float: return formatFloat(v.f);
        case Value::Text: return jsonQuote(v.s);
        case Value::Shown: return v.b ? "shown" : "hidden";
        case Value::Json: return v.s;
    }
    return {};
}

namespace {
bool parseJsonString(const std::string& t, std::string& out) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        char ch = t[i];
        if (ch != '\\') {
            out += ch;
            continue;
        }
        // A backslash just before the closing quote has nothing to escape: in the three characters
        // "\" i moves to 2, the closing quote, and the token is refused.
        if (++i + 1 > t.size() - 1) return false;
        switch (t[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // Keeps the four digits inside the token. The last may still be the closing quote;
                // from_chars stops there and the r.ptr test refuses it.
                if (i + 4 >= t.size()) return false;
                unsigned code = 0;
                auto r = std::from_chars(t.data() + i + 1, t.data() + i + 5, code, 16);
                if (r.ec != std::errc() || r.ptr != t.data() + i + 5) return false;
                // Writes the code as one, two or three UTF-8 bytes: 00e9 gives 0xc3 0xa9.
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xc0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3f));
                } else {
                    out += static_cast<char>(0xe0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
                    out += static_cast<char>(0x80 | (code & 0x3f));
                }
                // Steps over the digits; the loop's own ++i then leaves the last one.
                i += 4;
                break;
            }
            default: return false;
        }
    }
    return true;
}
}  // namespace

bool isPlainDecimal(const std::string& t) {
    std::size_t i = 0, n = t.size();
    // Moves the shared i past a run of digits and returns its length, which may be zero.
    auto digits = [&] {
        std::size_t from = i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && t[i] == '-') ++i;
    std::size_t whole = digits(), fraction = 0;
    if (i < n && t[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (whole + fraction == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

bool parseValueLike(const Value& like, const std::string& token, Value& out) {
    // Reset first, so nothing of the caller's earlier value survives, even when the token is
    // refused.
    out = Value();
    out.kind = like.kind;
    switch (like.kind) {
        case Value::Bool:
            if (token == "true") out.b = true;
            else if (token == "false") out.b = false;
            else return false;
            return true;
        case Value::Int: {
            auto r = std::from_chars(token.data(), token.data() + token.size(), out.i);
            // The whole token must be used up: "1.5" stops at the point and is refused, as is a
            // number too large for 64 bits.
            return r.ec == std::errc() && r.ptr == token.data() + token.size();
        }
        case Value::Float: {
            // Tested before strtof, which would also take leading spaces, hexadecimal and "inf".
            if (!isPlainDecimal(token)) return false;
            char* end = nullptr;
            out.f = std::strtof(token.c_str(), &end);
            // No game value is infinite or not a number; 1e39 does not fit a float.
            return end == token.c_str() + token.size() && std::isfinite(out.f);
        }
        case Value::Text: return parseJsonString(token, out.s);
        case Value::Shown:
            if (token == "shown") out.b = true;
            else if (token == "hidden") out.b = false;
            else return false;
            return true;
        case Value::Json: out.s = token; return true;
    }
    return false;
}

bool compareValues(const Value& a, const std::string& op, const Value& e, bool& ok) {
    ok = true;
    // The sign of a against e; the kind of `a` alone picks the members compared, so both should be
    // of one kind.
    int cmp = 0;
    bool ordered = true;
    switch (a.kind) {
        case Value::Int: cmp = a.i < e.i ? -1 : (a.i > e.i ? 1 : 0); break;
        case Value::Float:
            // The tolerance comes before the order, so 1.00005 against 1 is "==" and "<=" but not
            // ">".
            cmp = std::fabs(a.f - e.f) <= 1e-4f ? 0 : (a.f < e.f ? -1 : 1);
            break;
        case Value::Bool:
        case Value::Shown:
            ordered = false;
            cmp = a.b == e.b ? 0 : 1;
            break;
        case Value::Text:
        case Value::Json:
            ordered = false;
            cmp = a.s == e.s ? 0 : 1;
            break;
    }
    if (op == "==") return cmp == 0;
    if (op == "!=") return cmp != 0;
    // Equality is answered above; flags and texts have no order for the remaining operators.
    if (!ordered) {
        ok = false;
        return false;
    }
    if (op == "<") return cmp < 0;
    if (op == "<=") return cmp <= 0;
    if (op == ">") return cmp > 0;
    if (op == ">=") return cmp >= 0;
    ok = false;
    return false;
}

}  // namespace engine
