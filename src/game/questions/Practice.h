// The practice record: one entry for every question asked in a run (when, kind and level,
// both sentences and which is true, what became of it, how long the child thought), the
// latest 10,000 of them, and for older ones per-day totals kept for a year. One copy per
// process, beside the class-wide records; read from practice.json at launch, written back at
// the save points (never in a frame), so adding an entry in a frame only copies it into room
// made beforehand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace practice {

// The latest answers kept one by one; older ones are summed into their day.
inline constexpr std::size_t kKeep = 10000;
// Days of totals kept, counted back from today.
inline constexpr int kDaysKept = 366;
// Answers that may be added between two save points without the entries' room growing.
inline constexpr std::size_t kRoom = 2048;
// A file of the practice record larger than this is no record of ours.
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

// A sentence as asked ("25% of 400 = 100"), held in place so that an entry costs no
// allocation.
struct Sentence {
    static constexpr std::size_t kMost = 39;
    char text[kMost + 1] = {};
    std::uint8_t size = 0;
    std::string_view view() const { return {text, size}; }
    // False (and nothing kept) when it is empty or longer than kMost.
    bool set(std::string_view s);
};

enum Outcome : std::int8_t { Right = 1, WrongSide = 2, TimeOut = 3, GiveUp = 4, ObstacleCrash = 5 };

struct Entry {
    std::int64_t when = 0;       // local seconds since 1970-01-01 00:00 (see Engine::localTime)
    std::int32_t thinkCs = 0;    // think time in hundredths of a second
    std::int16_t level = 0;      // 1 to 99
    std::int8_t kind = 0;        // 1 sums and differences, 2 products, 3 percentages
    std::int8_t outcome = 0;     // an Outcome
    bool trueOnRight = false;
    Sentence trueSentence, falseSentence;
    double think() const { return thinkCs / 100.0; }
    std::int32_t day() const;
};

// What older answers of one day, kind and level came to.
struct DayTotal {
    std::int32_t day = 0;  // days since 1970-01-01
    std::int16_t level = 0;
    std::int8_t kind = 0;
    std::int32_t answers = 0, right = 0, wrong = 0, timeouts = 0;
};

class Record {
public:
    std::vector<Entry> entries;   // oldest first
    std::vector<DayTotal> days;   // by day, then kind, then level; each once
    // Changes with every change, so a save point knows whether to write.
    std::uint64_t version = 0;
    // Entries added since the record was read (this session's own, for a merge).
    std::size_t addedSinceLoad = 0;
    // The serial of the last question of `state::Asked` taken into the record.
    std::int64_t taken = 0;

    // Adds an entry; no allocation while there is room (made at load and at each fold).
    void add(const Entry& e);
    // Keeps the latest kKeep entries, sums the older ones into their days, forgets the days
    // older than a year before `today`, and makes room for the answers to come.
    void fold(std::int32_t today);
    // The record as practice.json holds it.
    std::string toJson() const;
    // Takes a text of practice.json; returns why it is not one (nothing changed then), or
    // empty when it was taken.
    std::string fromJson(const std::string& text);
};

inline Record Book;

// Local seconds and days as text: "2026-01-05 14:03:09" and "2026-01-05".
std::int32_t dayOf(std::int64_t localSeconds);
std::string dateTimeText(std::int64_t localSeconds);
std::string dayText(std::int32_t day);
// Parses "YYYY-MM-DD HH:MM:SS" (years 2000 to 2199); false when it is not one.
bool parseDateTime(std::string_view s, std::int64_t& localSeconds);
bool parseDay(std::string_view s, std::int32_t& day);

const char* outcomeWord(std::int32_t outcome);
// The kinds as the menu names them: "Plus and minus", "Double and divide", "Percentages".
const char* kindName(std::int32_t kind);

}  // namespace practice
