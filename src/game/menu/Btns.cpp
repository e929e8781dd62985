// The menu and its lifecycle: the pop-ups, the settings' switches (sound, vibration, the
// learning mode and its question clock), the music, the coin and high-score texts; a run
// starts from the menu and ends by building the street afresh.
#include "game/menu/Btns.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "game/menu/BtnsAvatarTable.h"
#include "game/state/Counts.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"

using btns_internal::kBuiltIn;
using btns_internal::validAvatar;

// Both saved vectors get 18 entries, one for each row of the avatar table, so that a row and its
// saved values share an index.
Btns::Btns() : CharaectersBuyMatrixSaveSystemUsing(18), CharaectersBuyMatrixSaveSystemBought(18) {
    for (int i = 0; i < 18; ++i) {
        // All four columns come from the built-in table. Columns 1 and 2 are the ones mirrored in
        // the saved vectors; 0 and 3 are not saved and keep these values.
        for (int c = 0; c < 4; ++c) CharectersBuyMatrix[i][c] = kBuiltIn[i][c];
        // The saved copies start as the built-in columns, so a save before the first
        // frame (a quit at once) cannot store an empty shop.
        CharaectersBuyMatrixSaveSystemUsing[i] = static_cast<std::int32_t>(kBuiltIn[i][1]);
        CharaectersBuyMatrixSaveSystemBought[i] = static_cast<std::int32_t>(kBuiltIn[i][2]);
    }
}

// Works on the decimal text from its last digit to its first, putting a comma in front after each
// group of three. For 45200 it places 0, 0 and 2, then a comma, then 5 and 4, which gives
// "45,200".
std::string Btns::WriteMyMoneyCorectly(float value) {
    // Truncation toward zero; values a 32-bit count cannot hold are held at its ends
    // rather than left to undefined behaviour.
    std::int32_t n;
    // NaN has to be caught first: it fails both range comparisons below and would otherwise reach
    // the cast, where converting it is undefined.
    if (std::isnan(value)) {
        n = 0;
    } else if (value >= 2147483648.0f) {
        // The bound is 2 to the power 31, which a float holds exactly. The largest 32-bit integer,
        // one less, has no exact float, so the test compares against the power and includes
        // equality.
        n = std::numeric_limits<std::int32_t>::max();
    } else if (value <= -2147483648.0f) {
        n = std::numeric_limits<std::int32_t>::min();
    } else {
        n = static_cast<std::int32_t>(value);
    }
    std::string digits = std::to_string(n);
    bool negative = !digits.empty() && digits[0] == '-';
    // The sign is removed from the text instead of negating the number, because the smallest
    // 32-bit value has no positive counterpart. It also keeps the minus out of the digit count, so
    // -500 does not become "-,500".
    if (negative) digits.erase(0, 1);
    std::string grouped;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // The count is of digits already placed. A comma goes in only when another digit follows a
        // full group, so 500 gets none and 1000 gets one.
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return negative ? "-" + grouped : grouped;
}

void Btns::click() {
    if (UiAudioSource) UiAudioSource->play(clickSound);
}

// Accepts null, so a scene reference that was not filled in is skipped and callers need no check
// of their own.
void Btns::setShown(engine::Object* o, bool shown) {
    if (o) o->setShown(shown);
}

// ---- lifecycle -----------------------------------------------------------------------------

void Btns::onCreate() {
    // Hiding the whole list first means that at most one avatar is visible afterwards, whatever
    // the scene had switched on.
    for (engine::Object* a : Avatars) setShown(a, false);
    // Resets the chosen index to the avatar in play, so a different choice left from before the
    // reload is dropped.
    state::Btns.avatrChooseNum = state::Btns.PlayingAvatarNum;
    int n = state::Btns.PlayingAvatarNum;
    // The index must pass the table's rule and also fit the list in this scene; if the list is
    // shorter, no avatar is shown.
    if (validAvatar(n) && n < static_cast<int>(Avatars.size())) setShown(Avatars[n], true);
    // RestartGame leaves this flag in shared state because the object that set it is destroyed by
    // the reload. Clearing it here makes the next ordinary reload stop at the menu.
    if (state::Btns.restartGame) {
        BeforeGameRestart();
        state::Btns.restartGame = false;
    }
}

// Puts a freshly built scene straight into a run, through the same start routine that the menu
// uses.
void Btns::BeforeGameRestart() {
    OnPlaySetUNactive();
    state::Gameplay.setCamera = true;
    state::MainPlayer.GameStarted = true;
}

