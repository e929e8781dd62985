// The saved progress: one record of money, statistics, choices and avatars. A record the game
// could not have written is refused with its reason, and the progress already held is kept.
#include "game/menu/Btns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "game/menu/BtnsAvatarTable.h"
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

std::string Btns::OnSave() {
    auto& b = state::Btns;
    auto& mp = state::MainPlayer;
    nlohmann::ordered_json j;
    j["CurrentAvatarSave"] = b.PlayingAvatarNum;
    j["MyMoney"] = b.MyCoins;
    j["MyTotalMoney"] = b.TotalCoins;
    j["StatsRuns"] = b.MainStatsRuns;
    j["StatsTotalCoinsEarned"] = 0;
    j["StatsCorrectAnswers"] = b.MainStatsCorrectAnswers;
    j["WrongAnswers"] = b.MainWrongAnswers;
    // Never a null in the file: a score beyond float32 is held at its largest value.
    float score = MyHighScore;
    if (std::isnan(score)) score = 0;
    if (std::isinf(score)) score = score > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    j["MyScore"] = floatNumber(score);
    j["PlusMinusMax"] = mp.GamplayPlusAndMinusMax;
    j["DoubleDivideMax"] = mp.GamplayDoubleAndDivideMax;
    j["PresentageMax"] = mp.GamplayPresentageMax;
    j["PresentageMin"] = mp.GamplayPresentageMin;
    j["GamplayLevelChoice"] = mp.GamplayChoose;
    j["BuyMatrixUsing"] = CharaectersBuyMatrixSaveSystemUsing;
    j["BuyMatrixBought"] = CharaectersBuyMatrixSaveSystemBought;
    return j.dump();
}

bool Btns::ParseRecord(const std::string& text, SaveData& out, std::string& problem) {
    if (!engine::jsonDepthWithin(text, engine::kJsonDepthLimit)) {
        problem = "nested too deeply";
        return false;
    }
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
    return true;
}

bool Btns::OnLoad(const std::string& record) {
    SaveData d;
    std::string problem;
    if (!ParseRecord(record, d, problem)) {
        engine().log().write("the saved record was not used: " + problem);
        return false;
    }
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
