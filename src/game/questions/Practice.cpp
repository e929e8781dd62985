/*
 * Keeps a bounded history of answered questions and turns it into JSON text and back. New answers
 * are appended in full; once the list reaches its limit, the oldest are folded into totals per
 * day, kind and level, and totals past their age are dropped. The date helpers at the top serve
 * both directions: whole days since 1970 are what folding groups by, and their text form is what
 * the file holds. Reading checks every field before it replaces anything, and it refuses more than
 * kKeep entries, so a record that has grown past that must be folded before it is written. The
 * version counter goes up with each change to the contents.
 */
#include "game/questions/Practice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"

namespace practice {

namespace {

// Days since 1970-01-01 from a civil date and back (the proleptic Gregorian calendar).
std::int32_t daysFromCivil(int y, int m, int d) {
    // The year is counted from March, so that a leap day falls at its very end and the month
    // lengths follow one formula. January and February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to land in the right
    // 400-year era.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    // Days since 1 March: April is month 1 in this count, and (153 * 1 + 2) / 5 gives the 31 days
    // of March before it.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves the zero from 0000-03-01 to 1970-01-01. For
    // 2000-03-01 the era is 5 and doe is 0, giving 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int32_t z, int& y, int& m, int& d) {
    z += 719468;
    int era = (z >= 0 ? z : z - 146096) / 146097;
    int doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: for doe 146096 the sum is 145999 and the year 399, where without it 146000 would give
    // 400.
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// Reads exactly n digits, with no sign or blank allowed, and fails if the text ends early. On
// failure v may hold a partial number, so it counts only after a true result.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& v) {
    v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    return true;
}

// Looks at the first ten characters and ignores what follows, so callers check the full length
// themselves. The day may already be set when the result is false.
bool dayParts(std::string_view s, std::int32_t& day) {
    int y, m, d;
    if (s.size() < 10 || !digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, m) || s[7] != '-' ||
        !digits(s, 8, 2, d))
        return false;
    if (y < 2000 || y > 2199 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    day = daysFromCivil(y, m, d);
    int y2, m2, d2;
    civilFromDays(day, y2, m2, d2);
    // Converting back exposes days the month lacks: 2023-02-31 comes back as 2023-03-03, so the
    // month differs and the text is refused.
    return y2 == y && m2 == m && d2 == d;  // no 31 February
}

// Searches the words of outcomeWord, so writing and reading share one list. An unknown word gives
// 0, which fromJson treats as an error.
int outcomeOf(const std::string& word) {
    for (int o = Right; o <= ObstacleCrash; ++o)
        if (word == outcomeWord(o)) return o;
    return 0;
}

// A sentence as a JSON string: sentences hold no control characters (they are refused on
// reading and never made), so only quotes and backslashes need escaping.
void quoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

bool printable(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) continue;
        // The number of continuation bytes the lead byte calls for. Stray continuation bytes,
        // 0xc0, 0xc1 and anything above 0xf4 give -1.
        int more = c >= 0xc2 && c <= 0xdf ? 1 : c >= 0xe0 && c <= 0xef ? 2 : c >= 0xf0 && c <= 0xf4 ? 3 : -1;
        // This bound must come before the reads of s[i + k] and s[i + 1] below, as a sentence can
        // be cut off in the middle of a character.
        if (more < 0 || i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        // No overlong forms, no surrogates, nothing past U+10FFFF: what a JSON reader takes.
        auto second = static_cast<unsigned char>(s[i + 1]);
        if ((c == 0xe0 && second < 0xa0) || (c == 0xed && second > 0x9f) || (c == 0xf0 && second < 0x90) ||
            (c == 0xf4 && second > 0x8f))
            return false;
        i += static_cast<std::size_t>(more);
    }
    return true;
}

// Accepts whole numbers from 0 to 100 million, so the narrowing cast loses nothing; 3.0 is refused
// because it is not an integer in JSON. An unsigned value too large for long long turns negative
// and fails the same test.
bool count(const nlohmann::json& v, std::int32_t& out) {
    if (!v.is_number_integer()) return false;
    auto n = v.get<long long>();
    if (n < 0 || n > 100000000) return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

}  // namespace

bool Sentence::set(std::string_view s) {
    // Only what practice.json can hold and give back: no control characters, whole UTF-8.
    if (s.empty() || s.size() > kMost || !printable(s)) return false;
    // The closing zero can land at index kMost, so text needs kMost + 1 bytes, and kMost must fit
    // the 8-bit size. A refused sentence leaves the old one in place.
    std::copy(s.begin(), s.end(), text);
    text[s.size()] = 0;
    size = static_cast<std::uint8_t>(s.size());
    return true;
}

std::int32_t dayOf(std::int64_t t) {
    std::int64_t d = t / 86400;
    // Rounds down rather than toward zero: second -1 belongs to day -1, not to day 0.
    if (t < 0 && t % 86400) --d;
    return static_cast<std::int32_t>(d);
}

std::int32_t Entry::day() const { return dayOf(when); }

std::string dayText(std::int32_t day) {
    int y, m, d;
    civilFromDays(day, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

namespace {
// "YYYY-MM-DD HH:MM:SS" at the end of `out`, through no string of its own: the record writes
// one for each of its up to 10,000 answers at every save point, a restart's too.
void appendDateTime(std::string& out, std::int64_t t) {
    std::int32_t day = dayOf(t);
    // Because dayOf rounds down, s stays within 0 to 86399 even before 1970: t = -1 gives day -1
    // and 23:59:59.
    std::int64_t s = t - static_cast<std::int64_t>(day) * 86400;
    int y, m, d;
    civilFromDays(day, y, m, d);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(s / 3600),
                          static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    // snprintf returns the length it wanted, not what it wrote, so the count is capped at what the
    // buffer can hold.
    out.append(buf, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1) : 0);
}
}  // namespace

std::string dateTimeText(std::int64_t t) {
    std::string out;
    appendDateTime(out, t);
    return out;
}

bool parseDay(std::string_view s, std::int32_t& day) { return s.size() == 10 && dayParts(s, day); }

bool parseDateTime(std::string_view s, std::int64_t& t) {
    std::int32_t day;
    int h, mi, se;
    if (s.size() != 19 || !dayParts(s, day) || s[10] != ' ' || !digits(s, 11, 2, h) || s[13] != ':' ||
        !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return false;
    if (h > 23 || mi > 59 || se > 59) return false;
    t = static_cast<std::int64_t>(day) * 86400 + h * 3600 + mi * 60 + se;
    return true;
}

// These words are part of the file format: renaming one makes records already saved unreadable to
// fromJson.
const char* outcomeWord(std::int32_t o) {
    switch (o) {
        case Right: return "right";
        case WrongSide: return "wrong";
        case TimeOut: return "timeout";
        case GiveUp: return "giveup";
        case ObstacleCrash: return "obstacle";
        default: return "";
    }
}

const char* kindName(std::int32_t kind) {
    switch (kind) {
        case 1: return "Plus and minus";
        case 2: return "Double and divide";
        case 3: return "Percentages";
        default: return "";
    }
}

// Folding leaves kKeep entries, so another kRoom answers fit before the next fold, and the space
// reserved once spares the appends a reallocation.
void Record::add(const Entry& e) {
    // A game without a file of the record (a replay, a test) never reaches a save point: the
    // room is made again here once it is used up, so the record stays within its bounds.
    if (entries.size() >= kKeep + kRoom) fold(dayOf(e.when));
    if (entries.capacity() < kKeep + kRoom) entries.reserve(kKeep + kRoom);
    entries.push_back(e);
    ++addedSinceLoad;
    // A device whose clock is far off still writes a record it can read again.
    static const std::int64_t first = static_cast<std::int64_t>(daysFromCivil(2000, 1, 1)) * 86400;
    // The last second of 2199, matching the years 2000 to 2199 that dayParts accepts.
    static const std::int64_t last = static_cast<std::int64_t>(daysFromCivil(2200, 1, 1)) * 86400 - 1;
    entries.back().when = std::clamp(e.when, first, last);
    ++version;
}

// The oldest entries are taken by position, not by their time. An outcome other than right, wrong
// or timeout counts in answers alone, so the three may add up to less than answers.
void Record::fold(std::int32_t today) {
    bool changed = false;
    if (entries.size() > kKeep) {
        std::size_t old = entries.size() - kKeep;
        // The days so far and one total per answer folded, in order, then summed where they meet.
        std::vector<DayTotal> all = days;
        for (std::size_t i = 0; i < old; ++i) {
            const Entry& e = entries[i];
            DayTotal d;
            d.day = e.day();
            d.kind = e.kind;
            d.level = e.level;
            d.answers = 1;
            d.right = e.outcome == Right;
            d.wrong = e.outcome == WrongSide;
            d.timeouts = e.outcome == TimeOut;
            all.push_back(d);
        }
        // Packs day, kind and level into one number that sorts in that order; kind 2 at level 5
        // adds 0x20005 below the day. The level must stay under 65536 and the kind under 256.
        // fromJson demands this same order.
        auto key = [](const DayTotal& d) { return (static_cast<std::int64_t>(d.day) << 24) | (d.kind << 16) | d.level; };
        std::sort(all.begin(), all.end(), [&](const DayTotal& a, const DayTotal& b) { return key(a) < key(b); });
        days.clear();
        for (const DayTotal& d : all) {
            // Equal keys are neighbours after the sort, so comparing with the last total is enough
            // to leave one row for each key.
            if (!days.empty() && key(days.back()) == key(d)) {
                DayTotal& t = days.back();
                t.answers += d.answers;
                t.right += d.right;
                t.wrong += d.wrong;
                t.timeouts += d.timeouts;
            } else {
                days.push_back(d);
            }
        }
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(old));
        changed = true;
    }
    std::size_t before = days.size();
    // Keeps kDaysKept days counting today: with 3 kept and today at 100, day 97 goes and 98 stays.
    // Removal preserves the order of the rest.
    std::erase_if(days, [today](const DayTotal& d) { return d.day <= today - kDaysKept; });
    changed |= days.size() != before;
    if (entries.capacity() < kKeep + kRoom) entries.reserve(kKeep + kRoom);
    if (changed) ++version;
}

std::string Record::toJson() const {
    // Written by hand, one entry a line: 10,000 entries are written in a few milliseconds
    // and a grown-up can read the file.
    std::string out;
    out.reserve(entries.size() * 72 + days.size() * 40 + 64);
    out += "{\"practice\":1,\n\"entries\":[";
    char num[48];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        out += i ? ",\n[\"" : "\n[\"";
        appendDateTime(out, e.when);
        std::snprintf(num, sizeof num, "\",%d,%d,", e.kind, e.level);
        out += num;
        quoted(out, e.trueSentence.view());
        out += ',';
        quoted(out, e.falseSentence.view());
        out += e.trueOnRight ? ",\"right\",\"" : ",\"left\",\"";
        out += outcomeWord(e.outcome);
        // Hundredths of a second written as seconds: 345 becomes 3.45 and 5 becomes 0.05, which
        // needs the two-digit padding. This holds for values of zero or more.
        std::snprintf(num, sizeof num, "\",%d.%02d]", e.thinkCs / 100, e.thinkCs % 100);
        out += num;
    }
    out += "],\n\"days\":[";
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayTotal& d = days[i];
        out += i ? ",\n[\"" : "\n[\"";
        out += dayText(d.day);
        std::snprintf(num, sizeof num, "\",%d,%d,%d,%d,%d,%d]", d.kind, d.level, d.answers, d.right, d.wrong,
                      d.timeouts);
        out += num;
    }
    out += "]}\n";
    return out;
}

