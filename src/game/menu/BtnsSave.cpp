// The saved progress: one record of money, statistics, choices and avatars. A record the game
// could not have written is refused with its reason, and the progress already held is kept.
#include "game/menu/Btns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "engine/JsonWriter.h"
#include "game/menu/BtnsAvatarTable.h"
#include "game/state/Counts.h"
#include "game/state/State.h"

using btns_internal::kBuiltIn;
using btns_internal::validAvatar;

namespace {

// The shortest decimal that reads back to the same float32, as a JSON number.
nlohmann::ordered_json floatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    for (int digits = 1; digits <= 9; ++digits) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(shorter, nullptr) == v) {
            std::snprintf(buf, sizeof buf, "%s", shorter);
            break;
        }
    }
    return std::strtod(buf, nullptr);
}

}  // namespace

Btns::SaveData Btns::FirstStartRecord() {
    SaveData d;
    d.GamplayLevelChoice = 1;
    for (int i = 0; i < 18; ++i) {
        d.BuyMatrixUsing.push_back(static_cast<std::int32_t>(kBuiltIn[i][1]));
        d.BuyMatrixBought.push_back(static_cast<std::int32_t>(kBuiltIn[i][2]));
    }
    return d;
}

namespace {

// The record's document and the string it is written into, kept between save points: the
// values change in place, so writing the record does not build it anew.
struct RecordWriter {
    nlohmann::ordered_json doc;
    engine::JsonWriter<nlohmann::ordered_json> writer;
};
RecordWriter& recordWriter() {
    static RecordWriter w;
    return w;
}

// The last record the game wrote or read, and what reading its text gives.
struct KnownRecord {
    bool held = false;
    std::string text;
    Btns::SaveData data;
};
KnownRecord& knownRecord() {
    static KnownRecord k;
    return k;
}

// Never a null in the file: a score beyond float32 is held at its largest value.
float writableScore(float score) {
    if (std::isnan(score)) return 0;
    if (std::isinf(score)) return score > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return score;
}

bool sameShape(const nlohmann::ordered_json& j, const Btns::SaveData& d) {
    if (!j.is_object() || j.size() != 15) return false;
    const auto& inUse = *std::prev(j.end(), 2);
    const auto& bought = j.back();
    return inUse.is_array() && inUse.size() == d.BuyMatrixUsing.size() && bought.is_array() &&
           bought.size() == d.BuyMatrixBought.size();
}

}  // namespace

const std::string& Btns::WriteRecord(const SaveData& d) {
    RecordWriter& w = recordWriter();
    nlohmann::ordered_json& j = w.doc;
    float score = writableScore(d.MyScore);
    if (!sameShape(j, d)) {
        j = nlohmann::ordered_json();
        j["CurrentAvatarSave"] = d.CurrentAvatarSave;
        j["MyMoney"] = d.MyMoney;
        j["MyTotalMoney"] = d.MyTotalMoney;
        j["StatsRuns"] = d.StatsRuns;
        j["StatsTotalCoinsEarned"] = 0;
        j["StatsCorrectAnswers"] = d.StatsCorrectAnswers;
        j["WrongAnswers"] = d.WrongAnswers;
        j["MyScore"] = floatNumber(score);
        j["PlusMinusMax"] = d.PlusMinusMax;
        j["DoubleDivideMax"] = d.DoubleDivideMax;
        j["PresentageMax"] = d.PresentageMax;
        j["PresentageMin"] = d.PresentageMin;
        j["GamplayLevelChoice"] = d.GamplayLevelChoice;
        j["BuyMatrixUsing"] = d.BuyMatrixUsing;
        j["BuyMatrixBought"] = d.BuyMatrixBought;
    } else {
        // The same members in the same order: each value is set where it stands.
        auto it = j.begin();
        for (std::int32_t v : {d.CurrentAvatarSave, d.MyMoney, d.MyTotalMoney, d.StatsRuns, 0, d.StatsCorrectAnswers,
                               d.WrongAnswers})
            *it++ = v;
        *it++ = floatNumber(score);
        for (std::int32_t v : {d.PlusMinusMax, d.DoubleDivideMax, d.PresentageMax, d.PresentageMin, d.GamplayLevelChoice})
            *it++ = v;
        for (const std::vector<std::int32_t>* list : {&d.BuyMatrixUsing, &d.BuyMatrixBought}) {
            nlohmann::ordered_json& a = *it++;
            for (std::size_t i = 0; i < list->size(); ++i) a[i] = (*list)[i];
        }
    }
    const std::string& text = w.writer.write(j);
    // What reading this text gives back: the same record, its score as the file holds it.
    KnownRecord& k = knownRecord();
    k.text = text;
    k.data.CurrentAvatarSave = d.CurrentAvatarSave;
    k.data.MyMoney = d.MyMoney;
    k.data.MyTotalMoney = d.MyTotalMoney;
    k.data.StatsRuns = d.StatsRuns;
    k.data.StatsTotalCoinsEarned = 0;
    k.data.StatsCorrectAnswers = d.StatsCorrectAnswers;
    k.data.WrongAnswers = d.WrongAnswers;
    k.data.MyScore = static_cast<float>(floatNumber(score).get<double>());
    k.data.PlusMinusMax = d.PlusMinusMax;
    k.data.DoubleDivideMax = d.DoubleDivideMax;
    k.data.PresentageMax = d.PresentageMax;
    k.data.PresentageMin = d.PresentageMin;
    k.data.GamplayLevelChoice = d.GamplayLevelChoice;
    k.data.BuyMatrixUsing = d.BuyMatrixUsing;
    k.data.BuyMatrixBought = d.BuyMatrixBought;
    // A record the game would refuse to read is never taken from memory either.
    std::string problem;
    k.held = ValidRecord(k.data, problem);
    return text;
}