void Btns::onFirstFrame() {
    // The "High score: " prefix lasts while the menu is up; during a run onFrame writes the bare
    // number over it.
    if (HighScoreTxt) HighScoreTxt->setText("High score: " + WriteMyMoneyCorectly(MyHighScore));
    // The avatar table and its saved copies: the built-in columns on a very first start,
    // the saved ones otherwise.
    for (int i = 0; i < 18; ++i) {
        if (OnFirstGAmeStart) {
            CharaectersBuyMatrixSaveSystemUsing[i] = static_cast<std::int32_t>(CharectersBuyMatrix[i][1]);
            CharaectersBuyMatrixSaveSystemBought[i] = static_cast<std::int32_t>(CharectersBuyMatrix[i][2]);
        } else {
            // The saved whole numbers go back into the float table. This happens after
            // construction has filled in the built-in values, which the saved ones now replace.
            CharectersBuyMatrix[i][1] = static_cast<float>(CharaectersBuyMatrixSaveSystemUsing[i]);
            CharectersBuyMatrix[i][2] = static_cast<float>(CharaectersBuyMatrixSaveSystemBought[i]);
        }
    }
    // Only the off state needs applying, since with the sound on the scene's own settings stand. A
    // reload brings new audio sources, so the shared choice must be put on them again.
    if (!state::Btns.SoundOn) {
        if (UiAudioSource) UiAudioSource->setEnabled(false);
        if (MainAudioSource) MainAudioSource->setEnabled(false);
        setShown(SoundOnImage, false);
        setShown(SoundOffImage, true);
    }
    applySkillText();
    // Both faces are set from the same value, one with it and one against it, so exactly one of
    // the pair is switched on. The two pairs below work alike.
    setShown(VibrationOnImage, state::Preferences.vibration);
    setShown(VibrationOffImage, !state::Preferences.vibration);
    setShown(LearningOnImage, state::Preferences.LearningMode);
    setShown(LearningOffImage, !state::Preferences.LearningMode);
    setShown(ClockOnImage, state::Preferences.QuestionClock);
    setShown(ClockOffImage, !state::Preferences.QuestionClock);
}

void Btns::onFrame() {
    auto& b = state::Btns;
    // Starting a clip whenever the source has gone quiet both repeats the music and changes it:
    // once the source is stopped, the next frame picks the clip for the current mode.
    if (MainAudioSource && !MainAudioSource->isPlaying())
        MainAudioSource->play(GamplayOnOrOff ? LobbyAudio : GamePlayAudio);
    // True means the menu and false means a run. OnPlaySetUNactive clears the flag and
    // OnEndGameSetActive sets it.
    if (GamplayOnOrOff) {
        if (CoinsTxt) CoinsTxt->setText(WriteMyMoneyCorectly(static_cast<float>(b.MyCoins)));
    } else {
        if (CoinsTxt) CoinsTxt->setText(WriteMyMoneyCorectly(b.GameCoins));
        // The kept best follows the run as it rises and is never lowered here, so a restart in
        // mid-run does not lose a new record.
        if (state::Gameplay.HighScore > MyHighScore) MyHighScore = state::Gameplay.HighScore;
        if (HighScoreTxt) HighScoreTxt->setText(WriteMyMoneyCorectly(MyHighScore));
    }
    // GrantReward raises this flag for kind 3. The money goes to MyCoins even during a run, not to
    // the run's GameCoins, and clearing the flag keeps one reward from being paid again in the
    // next frame.
    if (b.GiveMoneyFromAd) {
        state::addCount(b.MyCoins, 1000);
        if (CoinsTxt) CoinsTxt->setText(WriteMyMoneyCorectly(static_cast<float>(b.MyCoins)));
        b.GiveMoneyFromAd = false;
    }
    // Repeated each frame, so a different rate set elsewhere lasts no longer than until this runs
    // again.
    engine().setTargetFrameRate(60);
}

// ---- pop-ups and sound ------------------------------------------------------------------

void Btns::Settings() { click(); setShown(SettingsPopUp, true); }
void Btns::ExitSettings() { click(); setShown(SettingsPopUp, false); }
void Btns::ExitStats() { click(); setShown(StatsPopUp, false); }
// This opens the pop-up without starting anything; the run begins in OnPlaySetUNactive, which
// hides the pop-up along with the rest of the menu.
void Btns::PlayBtn() { click(); setShown(PlayPopUp, true); }
void Btns::ExitPlayBtn() { click(); setShown(PlayPopUp, false); }
void Btns::Shop() { click(); setShown(ShopPopUp, true); }
void Btns::ExitShop() { click(); setShown(ShopPopUp, false); }
void Btns::DifficultyBtn() { click(); setShown(DifficultyPopUp, true); }
void Btns::ExitDifficultyBtn() { click(); setShown(DifficultyPopUp, false); }

void Btns::SoundOnOrOff() {
    // The click comes before the switch, so the press that turns the sound off is played while the
    // source is still enabled.
    click();
    bool on = !state::Btns.SoundOn;
    if (UiAudioSource) UiAudioSource->setEnabled(on);
    if (MainAudioSource) MainAudioSource->setEnabled(on);
    setShown(SoundOnImage, on);
    setShown(SoundOffImage, !on);
    // The choice is kept in shared state, which the next scene's onFirstFrame reads. Unlike the
    // switches below, this one does not call savePreferences.
    state::Btns.SoundOn = on;
}

