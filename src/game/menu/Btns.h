// The menu controller: one per scene, on the menu object; created by the scene builder and
// destroyed at every reload. It opens and closes the menu's pop-ups, switches the sound,
// opens the two links, plays the music, keeps the coin and high-score texts, pays out the
// money reward, starts a run and ends one by reloading the scene. It also carries the
// choice of question kind and difficulty, the avatar shop, the statistics, the number
// format and the saved-progress record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/SaveSystem.h"
#include "engine/Ui.h"

class Btns : public engine::Component, public engine::Saveable {
public:
    // The saved-progress record, one JSON object in this field order.
    struct SaveData {
        std::int32_t CurrentAvatarSave = 0;
        std::int32_t MyMoney = 0;
        std::int32_t MyTotalMoney = 0;
        std::int32_t StatsRuns = 0;
        std::int32_t StatsTotalCoinsEarned = 0;
        std::int32_t StatsCorrectAnswers = 0;
        std::int32_t WrongAnswers = 0;
        float MyScore = 0;
        std::int32_t PlusMinusMax = 0;
        std::int32_t DoubleDivideMax = 0;
        std::int32_t PresentageMax = 0;
        std::int32_t PresentageMin = 0;
        std::int32_t GamplayLevelChoice = 0;
        std::vector<std::int32_t> BuyMatrixUsing;
        std::vector<std::int32_t> BuyMatrixBought;
    };

    static constexpr engine::Color kSelected{0.9811321f, 0.7123659f, 0.0f, 1.0f};  // amber
    static constexpr engine::Color kNotSelected{1, 1, 1, 1};

    Btns();

    // Scene references, in declared order.
    engine::PoolList<engine::Object*> Avatars;
    engine::Object* SettingsPopUp = nullptr;
    engine::Object* StatsPopUp = nullptr;
    engine::Object* ShopPopUp = nullptr;
    engine::Object* PlayPopUp = nullptr;
    engine::Object* DifficultyPopUp = nullptr;
    engine::Object* PlayerLights = nullptr;
    engine::Object* SoundOnImage = nullptr;
    engine::Object* SoundOffImage = nullptr;
    engine::Object* StatsBtn = nullptr;
    engine::Object* settingsBtn = nullptr;
    engine::Object* MainMenuBtns = nullptr;
    engine::Object* AvatarPanel = nullptr;
    engine::Object* MovmentBtns = nullptr;
    engine::Object* Heart = nullptr;
    engine::Object* PauseBtn = nullptr;
    engine::Object* AvatarsLobby = nullptr;
    engine::Object* AvatarsHeadline = nullptr;
    engine::Object* UseBtn = nullptr;
    engine::Object* UsingBtn = nullptr;
    engine::Object* BuyBtn = nullptr;
    engine::Button* PlusAndMinusBtn = nullptr;
    engine::Button* DoubleAndDivideBtn = nullptr;
    engine::Button* PresntegeBtn = nullptr;
    engine::Button* MixBtn = nullptr;
    engine::Object* PlusAndMinusBtnPopUp = nullptr;
    engine::Object* DoubleAndDivideBtnPopUp = nullptr;
    engine::Object* PresntegeBtnPopUp = nullptr;
    engine::Object* MixPopUp = nullptr;
    engine::Button* DifficultyPlusMinus50 = nullptr;
    engine::Button* DifficultyPlusMinus200 = nullptr;
    engine::Button* DifficultyPlusMinus600 = nullptr;
    engine::Button* DifficultyPlusMinus1000 = nullptr;
    engine::Button* DoubleAndDivide100 = nullptr;
    engine::Button* DoubleAndDivide400 = nullptr;
    engine::Button* DoubleAndDivide900 = nullptr;
    engine::Button* EasyPrsentegeBtn = nullptr;
    engine::Button* HardPrsentegeBtn = nullptr;
    engine::Button* MixEasyBtn = nullptr;
    engine::Button* MixMediumBtn = nullptr;
    engine::Button* MixHardBtn = nullptr;
    engine::Text* HighScoreTxt = nullptr;
    engine::Text* CoinsTxt = nullptr;
    engine::Text* AvatarSkillText = nullptr;
    engine::AudioSource* UiAudioSource = nullptr;
    engine::AudioSource* MainAudioSource = nullptr;
    const engine::AudioClip* LobbyAudio = nullptr;
    const engine::AudioClip* GamePlayAudio = nullptr;
    const engine::AudioClip* clickSound = nullptr;
    const engine::AudioClip* BuySound = nullptr;
    const engine::AudioClip* CantBuySound = nullptr;
    engine::Text* StatsRunsTxt = nullptr;
    engine::Text* StatsTotalCoinsEarnedTxt = nullptr;
    engine::Text* StatsCorrectAnswersTxt = nullptr;
    engine::Text* WorngAnswersTxt = nullptr;
    engine::Text* StatsHighScoreTxt = nullptr;
    engine::Text* BuyCharecterValueText = nullptr;
    // Faces of the vibration switch (a preference of the player, kept beside the saved
    // progress, not in it).
    engine::Object* VibrationOnImage = nullptr;
    engine::Object* VibrationOffImage = nullptr;
    // The learning mode's switches (reached through the grown-up's check).
    engine::Object* LearningOnImage = nullptr;
    engine::Object* LearningOffImage = nullptr;
    engine::Object* ClockOnImage = nullptr;
    engine::Object* ClockOffImage = nullptr;
    // The two outgoing links, from the game's settings.
    std::string PrivacyLink;
    std::string RateUsLink;