std::string Btns::RecordText(const SaveData& d) { return WriteRecord(d); }

const Btns::SaveData* Btns::ReadRecord(const std::string& text, std::string& problem) {
    KnownRecord& k = knownRecord();
    if (k.held && text == k.text) return &k.data;
    SaveData d;
    if (!ParseRecord(text, d, problem)) return nullptr;
    k.text = text;
    k.data = std::move(d);
    k.held = true;
    return &k.data;
}

std::string Btns::OnSave() {
    std::string text;
    SaveInto(text);
    return text;
}

void Btns::SaveInto(std::string& out) {
    auto& b = state::Btns;
    auto& mp = state::MainPlayer;
    // Kept between save points, so that its lists keep their room.
    static SaveData d;
    d.CurrentAvatarSave = b.PlayingAvatarNum;
    d.MyMoney = b.MyCoins;
    d.MyTotalMoney = b.TotalCoins;
    d.StatsRuns = b.MainStatsRuns;
    d.StatsCorrectAnswers = b.MainStatsCorrectAnswers;
    d.WrongAnswers = b.MainWrongAnswers;
    d.MyScore = MyHighScore;
    d.PlusMinusMax = mp.GamplayPlusAndMinusMax;
    d.DoubleDivideMax = mp.GamplayDoubleAndDivideMax;
    d.PresentageMax = mp.GamplayPresentageMax;
    d.PresentageMin = mp.GamplayPresentageMin;
    d.GamplayLevelChoice = mp.GamplayChoose;
    d.BuyMatrixUsing = CharaectersBuyMatrixSaveSystemUsing;
    d.BuyMatrixBought = CharaectersBuyMatrixSaveSystemBought;
    out = WriteRecord(d);
}

