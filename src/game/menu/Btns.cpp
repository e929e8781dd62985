#include "game/menu/Btns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "game/state/Counts.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"

namespace {

// The avatar table as built in: number, in use, price still to pay, skill (seconds added
// to each of a question's 100 waits).
constexpr float kBuiltIn[18][4] = {
    {0, 1, 0, 0},           {1, 0, 0, 0},           {2, 0, 20000, 0.0025f},  {3, 0, 20000, 0.0025f},
    {4, 0, 50000, 0.005f},  {5, 0, 50000, 0.005f},  {6, 0, 50000, 0.005f},   {7, 0, 75000, 0.0075f},
    {8, 0, 75000, 0.0075f}, {9, 0, 100000, 0.01f},  {10, 0, 100000, 0.01f},  {11, 0, 100000, 0.01f},
    {12, 0, 150000, 0.0125f}, {13, 0, 150000, 0.0125f}, {14, 0, 150000, 0.0125f}, {15, 0, 200000, 0.015f},
    {16, 0, 200000, 0.015f}, {17, 0, 200000, 0.015f}};

bool validAvatar(int n) { return n >= 0 && n < 18; }

}  // namespace

Btns::Btns() : CharaectersBuyMatrixSaveSystemUsing(18), CharaectersBuyMatrixSaveSystemBought(18) {
    for (int i = 0; i < 18; ++i) {
        for (int c = 0; c < 4; ++c) CharectersBuyMatrix[i][c] = kBuiltIn[i][c];
        // The saved copies start as the built-in columns, so a save before the first
        // frame (a quit at once) cannot store an empty shop.
        CharaectersBuyMatrixSaveSystemUsing[i] = static_cast<std::int32_t>(kBuiltIn[i][1]);
        CharaectersBuyMatrixSaveSystemBought[i] = static_cast<std::int32_t>(kBuiltIn[i][2]);
    }
}

std::string Btns::WriteMyMoneyCorectly(float value) {
    // Truncation toward zero; values a 32-bit count cannot hold are held at its ends
    // rather than left to undefined behaviour.
    std::int32_t n;
    if (std::isnan(value)) {
        n = 0;
    } else if (value >= 2147483648.0f) {
        n = std::numeric_limits<std::int32_t>::max();
    } else if (value <= -2147483648.0f) {
        n = std::numeric_limits<std::int32_t>::min();
    } else {
        n = static_cast<std::int32_t>(value);
    }
    std::string digits = std::to_string(n);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string grouped;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return negative ? "-" + grouped : grouped;
}

void Btns::click() {
    if (UiAudioSource) UiAudioSource->play(clickSound);
}

void Btns::setShown(engine::Object* o, bool shown) {
    if (o) o->setShown(shown);
}

// ---- lifecycle -----------------------------------------------------------------------------

void Btns::onCreate() {
    for (engine::Object* a : Avatars) setShown(a, false);
    state::Btns.avatrChooseNum = state::Btns.PlayingAvatarNum;
    int n = state::Btns.PlayingAvatarNum;
    if (validAvatar(n) && n < static_cast<int>(Avatars.size())) setShown(Avatars[n], true);
    if (state::Btns.restartGame) {
        BeforeGameRestart();
        state::Btns.restartGame = false;
    }
}

void Btns::BeforeGameRestart() {
    OnPlaySetUNactive();
    state::Gameplay.setCamera = true;
    state::MainPlayer.GameStarted = true;
}