    // Per-object state.
    bool GamplayOnOrOff = true;
    float MyHighScore = 0.0f;
    std::array<std::array<float, 4>, 18> CharectersBuyMatrix{};
    std::vector<std::int32_t> CharaectersBuyMatrixSaveSystemUsing;
    std::vector<std::int32_t> CharaectersBuyMatrixSaveSystemBought;
    bool OnFirstGAmeStart = true;

    // Menu (pop-ups, sound, links, run lifecycle).
    void Settings();
    void ExitSettings();
    void ExitStats();
    void PlayBtn();
    void ExitPlayBtn();
    void Shop();
    void ExitShop();
    void DifficultyBtn();
    void ExitDifficultyBtn();
    void SoundOnOrOff();
    void VibrationOnOrOff();
    void LearningModeOnOrOff();
    void QuestionClockOnOrOff();
    void Privacy();
    void RateUs();
    void OnPlaySetUNactive();
    void OnEndGameSetActive();
    void RestartGame();
    void GiveUpGameSaveLife();

    // Kind and difficulty.
    void PlusAndMinusChoose();
    void DoubleAndDivideChoose();
    void PresntegeChoose();
    void MixChoose();
    void DifficultyPlusAndMinus50();
    void DifficultyPlusAndMinus200();
    void DifficultyPlusAndMinus600();
    void DifficultyPlusAndMinus1000();
    void DifficultyDoubleAndDivide100();
    void DifficultyDoubleAndDivide400();
    void DifficultyDoubleAndDivide900();
    void DiifcultyPresentageEasy();
    void DiifcultyPresentageHard();
    void DifficultyMixEasy();
    void DifficultyMixMedium();
    void DifficultyMixHard();
    void ExitPlusAndMinusBtnPopUpBtn();
    void ExitDoubleAndDivideBtnPopUpBtn();
    void ExitPresntegeBtnPopUpBtn();
    void ExitMixPopUpBtn();

    // Shop.
    void SwitchAvatarLeft();
    void SwitchAvatarRight();
    void BuyButton();
    void PlayWithThisAvatar();

    // Statistics.
    void Stats();

    // Saved progress.
    std::string saveKey() const override { return "Btns"; }
    std::string OnSave() override;
    void SaveInto(std::string& out) override;
    bool OnLoad(const std::string& record) override;
    bool OnSaveCondition() override { return true; }
    // Reads a record; false (with the reason) when the game could not have written it.
    static bool ParseRecord(const std::string& text, SaveData& out, std::string& problem);
    // The rule for what a record may hold; false with the reason for one the game never writes.
    static bool ValidRecord(const SaveData& d, std::string& problem);
    // Another copy of the game saved `theirs` while this one could not save: this session's
    // gains are laid onto it (MergeRecords says how), applied here and returned.
    std::optional<std::string> OnMerge(const std::optional<std::string>& base, const std::string& theirs) override;
    static SaveData MergeRecords(const SaveData& base, const SaveData& mine, const SaveData& theirs);
    // The record of a very first start, and a record as text.
    static SaveData FirstStartRecord();
    static std::string RecordText(const SaveData& d);
    // The record as text, written into a document and a string kept from save to save (valid
    // until the next record is written); the game remembers what it holds.
    static const std::string& WriteRecord(const SaveData& d);
    // What a record holds: from memory when it is the text last written or read (the record
    // handed back at every restart is the one the save point before it wrote), else parsed.
    // Null (with the reason) for a record the game could not have written; the data is valid
    // until the next record is read or written.
    static const SaveData* ReadRecord(const std::string& text, std::string& problem);

    // Cuts the value to a whole number and groups its digits in threes with ",":
    // 1234567 gives "1,234,567", -2500 gives "-2,500", 12.9 gives "12".
    static std::string WriteMyMoneyCorectly(float value);

    static const engine::FieldTable<Btns>& fields();
    static const engine::OpTable<Btns>& operations();

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void BeforeGameRestart();
    void click();
    void setShown(engine::Object* o, bool shown);
    void select(engine::Button* chosen, std::initializer_list<engine::Button*> row);
    void applySkillText();
    void showShopControls();
};