// Two copies of the game played at once on one save (a second window, a second tab): this
// one could not save while the other held the save, and takes it over now. What this
// session made is the difference between the record it holds now (mine) and the one it
// began with (base; the first start's when there was none), laid onto what the other copy
// saved meanwhile (theirs):
// - money, total coins, runs, right and wrong answers: theirs plus this session's change
//   (money spent here counts as a negative change; money never goes below 0, so coins spent
//   in both copies at once leave 0 rather than a debt); counts stop at the ends of int32;
// - the high score: the greater of the two;
// - purchases: joined (an avatar paid for in either copy is paid for);
// - the avatar in use, the question kind and the levels: this session's where it changed
//   them, else theirs.
Btns::SaveData Btns::MergeRecords(const SaveData& base, const SaveData& mine, const SaveData& theirs) {
    SaveData out = theirs;
    auto added = [](std::int32_t their, std::int32_t now, std::int32_t began, bool neverBelowZero) {
        std::int32_t v = their;
        state::addCount(v, static_cast<std::int64_t>(now) - began);
        return neverBelowZero && v < 0 ? 0 : v;
    };
    out.MyMoney = added(theirs.MyMoney, mine.MyMoney, base.MyMoney, true);
    out.MyTotalMoney = added(theirs.MyTotalMoney, mine.MyTotalMoney, base.MyTotalMoney, true);
    out.StatsRuns = added(theirs.StatsRuns, mine.StatsRuns, base.StatsRuns, true);
    out.StatsCorrectAnswers = added(theirs.StatsCorrectAnswers, mine.StatsCorrectAnswers, base.StatsCorrectAnswers, false);
    out.WrongAnswers = added(theirs.WrongAnswers, mine.WrongAnswers, base.WrongAnswers, true);
    out.StatsTotalCoinsEarned = 0;
    out.MyScore = std::max(theirs.MyScore, mine.MyScore);
    for (int i = 0; i < 18; ++i)
        if (mine.BuyMatrixBought[i] == 0) out.BuyMatrixBought[i] = 0;
    auto choice = [](std::int32_t their, std::int32_t now, std::int32_t began) { return now != began ? now : their; };
    out.PlusMinusMax = choice(theirs.PlusMinusMax, mine.PlusMinusMax, base.PlusMinusMax);
    out.DoubleDivideMax = choice(theirs.DoubleDivideMax, mine.DoubleDivideMax, base.DoubleDivideMax);
    out.PresentageMax = choice(theirs.PresentageMax, mine.PresentageMax, base.PresentageMax);
    out.PresentageMin = choice(theirs.PresentageMin, mine.PresentageMin, base.PresentageMin);
    out.GamplayLevelChoice = choice(theirs.GamplayLevelChoice, mine.GamplayLevelChoice, base.GamplayLevelChoice);
    // The avatar this session chose is paid for in the joined purchases.
    out.CurrentAvatarSave = choice(theirs.CurrentAvatarSave, mine.CurrentAvatarSave, base.CurrentAvatarSave);
    for (int i = 0; i < 18; ++i) out.BuyMatrixUsing[i] = i == out.CurrentAvatarSave ? 1 : 0;
    return out;
}

std::optional<std::string> Btns::OnMerge(const std::optional<std::string>& base, const std::string& theirs) {
    SaveData began = FirstStartRecord(), mine, other;
    std::string problem;
    if (base && !ParseRecord(*base, began, problem)) began = FirstStartRecord();
    if (!ParseRecord(OnSave(), mine, problem)) {
        engine().log().write("this session's record could not be merged (" + problem + "); the other copy's is kept");
        return theirs;
    }
    if (!ParseRecord(theirs, other, problem)) {
        engine().log().write("the record the other copy saved was not used: " + problem);
        return std::nullopt;
    }
    std::string merged = RecordText(MergeRecords(began, mine, other));
    OnLoad(merged);
    // The shop's table follows the merged purchases at once, so nothing is paid for twice.
    for (int i = 0; i < 18; ++i) {
        CharectersBuyMatrix[i][1] = static_cast<float>(CharaectersBuyMatrixSaveSystemUsing[i]);
        CharectersBuyMatrix[i][2] = static_cast<float>(CharaectersBuyMatrixSaveSystemBought[i]);
    }
    if (HighScoreTxt && GamplayOnOrOff) HighScoreTxt->setText("High score: " + WriteMyMoneyCorectly(MyHighScore));
    return merged;
}