void Btns::onFirstFrame() {
    if (HighScoreTxt) HighScoreTxt->text = "High score: " + WriteMyMoneyCorectly(MyHighScore);
    // The avatar table and its saved copies: the built-in columns on a very first start,
    // the saved ones otherwise.
    for (int i = 0; i < 18; ++i) {
        if (OnFirstGAmeStart) {
            CharaectersBuyMatrixSaveSystemUsing[i] = static_cast<std::int32_t>(CharectersBuyMatrix[i][1]);
            CharaectersBuyMatrixSaveSystemBought[i] = static_cast<std::int32_t>(CharectersBuyMatrix[i][2]);
        } else {
            CharectersBuyMatrix[i][1] = static_cast<float>(CharaectersBuyMatrixSaveSystemUsing[i]);
            CharectersBuyMatrix[i][2] = static_cast<float>(CharaectersBuyMatrixSaveSystemBought[i]);
        }
    }
    if (!state::Btns.SoundOn) {
        if (UiAudioSource) UiAudioSource->setEnabled(false);
        if (MainAudioSource) MainAudioSource->setEnabled(false);
        setShown(SoundOnImage, false);
        setShown(SoundOffImage, true);
    }
    applySkillText();
    setShown(VibrationOnImage, state::Preferences.vibration);
    setShown(VibrationOffImage, !state::Preferences.vibration);
}

void Btns::onFrame() {
    auto& b = state::Btns;
    if (MainAudioSource && !MainAudioSource->isPlaying())
        MainAudioSource->play(GamplayOnOrOff ? LobbyAudio : GamePlayAudio);
    if (GamplayOnOrOff) {
        if (CoinsTxt) CoinsTxt->text = WriteMyMoneyCorectly(static_cast<float>(b.MyCoins));
    } else {
        if (CoinsTxt) CoinsTxt->text = WriteMyMoneyCorectly(b.GameCoins);
        if (state::Gameplay.HighScore > MyHighScore) MyHighScore = state::Gameplay.HighScore;
        if (HighScoreTxt) HighScoreTxt->text = WriteMyMoneyCorectly(MyHighScore);
    }
    if (b.GiveMoneyFromAd) {
        state::addCount(b.MyCoins, 1000);
        if (CoinsTxt) CoinsTxt->text = WriteMyMoneyCorectly(static_cast<float>(b.MyCoins));
        b.GiveMoneyFromAd = false;
    }
    engine().setTargetFrameRate(60);
}

// ---- pop-ups, sound, links ---------------------------------------------------------------

void Btns::Settings() { click(); setShown(SettingsPopUp, true); }
void Btns::ExitSettings() { click(); setShown(SettingsPopUp, false); }
void Btns::ExitStats() { click(); setShown(StatsPopUp, false); }
void Btns::PlayBtn() { click(); setShown(PlayPopUp, true); }
void Btns::ExitPlayBtn() { click(); setShown(PlayPopUp, false); }
void Btns::Shop() { click(); setShown(ShopPopUp, true); }
void Btns::ExitShop() { click(); setShown(ShopPopUp, false); }
void Btns::DifficultyBtn() { click(); setShown(DifficultyPopUp, true); }
void Btns::ExitDifficultyBtn() { click(); setShown(DifficultyPopUp, false); }

void Btns::SoundOnOrOff() {
    click();
    bool on = !state::Btns.SoundOn;
    if (UiAudioSource) UiAudioSource->setEnabled(on);
    if (MainAudioSource) MainAudioSource->setEnabled(on);
    setShown(SoundOnImage, on);
    setShown(SoundOffImage, !on);
    state::Btns.SoundOn = on;
}

void Btns::VibrationOnOrOff() {
    click();
    bool on = !state::Preferences.vibration;
    state::Preferences.vibration = on;
    setShown(VibrationOnImage, on);
    setShown(VibrationOffImage, !on);
    state::savePreferences(engine());
}

void Btns::Privacy() {
    click();
    engine().openLink(PrivacyLink);
}

void Btns::RateUs() {
    click();
    engine().openLink(RateUsLink);
}

void Btns::GiveUpGameSaveLife() { state::MainPlayer.GiveUpActivate = true; }

// ---- run start and end --------------------------------------------------------------------