void Btns::VibrationOnOrOff() {
    click();
    bool on = !state::Preferences.vibration;
    // The new value must be in the preferences before savePreferences is called, or the old one
    // would be stored.
    state::Preferences.vibration = on;
    setShown(VibrationOnImage, on);
    setShown(VibrationOffImage, !on);
    state::savePreferences(engine());
}
// The learning mode and its question clock, switched by a grown-up; the next question
// follows them.
void Btns::LearningModeOnOrOff() {
    click();
    // The switch flips the stored preference and not what the images show, so the preference
    // decides even if an image is missing.
    bool on = !state::Preferences.LearningMode;
    state::Preferences.LearningMode = on;
    setShown(LearningOnImage, on);
    setShown(LearningOffImage, !on);
    state::savePreferences(engine());
}
void Btns::QuestionClockOnOrOff() {
    click();
    // The clock is switched without looking at the learning mode, so its setting survives turning
    // that mode off and on.
    bool on = !state::Preferences.QuestionClock;
    state::Preferences.QuestionClock = on;
    setShown(ClockOnImage, on);
    setShown(ClockOffImage, !on);
    state::savePreferences(engine());
}
// Raises a request and nothing more; unlike OnEndGameSetActive it neither reloads the scene nor
// clears GameStarted.
void Btns::GiveUpGameSaveLife() { state::MainPlayer.GiveUpActivate = true; }

// ---- run start and end --------------------------------------------------------------------

void Btns::OnPlaySetUNactive() {
    // Runs both as a named operation and from onCreate after a restart. Shared state outlives a
    // reload, so whatever must not carry over from the previous run has to be reset in this
    // routine.
    auto& b = state::Btns;
    // The avatar is picked again because the one in play may have changed in the menu since
    // onCreate showed it.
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
    // This text stands until the next onFrame, which replaces it with the run's GameCoins.
    if (CoinsTxt) CoinsTxt->setText(std::to_string(state::Gameplay.Gamecoins) + " $");
    state::Gameplay.avatarMovmantSpeed = 5.0f;
    state::Gameplay.Score = 0;
    state::SensoresRotation.YRotation = state::SensoresRotation.YRotationOnStart;
    state::RoadBlockInstansiete.CurrentYPos = 1;
    state::MainPlayer.TimerTime = 1;
    // The previous run's ending is wiped, so its reason and missed question cannot show up as
    // those of the new run.
    state::MainPlayer.RunEndReason = 0;
    state::MainPlayer.MissedQuestion.clear();
    state::MainPlayer.RunOver = false;
    // Runs are counted when they start, so one that is abandoned or restarted counts too.
    state::addCount(b.MainStatsRuns, 1);
    // The run starts from the kept best, which lets OnEndGameSetActive copy the value back without
    // losing the old record. With a best of 900, a run that does not beat it still hands back 900.
    state::Gameplay.HighScore = MyHighScore;
    // The value 3 is the life granted by an advertisement, and it carries into the run with the
    // heart shown. Anything else is set to 1, so leftovers from an earlier run are discarded.
    if (state::MainPlayer.SaveMyLifeChance == 3) {
        setShown(Heart, true);
    } else {
        state::MainPlayer.SaveMyLifeChance = 1;
    }
    GamplayOnOrOff = false;
    // Without the stop the lobby clip would play to its end, since onFrame changes the music only
    // when nothing is playing.
    if (MainAudioSource) MainAudioSource->stop();
    state::Gameplay.QustionTime = false;
    b.GameCoins = 0;
}

void Btns::OnEndGameSetActive() {
    GamplayOnOrOff = true;
    // Must be copied before this object goes with the reload, because MyHighScore is a member and
    // not shared state.
    MyHighScore = state::Gameplay.HighScore;
    // The flag would outlive the reload, and the new scene's GoogleAds would then show an
    // interstitial over the menu.
    state::GoogleAds.ShowThisAd = 0;
    engine().requestReload(0);
    state::MainPlayer.GameStarted = false;
    state::MainPlayer.GameStartedStartLevelCoroutine = false;
}

// Differs from ending a run in leaving restartGame set, so that the next onCreate starts a run at
// once instead of staying in the menu.
void Btns::RestartGame() {
    state::MainPlayer.GameStarted = false;
    state::GoogleAds.ShowThisAd = 0;
    state::Btns.restartGame = true;
    engine().requestReload(0);
}

const engine::FieldTable<Btns>& Btns::fields() {
    using T = Btns;
    // Built on the first call and shared by later ones. The two saved columns are listed but
    // CharectersBuyMatrix is not, as onFirstFrame refills it from them. The strings are separate
    // from the member names, so renaming a member must not change its string.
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
            .add("LearningOnImage", &T::LearningOnImage)
            .add("LearningOffImage", &T::LearningOffImage)
            .add("ClockOnImage", &T::ClockOnImage)
            .add("ClockOffImage", &T::ClockOffImage)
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
        // This list takes methods without arguments or a result. One with an argument does not fit
        // the pointer type and needs addWithArg, as in the advertising clients' tables.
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
                 {"LearningModeOnOrOff", &T::LearningModeOnOrOff},
                 {"QuestionClockOnOrOff", &T::QuestionClockOnOrOff},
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