bool Btns::ParseRecord(const std::string& text, SaveData& out, std::string& problem) {
    if (!engine::jsonTextReadable(text, problem)) return false;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    auto integer = [&](const char* key, std::int32_t& field) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) {
            problem = std::string(key) + " is missing or not a whole number";
            return false;
        }
        auto v = it->get<std::int64_t>();
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > 2147483647u) v = std::int64_t(1) << 40;
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            problem = std::string(key) + " is out of range";
            return false;
        }
        field = static_cast<std::int32_t>(v);
        return true;
    };
    auto array = [&](const char* key, std::vector<std::int32_t>& field) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array() || it->size() != 18) {
            problem = std::string(key) + " is not an array of 18 whole numbers";
            return false;
        }
        field.clear();
        for (auto& e : *it) {
            if (!e.is_number_integer() || e.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                e.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max() ||
                (e.is_number_unsigned() && e.get<std::uint64_t>() > 2147483647u)) {
                problem = std::string(key) + " is not an array of 18 whole numbers";
                return false;
            }
            field.push_back(static_cast<std::int32_t>(e.get<std::int64_t>()));
        }
        return true;
    };
    auto score = j.find("MyScore");
    if (score == j.end() || !score->is_number()) {
        problem = "MyScore is missing or not a number";
        return false;
    }
    // A score a float32 cannot hold (1e39) would read as infinity and save as nothing.
    // Numbers up to half a step beyond the largest float32 still round to it.
    double wide = score->get<double>();
    const double beyond = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (!std::isfinite(wide) || std::fabs(wide) >= beyond) {
        problem = "MyScore is not a finite float32 number";
        return false;
    }
    out.MyScore = static_cast<float>(wide);
    if (!integer("CurrentAvatarSave", out.CurrentAvatarSave) || !integer("MyMoney", out.MyMoney) ||
        !integer("MyTotalMoney", out.MyTotalMoney) || !integer("StatsRuns", out.StatsRuns) ||
        !integer("StatsTotalCoinsEarned", out.StatsTotalCoinsEarned) ||
        !integer("StatsCorrectAnswers", out.StatsCorrectAnswers) || !integer("WrongAnswers", out.WrongAnswers) ||
        !integer("PlusMinusMax", out.PlusMinusMax) || !integer("DoubleDivideMax", out.DoubleDivideMax) ||
        !integer("PresentageMax", out.PresentageMax) || !integer("PresentageMin", out.PresentageMin) ||
        !integer("GamplayLevelChoice", out.GamplayLevelChoice) || !array("BuyMatrixUsing", out.BuyMatrixUsing) ||
        !array("BuyMatrixBought", out.BuyMatrixBought))
        return false;
    return ValidRecord(out, problem);
}

// What a record may hold: only what the menu and the shop can make. The one place the
// rule is written; every record read passes through it.
bool Btns::ValidRecord(const SaveData& d, std::string& problem) {
    auto oneOf = [](std::int32_t v, std::initializer_list<std::int32_t> allowed) {
        for (std::int32_t a : allowed)
            if (v == a) return true;
        return false;
    };
    if (d.BuyMatrixUsing.size() != 18 || d.BuyMatrixBought.size() != 18) {
        problem = "the avatar arrays do not hold 18 entries";
        return false;
    }
    if (!validAvatar(d.CurrentAvatarSave)) {
        problem = "CurrentAvatarSave is not an avatar number (0 to 17)";
        return false;
    }
    // Money is paid out only while there is enough, and the counts only grow; right
    // answers alone may go below 0 (a crash takes one back).
    for (auto [name, count] : {std::pair{"MyMoney", d.MyMoney}, std::pair{"MyTotalMoney", d.MyTotalMoney},
                               std::pair{"StatsRuns", d.StatsRuns}, std::pair{"WrongAnswers", d.WrongAnswers}})
        if (count < 0) {
            problem = std::string(name) + " is below 0";
            return false;
        }
    // The score grows from 0 while the runner moves.
    if (!(d.MyScore >= 0) || !std::isfinite(d.MyScore)) {
        problem = "MyScore is below 0";
        return false;
    }
    // The kinds and levels the question buttons write (0 before any was pressed).
    if (d.GamplayLevelChoice < 1 || d.GamplayLevelChoice > 4) {
        problem = "GamplayLevelChoice is not a question kind (1 to 4)";
        return false;
    }
    if (!oneOf(d.PlusMinusMax, {0, 2, 4, 6, 8})) {
        problem = "PlusMinusMax is not a level of plus and minus";
        return false;
    }
    if (!oneOf(d.DoubleDivideMax, {0, 1, 2, 3, 5, 10})) {
        problem = "DoubleDivideMax is not a level of times tables";
        return false;
    }
    if (!oneOf(d.PresentageMax, {0, 1, 2, 3, 5, 10}) || !oneOf(d.PresentageMin, {0, 1, 6})) {
        problem = "PresentageMax or PresentageMin is not a level of percentages";
        return false;
    }
    int inUse = 0;
    for (int i = 0; i < 18; ++i) {
        if (d.BuyMatrixUsing[i] != 0 && d.BuyMatrixUsing[i] != 1) {
            problem = "BuyMatrixUsing holds a value other than 0 and 1";
            return false;
        }
        inUse += d.BuyMatrixUsing[i];
        if (d.BuyMatrixBought[i] != 0 && d.BuyMatrixBought[i] != static_cast<std::int32_t>(kBuiltIn[i][2])) {
            problem = "BuyMatrixBought[" + std::to_string(i) + "] is neither 0 nor the avatar's price";
            return false;
        }
    }
    if (inUse != 1 || d.BuyMatrixUsing[d.CurrentAvatarSave] != 1) {
        problem = "BuyMatrixUsing does not hold exactly one avatar in use, the one of CurrentAvatarSave";
        return false;
    }
    // Only an avatar that is paid for (or free) can be chosen in the shop.
    if (d.BuyMatrixBought[d.CurrentAvatarSave] != 0) {
        problem = "the avatar in use (" + std::to_string(d.CurrentAvatarSave) + ") is not paid for";
        return false;
    }
    return true;
}