void Btns::OnPlaySetUNactive() {
    auto& b = state::Btns;
    for (engine::Object* a : Avatars) setShown(a, false);
    if (validAvatar(b.PlayingAvatarNum) && b.PlayingAvatarNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.PlayingAvatarNum], true);
    for (engine::Object* o : {StatsBtn, MainMenuBtns, settingsBtn, AvatarPanel, PlayPopUp, PlayerLights, AvatarsLobby,
                              AvatarsHeadline})
        setShown(o, false);
    setShown(MovmentBtns, true);
    setShown(PauseBtn, true);
    state::MainPlayer.GameStarted = true;
    state::MainPlayer.GameStartedStartLevelCoroutine = true;
    if (CoinsTxt) CoinsTxt->text = std::to_string(state::Gameplay.Gamecoins) + " $";
    state::Gameplay.avatarMovmantSpeed = 5.0f;
    state::Gameplay.Score = 0;
    state::SensoresRotation.YRotation = state::SensoresRotation.YRotationOnStart;
    state::RoadBlockInstansiete.CurrentYPos = 1;
    state::MainPlayer.TimerTime = 1;
    state::MainPlayer.RunEndReason = 0;
    state::MainPlayer.MissedQuestion.clear();
    state::MainPlayer.RunOver = false;
    state::addCount(b.MainStatsRuns, 1);
    state::Gameplay.HighScore = MyHighScore;
    if (state::MainPlayer.SaveMyLifeChance == 3) {
        setShown(Heart, true);
    } else {
        state::MainPlayer.SaveMyLifeChance = 1;
    }
    GamplayOnOrOff = false;
    if (MainAudioSource) MainAudioSource->stop();
    state::Gameplay.QustionTime = false;
    b.GameCoins = 0;
}

void Btns::OnEndGameSetActive() {
    GamplayOnOrOff = true;
    MyHighScore = state::Gameplay.HighScore;
    state::GoogleAds.ShowThisAd = 0;
    engine().requestReload(0);
    state::MainPlayer.GameStarted = false;
    state::MainPlayer.GameStartedStartLevelCoroutine = false;
}

void Btns::RestartGame() {
    state::MainPlayer.GameStarted = false;
    state::GoogleAds.ShowThisAd = 0;
    state::Btns.restartGame = true;
    engine().requestReload(0);
}

// ---- kind and difficulty ------------------------------------------------------------------

void Btns::select(engine::Button* chosen, std::initializer_list<engine::Button*> row) {
    for (engine::Button* b : row)
        if (b) b->color = b == chosen ? kSelected : kNotSelected;
}