// Returns an empty string on success and otherwise the reason for refusal, with the record left as
// it was.
std::string Record::fromJson(const std::string& text) {
    if (std::string problem; !engine::jsonTextReadable(text, problem)) return problem;
    // With exceptions turned off, bad JSON yields a discarded value, which the object test below
    // refuses.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return "it is not a practice record";
    for (auto& [key, value] : j.items())
        if (key != "practice" && key != "entries" && key != "days") return "it holds an unknown field " + key;
    if (!j.contains("practice") || j["practice"] != 1) return "it is no practice record of this game";
    // A missing list counts as empty; one of the wrong type is refused below.
    const auto& es = j.value("entries", nlohmann::json::array());
    const auto& ds = j.value("days", nlohmann::json::array());
    if (!es.is_array() || !ds.is_array()) return "its entries are not lists";
    if (es.size() > kKeep) return "it holds more than " + std::to_string(kKeep) + " entries";
    // A day can hold at most one total for each of 3 kinds and 99 levels.
    if (ds.size() > static_cast<std::size_t>(kDaysKept) * 3 * 99) return "it holds too many days";
    std::vector<Entry> got;
    got.reserve(kKeep + kRoom);
    for (std::size_t i = 0; i < es.size(); ++i) {
        const auto& a = es[i];
        std::string bad = "entry " + std::to_string(i + 1) + " is out of range";
        if (!a.is_array() || a.size() != 8) return bad;
        Entry e;
        std::int32_t kind, level;
        if (!a[0].is_string() || !parseDateTime(a[0].get<std::string>(), e.when)) return bad;
        if (!count(a[1], kind) || kind < 1 || kind > 3 || !count(a[2], level) || level < 1 || level > 99) return bad;
        e.kind = static_cast<std::int8_t>(kind);
        e.level = static_cast<std::int16_t>(level);
        if (!a[3].is_string() || !a[4].is_string()) return bad;
        std::string t = a[3].get<std::string>(), f = a[4].get<std::string>();
        if (!printable(t) || !printable(f) || t == f || !e.trueSentence.set(t) || !e.falseSentence.set(f)) return bad;
        if (!a[5].is_string() || (a[5] != "left" && a[5] != "right")) return bad;
        e.trueOnRight = a[5] == "right";
        // The assignment inside the condition is deliberate: outcomeOf gives 0 for an unknown
        // word, and that refuses the entry.
        if (!a[6].is_string() || !(e.outcome = static_cast<std::int8_t>(outcomeOf(a[6].get<std::string>())))) return bad;
        if (!a[7].is_number()) return bad;
        double s = a[7].get<double>();
        if (!std::isfinite(s) || s < 0 || s > 3600) return bad;
        // Rounding is needed because 0.29 * 100 comes out just below 29, and a plain cast would
        // store 28.
        e.thinkCs = static_cast<std::int32_t>(std::lround(s * 100));
        got.push_back(e);
    }
    std::vector<DayTotal> totals;
    for (std::size_t i = 0; i < ds.size(); ++i) {
        const auto& a = ds[i];
        std::string bad = "day total " + std::to_string(i + 1) + " is out of range";
        if (!a.is_array() || a.size() != 7 || !a[0].is_string()) return bad;
        DayTotal d;
        std::int32_t kind, level;
        if (!parseDay(a[0].get<std::string>(), d.day)) return bad;
        if (!count(a[1], kind) || kind < 1 || kind > 3 || !count(a[2], level) || level < 1 || level > 99) return bad;
        d.kind = static_cast<std::int8_t>(kind);
        d.level = static_cast<std::int16_t>(level);
        if (!count(a[3], d.answers) || !count(a[4], d.right) || !count(a[5], d.wrong) || !count(a[6], d.timeouts))
            return bad;
        if (static_cast<long long>(d.right) + d.wrong + d.timeouts > d.answers) return bad;
        if (!totals.empty()) {
            const DayTotal& p = totals.back();
            // Each total must come strictly after the one before, which also rules out two rows
            // for the same day, kind and level.
            if (std::tie(p.day, p.kind, p.level) >= std::tie(d.day, d.kind, d.level))
                return "day total " + std::to_string(i + 1) + " is out of order";
        }
        totals.push_back(d);
    }
    // Both lists are replaced together, after the last check has passed.
    entries = std::move(got);
    days = std::move(totals);
    ++version;
    return {};
}

}  // namespace practice