bool Btns::OnLoad(const std::string& record) {
    std::string problem;
    const SaveData* read = ReadRecord(record, problem);
    if (!read) {
        engine().log().write("the saved record was not used: " + problem);
        return false;
    }
    const SaveData& d = *read;
    auto& b = state::Btns;
    auto& mp = state::MainPlayer;
    MyHighScore = d.MyScore;
    b.MainStatsCorrectAnswers = d.StatsCorrectAnswers;
    b.MainStatsRuns = d.StatsRuns;
    b.MainWrongAnswers = d.WrongAnswers;
    b.MyCoins = d.MyMoney;
    b.TotalCoins = d.MyTotalMoney;
    mp.GamplayPlusAndMinusMax = d.PlusMinusMax;
    mp.GamplayDoubleAndDivideMax = d.DoubleDivideMax;
    mp.GamplayPresentageMax = d.PresentageMax;
    mp.GamplayPresentageMin = d.PresentageMin;
    mp.GamplayChoose = d.GamplayLevelChoice;
    // The mix's difficulty is not in the record, but the three levels each difficulty sets
    // are, and no two difficulties set the same three: a child who chose a hard mix still
    // gets one after a launch (at 0 the mix would never rise above its first sums). Within a
    // session the difficulty chosen stands.
    if (mp.GamplayChoose == 4 && mp.MixDifficulty == 0) {
        struct Mix {
            std::int32_t difficulty, plusMinus, doubleDivide, percentage;
        };
        for (Mix m : {Mix{1, 4, 2, 1}, Mix{2, 6, 5, 2}, Mix{3, 8, 10, 3}})
            if (d.PlusMinusMax == m.plusMinus && d.DoubleDivideMax == m.doubleDivide && d.PresentageMax == m.percentage)
                mp.MixDifficulty = m.difficulty;
    }
    b.PlayingAvatarNum = d.CurrentAvatarSave;
    // The avatar in use brings its bonus with it: the shop says it is in use, so its extra
    // seconds hold from the first question after a launch, not only after the use button.
    b.AvatarSkillValue =
        btns_internal::validAvatar(b.PlayingAvatarNum) ? btns_internal::kBuiltIn[b.PlayingAvatarNum][3] : 0.0f;
    CharaectersBuyMatrixSaveSystemUsing = d.BuyMatrixUsing;
    CharaectersBuyMatrixSaveSystemBought = d.BuyMatrixBought;
    OnFirstGAmeStart = false;
    return true;
}