void Btns::PlusAndMinusChoose() {
    click();
    select(PlusAndMinusBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(PlusAndMinusBtnPopUp, true);
    select(DifficultyPlusMinus50,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayChoose = 1;
    state::MainPlayer.GamplayPlusAndMinusMax = 2;
}

void Btns::DoubleAndDivideChoose() {
    click();
    select(DoubleAndDivideBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(DoubleAndDivideBtnPopUp, true);
    select(DoubleAndDivide100, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayChoose = 2;
    state::MainPlayer.GamplayDoubleAndDivideMax = 1;
}

void Btns::PresntegeChoose() {
    click();
    select(PresntegeBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(PresntegeBtnPopUp, true);
    select(EasyPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    state::MainPlayer.GamplayChoose = 3;
    state::MainPlayer.GamplayPresentageMax = 5;
    state::MainPlayer.GamplayPresentageMin = 1;
}

void Btns::MixChoose() {
    click();
    select(MixBtn, {PlusAndMinusBtn, DoubleAndDivideBtn, PresntegeBtn, MixBtn});
    setShown(MixPopUp, true);
    select(MixEasyBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    auto& mp = state::MainPlayer;
    mp.GamplayChoose = 4;
    mp.MixDifficulty = 1;
    mp.GamplayPlusAndMinusMax = 4;
    mp.GamplayPresentageMax = 1;
    mp.GamplayDoubleAndDivideMax = 2;
}

void Btns::DifficultyPlusAndMinus50() {
    click();
    select(DifficultyPlusMinus50,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 2;
}
void Btns::DifficultyPlusAndMinus200() {
    click();
    select(DifficultyPlusMinus200,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 4;
}
void Btns::DifficultyPlusAndMinus600() {
    click();
    select(DifficultyPlusMinus600,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 6;
}
void Btns::DifficultyPlusAndMinus1000() {
    click();
    select(DifficultyPlusMinus1000,
           {DifficultyPlusMinus50, DifficultyPlusMinus200, DifficultyPlusMinus600, DifficultyPlusMinus1000});
    state::MainPlayer.GamplayPlusAndMinusMax = 8;
}
void Btns::DifficultyDoubleAndDivide100() {
    click();
    select(DoubleAndDivide100, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayDoubleAndDivideMax = 1;
}
void Btns::DifficultyDoubleAndDivide400() {
    click();
    select(DoubleAndDivide400, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayDoubleAndDivideMax = 2;
}
void Btns::DifficultyDoubleAndDivide900() {
    click();
    select(DoubleAndDivide900, {DoubleAndDivide100, DoubleAndDivide400, DoubleAndDivide900});
    state::MainPlayer.GamplayDoubleAndDivideMax = 3;
}
void Btns::DiifcultyPresentageEasy() {
    click();
    select(EasyPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    state::MainPlayer.GamplayPresentageMax = 5;
    state::MainPlayer.GamplayPresentageMin = 1;
}
void Btns::DiifcultyPresentageHard() {
    click();
    select(HardPrsentegeBtn, {EasyPrsentegeBtn, HardPrsentegeBtn});
    state::MainPlayer.GamplayPresentageMax = 10;
    state::MainPlayer.GamplayPresentageMin = 6;
}

namespace {
void mix(int difficulty, int plusMinusMax, int percentageMax, int doubleDivideMax) {
    auto& mp = state::MainPlayer;
    mp.MixDifficulty = difficulty;
    mp.GamplayPlusAndMinusMax = plusMinusMax;
    mp.GamplayPresentageMax = percentageMax;
    mp.GamplayDoubleAndDivideMax = doubleDivideMax;
}
}  // namespace

void Btns::DifficultyMixEasy() {
    click();
    select(MixEasyBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    mix(1, 4, 1, 2);
}
void Btns::DifficultyMixMedium() {
    click();
    select(MixMediumBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    mix(2, 6, 2, 5);
}
void Btns::DifficultyMixHard() {
    click();
    select(MixHardBtn, {MixEasyBtn, MixMediumBtn, MixHardBtn});
    mix(3, 8, 3, 10);
}

void Btns::ExitPlusAndMinusBtnPopUpBtn() { click(); setShown(PlusAndMinusBtnPopUp, false); }
void Btns::ExitDoubleAndDivideBtnPopUpBtn() { click(); setShown(DoubleAndDivideBtnPopUp, false); }
void Btns::ExitPresntegeBtnPopUpBtn() { click(); setShown(PresntegeBtnPopUp, false); }
void Btns::ExitMixPopUpBtn() { click(); setShown(MixPopUp, false); }

// ---- shop ---------------------------------------------------------------------------------

void Btns::applySkillText() {
    int n = state::Btns.avatrChooseNum;
    if (!validAvatar(n) || !AvatarSkillText) return;
    float v = CharectersBuyMatrix[n][3];
    if (v == 0.0f) AvatarSkillText->text = "";
    else if (v == 0.0025f) AvatarSkillText->text = "Gives you +0.25 seconds for each question";
    else if (v == 0.005f) AvatarSkillText->text = "Gives you +0.5 seconds for each question";
    else if (v == 0.0075f) AvatarSkillText->text = "Gives you +0.75 seconds for each question";
    else if (v == 0.01f) AvatarSkillText->text = "Gives you +1 seconds for each question";
    else if (v == 0.0125f) AvatarSkillText->text = "Gives you +1.25 seconds for each question";
    else if (v == 0.015f) AvatarSkillText->text = "Gives you +1.50 seconds for each question";
}

void Btns::showShopControls() {
    int n = state::Btns.avatrChooseNum;
    if (!validAvatar(n)) return;
    float price = CharectersBuyMatrix[n][2], inUse = CharectersBuyMatrix[n][1];
    if (price == 0 && inUse == 1) {
        setShown(UsingBtn, true);
        setShown(UseBtn, false);
        setShown(BuyBtn, false);
    } else if (price == 0 && inUse == 0) {
        setShown(UseBtn, true);
        setShown(UsingBtn, false);
        setShown(BuyBtn, false);
    } else if (price != 0) {
        setShown(UsingBtn, false);
        setShown(UseBtn, false);
        setShown(BuyBtn, true);
        if (BuyCharecterValueText) BuyCharecterValueText->text = WriteMyMoneyCorectly(price) + " $";
    }
}

void Btns::SwitchAvatarLeft() {
    auto& b = state::Btns;
    click();
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], false);
    b.avatrChooseNum -= 1;
    if (b.avatrChooseNum == -1) b.avatrChooseNum = 17;
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], true);
    applySkillText();
    showShopControls();
}

void Btns::SwitchAvatarRight() {
    auto& b = state::Btns;
    click();
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], false);
    b.avatrChooseNum += 1;
    if (b.avatrChooseNum == 18) b.avatrChooseNum = 0;
    if (validAvatar(b.avatrChooseNum) && b.avatrChooseNum < static_cast<int>(Avatars.size()))
        setShown(Avatars[b.avatrChooseNum], true);
    applySkillText();
    showShopControls();
}

void Btns::BuyButton() {
    auto& b = state::Btns;
    int n = b.avatrChooseNum;
    if (!validAvatar(n)) return;
    float& price = CharectersBuyMatrix[n][2];
    if (price <= static_cast<float>(b.MyCoins)) {
        if (UiAudioSource) UiAudioSource->play(BuySound);
        state::addCount(b.MyCoins, -static_cast<std::int64_t>(price));
        price = 0;
        CharaectersBuyMatrixSaveSystemBought[n] = 0;
        setShown(UseBtn, true);
        setShown(BuyBtn, false);
    }
    if (price > static_cast<float>(b.MyCoins) && UiAudioSource) UiAudioSource->play(CantBuySound);
}

void Btns::PlayWithThisAvatar() {
    auto& b = state::Btns;
    int n = b.avatrChooseNum;
    click();
    setShown(UsingBtn, true);
    setShown(UseBtn, false);
    if (!validAvatar(n)) return;
    for (int i = 0; i < 18; ++i) {
        CharectersBuyMatrix[i][1] = 0;
        CharaectersBuyMatrixSaveSystemUsing[i] = 0;
    }
    CharectersBuyMatrix[n][1] = 1;
    CharaectersBuyMatrixSaveSystemUsing[n] = 1;
    b.PlayingAvatarNum = n;
    b.AvatarSkillValue = CharectersBuyMatrix[n][3];
}

// ---- statistics ---------------------------------------------------------------------------

void Btns::Stats() {
    auto& b = state::Btns;
    click();
    setShown(StatsPopUp, true);
    auto put = [](engine::Text* t, float v) {
        if (t) t->text = WriteMyMoneyCorectly(v);
    };
    put(StatsRunsTxt, static_cast<float>(b.MainStatsRuns));
    put(StatsHighScoreTxt, MyHighScore);
    put(StatsCorrectAnswersTxt, static_cast<float>(b.MainStatsCorrectAnswers));
    put(WorngAnswersTxt, static_cast<float>(b.MainWrongAnswers));
    put(StatsTotalCoinsEarnedTxt, static_cast<float>(b.TotalCoins));
}

// ---- saved progress -------------------------------------------------------------------------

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
    CharaectersBuyMatrixSaveSystemUsing = d.BuyMatrixUsing;
    CharaectersBuyMatrixSaveSystemBought = d.BuyMatrixBought;
    OnFirstGAmeStart = false;
    return true;
}

const engine::FieldTable<Btns>& Btns::fields() {
    using T = Btns;
    static const auto table = [] {
        engine::FieldTable<T> t;
        t.add("Avatars", &T::Avatars)
            .add("SettingsPopUp", &T::SettingsPopUp)
            .add("StatsPopUp", &T::StatsPopUp)
            .add("ShopPopUp", &T::ShopPopUp)
            .add("PlayPopUp", &T::PlayPopUp)
            .add("DifficultyPopUp", &T::DifficultyPopUp)
            .add("PlayerLights", &T::PlayerLights)
            .add("SoundOnImage", &T::SoundOnImage)
            .add("SoundOffImage", &T::SoundOffImage)
            .add("VibrationOnImage", &T::VibrationOnImage)
            .add("VibrationOffImage", &T::VibrationOffImage)
            .add("StatsBtn", &T::StatsBtn)
            .add("settingsBtn", &T::settingsBtn)
            .add("MainMenuBtns", &T::MainMenuBtns)
            .add("AvatarPanel", &T::AvatarPanel)
            .add("MovmentBtns", &T::MovmentBtns)
            .add("Heart", &T::Heart)
            .add("PauseBtn", &T::PauseBtn)
            .add("AvatarsLobby", &T::AvatarsLobby)
            .add("AvatarsHeadline", &T::AvatarsHeadline)
            .add("UseBtn", &T::UseBtn)
            .add("UsingBtn", &T::UsingBtn)
            .add("BuyBtn", &T::BuyBtn)
            .add("PlusAndMinusBtn", &T::PlusAndMinusBtn)
            .add("DoubleAndDivideBtn", &T::DoubleAndDivideBtn)
            .add("PresntegeBtn", &T::PresntegeBtn)
            .add("MixBtn", &T::MixBtn)
            .add("PlusAndMinusBtnPopUp", &T::PlusAndMinusBtnPopUp)
            .add("DoubleAndDivideBtnPopUp", &T::DoubleAndDivideBtnPopUp)
            .add("PresntegeBtnPopUp", &T::PresntegeBtnPopUp)
            .add("MixPopUp", &T::MixPopUp)
            .add("DifficultyPlusMinus50", &T::DifficultyPlusMinus50)
            .add("DifficultyPlusMinus200", &T::DifficultyPlusMinus200)
            .add("DifficultyPlusMinus600", &T::DifficultyPlusMinus600)
            .add("DifficultyPlusMinus1000", &T::DifficultyPlusMinus1000)
            .add("DoubleAndDivide100", &T::DoubleAndDivide100)
            .add("DoubleAndDivide400", &T::DoubleAndDivide400)
            .add("DoubleAndDivide900", &T::DoubleAndDivide900)
            .add("EasyPrsentegeBtn", &T::EasyPrsentegeBtn)
            .add("HardPrsentegeBtn", &T::HardPrsentegeBtn)
            .add("MixEasyBtn", &T::MixEasyBtn)
            .add("MixMediumBtn", &T::MixMediumBtn)
            .add("MixHardBtn", &T::MixHardBtn)
            .add("HighScoreTxt", &T::HighScoreTxt)
            .add("CoinsTxt", &T::CoinsTxt)
            .add("AvatarSkillText", &T::AvatarSkillText)
            .add("StatsRunsTxt", &T::StatsRunsTxt)
            .add("StatsTotalCoinsEarnedTxt", &T::StatsTotalCoinsEarnedTxt)
            .add("StatsCorrectAnswersTxt", &T::StatsCorrectAnswersTxt)
            .add("WorngAnswersTxt", &T::WorngAnswersTxt)
            .add("StatsHighScoreTxt", &T::StatsHighScoreTxt)
            .add("BuyCharecterValueText", &T::BuyCharecterValueText)
            .add("GamplayOnOrOff", &T::GamplayOnOrOff)
            .add("MyHighScore", &T::MyHighScore)
            .add("CharaectersBuyMatrixSaveSystemUsing", &T::CharaectersBuyMatrixSaveSystemUsing)
            .add("CharaectersBuyMatrixSaveSystemBought", &T::CharaectersBuyMatrixSaveSystemBought)
            .add("OnFirstGAmeStart", &T::OnFirstGAmeStart);
        return t;
    }();
    return table;
}

const engine::OpTable<Btns>& Btns::operations() {
    using T = Btns;
    static const auto table = [] {
        engine::OpTable<T> t;
        for (auto [name, op] : std::initializer_list<std::pair<const char*, void (T::*)()>>{
                 {"Settings", &T::Settings},
                 {"ExitSettings", &T::ExitSettings},
                 {"ExitStats", &T::ExitStats},
                 {"PlayBtn", &T::PlayBtn},
                 {"ExitPlayBtn", &T::ExitPlayBtn},
                 {"Shop", &T::Shop},
                 {"ExitShop", &T::ExitShop},
                 {"DifficultyBtn", &T::DifficultyBtn},
                 {"ExitDifficultyBtn", &T::ExitDifficultyBtn},
                 {"SoundOnOrOff", &T::SoundOnOrOff},
                 {"VibrationOnOrOff", &T::VibrationOnOrOff},
                 {"Privacy", &T::Privacy},
                 {"RateUs", &T::RateUs},
                 {"OnPlaySetUNactive", &T::OnPlaySetUNactive},
                 {"OnEndGameSetActive", &T::OnEndGameSetActive},
                 {"RestartGame", &T::RestartGame},
                 {"GiveUpGameSaveLife", &T::GiveUpGameSaveLife},
                 {"PlusAndMinusChoose", &T::PlusAndMinusChoose},
                 {"DoubleAndDivideChoose", &T::DoubleAndDivideChoose},
                 {"PresntegeChoose", &T::PresntegeChoose},
                 {"MixChoose", &T::MixChoose},
                 {"DifficultyPlusAndMinus50", &T::DifficultyPlusAndMinus50},
                 {"DifficultyPlusAndMinus200", &T::DifficultyPlusAndMinus200},
                 {"DifficultyPlusAndMinus600", &T::DifficultyPlusAndMinus600},
                 {"DifficultyPlusAndMinus1000", &T::DifficultyPlusAndMinus1000},
                 {"DifficultyDoubleAndDivide100", &T::DifficultyDoubleAndDivide100},
                 {"DifficultyDoubleAndDivide400", &T::DifficultyDoubleAndDivide400},
                 {"DifficultyDoubleAndDivide900", &T::DifficultyDoubleAndDivide900},
                 {"DiifcultyPresentageEasy", &T::DiifcultyPresentageEasy},
                 {"DiifcultyPresentageHard", &T::DiifcultyPresentageHard},
                 {"DifficultyMixEasy", &T::DifficultyMixEasy},
                 {"DifficultyMixMedium", &T::DifficultyMixMedium},
                 {"DifficultyMixHard", &T::DifficultyMixHard},
                 {"ExitPlusAndMinusBtnPopUpBtn", &T::ExitPlusAndMinusBtnPopUpBtn},
                 {"ExitDoubleAndDivideBtnPopUpBtn", &T::ExitDoubleAndDivideBtnPopUpBtn},
                 {"ExitPresntegeBtnPopUpBtn", &T::ExitPresntegeBtnPopUpBtn},
                 {"ExitMixPopUpBtn", &T::ExitMixPopUpBtn},
                 {"SwitchAvatarLeft", &T::SwitchAvatarLeft},
                 {"SwitchAvatarRight", &T::SwitchAvatarRight},
                 {"BuyButton", &T::BuyButton},
                 {"PlayWithThisAvatar", &T::PlayWithThisAvatar},
                 {"Stats", &T::Stats}})
            t.add(name, op);
        return t;
    }();
    return table;
}
