#include "scene/Landscape.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Ui.h"

namespace scene {

namespace {
struct Placed {
    const char* path;
    engine::Rect::Placement at;  // anchor x, y (0..1 of the parent), offset x, y, width, height
};

// Upright, the interface is a column; on its side the screen is 1150 reference pixels high
// and at least 1920 wide. The numbers and the small controls stay at the top corners, as
// upright; the answer cards go low at the two sides, clear of the first-run hints in the
// middle; the menu's controls form one row above the banner; the two tall pop-ups (the end
// of a run and the grown-up's keypad) set their parts side by side. What is not listed
// lies as it does upright, which fits the landscape design as it is. Every pop-up lies in
// the 1010 reference pixels above the banner's strip (their parts hang from their tops, so
// a pop-up a little lower than upright keeps them all).
const Placed kLandscape[] = {
    // The settings: the switches under the title on the left, the grown-ups' controls on
    // the right.
    {"UI/SettingsPopUp", {0.5f, 0.5f, 0, 70, 1600, 990}},
    {"UI/SettingsPopUp/Title", {0.5f, 1, -380, -100, 560, 120}},
    {"UI/SettingsPopUp/SoundBtn", {0.5f, 1, -595, -330, 390, 200}},
    {"UI/SettingsPopUp/VibrationBtn", {0.5f, 1, -165, -330, 390, 200}},
    {"UI/SettingsPopUp/LearningBtn", {0.5f, 1, -595, -600, 390, 200}},
    {"UI/SettingsPopUp/ClockBtn", {0.5f, 1, -165, -600, 390, 200}},
    {"UI/SettingsPopUp/GrownUps", {0.5f, 1, 400, -250, 600, 70}},
    {"UI/SettingsPopUp/PrivacyBtn", {0.5f, 1, 400, -400, 600, 160}},
    {"UI/SettingsPopUp/RateUsBtn", {0.5f, 1, 400, -600, 600, 160}},
    {"UI/SettingsPopUp/ReportBtn", {0.5f, 1, 400, -800, 600, 160}},
    // The statistics: the numbers on the left, the report's control on the right.
    {"UI/StatsPopUp", {0.5f, 0.5f, 0, 70, 1500, 990}},
    {"UI/StatsPopUp/Title", {0.5f, 1, -300, -100, 540, 120}},
    {"UI/StatsPopUp/ReportBtn", {0.5f, 0.5f, 420, 0, 640, 160}},
    {"UI/DifficultyPopUp", {0.5f, 0.5f, 0, 70, 900, 990}},
    {"UI/PlusAndMinusBtnPopUp", {0.5f, 0.5f, 0, 70, 820, 990}},
    {"UI/DoubleAndDivideBtnPopUp", {0.5f, 0.5f, 0, 70, 820, 990}},
    {"UI/PresntegeBtnPopUp", {0.5f, 0.5f, 0, 70, 820, 990}},
    {"UI/MixPopUp", {0.5f, 0.5f, 0, 70, 820, 990}},
    {"UI/PlayPopUp", {0.5f, 0.5f, 0, 70, 860, 760}},
    // The shop to the left of the avatar it shows (in the middle of the screen).
    {"UI/ShopPopUp", {0, 0.5f, 500, 70, 920, 600}},
    {"UI/ShopPopUp/UseBtn", {0.5f, 0, 0, 120, 420, 170}},
    {"UI/ShopPopUp/UsingBtn", {0.5f, 0, 0, 120, 420, 170}},
    {"UI/ShopPopUp/BuyBtn", {0.5f, 0, 0, 120, 420, 170}},
    {"UI/ShopPopUp/BuyBtn/Word", {0.5f, 1, 0, -45, 400, 70}},
    {"UI/ShopPopUp/BuyBtn/BuyCharecterValueText", {0.5f, 0, 0, 45, 400, 70}},
    {"UI/Run/PausePopUp", {0.5f, 0.5f, 0, 70, 820, 620}},
    {"UI/Run/LastChancePopUp", {0.5f, 0.5f, 0, 70, 880, 860}},
    // The run: the answer cards at the sides, the hints between the timer bar and the cards.
    {"UI/Run/QustionPopUp/LeftAnswerBtn", {0, 0, 290, 380, 500, 400}},
    {"UI/Run/QustionPopUp/RightAnswerBtn", {1, 0, -290, 380, 500, 400}},
    {"UI/Run/Hints/TapHint", {0.5f, 1, 0, -320, 1000, 84}},
    {"UI/Run/Hints/LaneHint", {0.5f, 1, 0, -420, 1000, 84}},
    {"UI/Run/Hints/JumpHint", {0.5f, 1, 0, -520, 1000, 84}},
    // The true sum after a wrong answer, beside the last chance instead of under it.
    {"UI/Run/WrongNote", {0, 0.5f, 280, 70, 480, 300}},
    {"UI/Run/WrongNote/Label", {0.5f, 1, 0, -40, 460, 60}},
    {"UI/Run/WrongNote/Card", {0.5f, 1, 0, -125, 440, 100}},
    {"UI/Run/WrongNote/Card/TrueSum", {0.5f, 0.5f, 0, 0, 420, 90}},
    {"UI/Run/WrongNote/Picked", {0.5f, 0, 0, 50, 440, 70}},
    {"UI/Run/WrongNote/Picked/CrossedOut", {0.5f, 0.5f, 0, 0, 400, 7}},
    // The end of a run: what happened on the left, what to do next on the right.
    {"UI/Run/LoseScreenPopUp", {0.5f, 0.5f, 0, 70, 1760, 990}},
    {"UI/Run/LoseScreenPopUp/EndGameTitle", {0.5f, 1, -420, -110, 800, 140}},
    {"UI/Run/LoseScreenPopUp/ScoreLabel", {0.5f, 1, -590, -270, 340, 90}},
    {"UI/Run/LoseScreenPopUp/EndGameScore", {0.5f, 1, -220, -270, 360, 90}},
    {"UI/Run/LoseScreenPopUp/HighScoreLabel", {0.5f, 1, -590, -370, 340, 90}},
    {"UI/Run/LoseScreenPopUp/HighScore", {0.5f, 1, -220, -370, 360, 90}},
    {"UI/Run/LoseScreenPopUp/CoinsLabel", {0.5f, 1, -590, -470, 340, 90}},
    {"UI/Run/LoseScreenPopUp/MyGameCoins", {0.5f, 1, -220, -470, 360, 90}},
    {"UI/Run/LoseScreenPopUp/EndReason", {0.5f, 1, -420, -590, 800, 90}},
    {"UI/Run/LoseScreenPopUp/Missed/Label", {0.5f, 1, -420, -690, 800, 70}},
    {"UI/Run/LoseScreenPopUp/Missed/Card", {0.5f, 1, -420, -800, 700, 110}},
    {"UI/Run/LoseScreenPopUp/ExtraLifeBtn", {0.5f, 1, 440, -210, 800, 170}},
    {"UI/Run/LoseScreenPopUp/RestartBtn", {0.5f, 1, 440, -480, 600, 190}},
    {"UI/Run/LoseScreenPopUp/MenuBtn", {0.5f, 1, 440, -740, 600, 190}},
    // The menu: the title at the top, the free coins under it, the three big controls in a
    // row above the notice's strip, the avatar's words above them.
    {"UI/Menu/MainMenuBtns/Title", {0.5f, 1, 0, -110, 1000, 130}},
    {"UI/Menu/MainMenuBtns/FreeCoinsBtn", {0.5f, 1, 0, -290, 600, 150}},
    {"UI/Menu/MainMenuBtns/PlayBtn", {0.5f, 0, 0, 360, 640, 200}},
    {"UI/Menu/MainMenuBtns/ShopBtn", {0.5f, 0, -570, 360, 440, 160}},
    {"UI/Menu/MainMenuBtns/DifficultyBtn", {0.5f, 0, 570, 360, 440, 160}},
    {"UI/Menu/AvatarPanel", {0.5f, 0, 0, 530, 640, 90}},
    // The grown-up's check: the question and the entry on the left, the keypad on the right.
    {"UI/ParentalGate", {0.5f, 0.5f, 0, 70, 1500, 990}},
    {"UI/ParentalGate/Title", {0.5f, 1, -360, -110, 620, 110}},
    {"UI/ParentalGate/Question", {0.5f, 1, -360, -250, 700, 100}},
    {"UI/ParentalGate/EntryBox", {0.5f, 1, -360, -380, 500, 100}},
    {"UI/ParentalGate/Message", {0.5f, 1, -360, -520, 700, 70}},
    {"UI/ParentalGate/CancelBtn", {0.5f, 1, -360, -700, 400, 150}},
    // The report for grown-ups: its controls in one row under the top, the period's name under
    // them, then two columns (the totals and the first rows of counts on the left, the other
    // rows on the right; the two charts on the left, the sums missed on the right) and where
    // the CSV went across the bottom. Its texts and controls are as large as upright.
    {"UI/ReportPopUp", {0.5f, 0.5f, 0, 70, 1880, 990}},
    {"UI/ReportPopUp/Title", {0.5f, 1, -735, -85, 290, 110}},
    {"UI/ReportPopUp/CsvBtn", {0.5f, 1, -430, -85, 290, 150}},
    {"UI/ReportPopUp/TodayBtn", {0.5f, 1, -148, -85, 226, 140}},
    {"UI/ReportPopUp/WeekBtn", {0.5f, 1, 102, -85, 226, 140}},
    {"UI/ReportPopUp/AllTimeBtn", {0.5f, 1, 352, -85, 226, 140}},
    {"UI/ReportPopUp/DaysBtn", {0.5f, 1, 602, -85, 226, 140}},
    {"UI/ReportPopUp/PeriodTxt", {0.5f, 1, 0, -196, 1700, 56}},
    // The totals take four lines in the narrower column when a record's counts run to thirteen
    // digits; they, the statistics' line and the two rows under them lie 16 apart.
    {"UI/ReportPopUp/TotalsTxt", {0.5f, 1, -470, -327, 880, 184}},
    {"UI/ReportPopUp/StatsTxt", {0.5f, 1, -470, -500, 880, 130}},
    {"UI/ReportPopUp/RightChartTxt", {0.5f, 1, -530, -272, 780, 92}},
    {"UI/ReportPopUp/ThinkChartTxt", {0.5f, 1, -530, -505, 780, 92}},
    {"UI/ReportPopUp/MissedTitleTxt", {0.5f, 1, 420, -255, 1000, 48}},
    {"UI/ReportPopUp/CsvTxt", {0.5f, 0, 0, 70, 1700, 92}},
};
// The report's rows of counts: two on the left under the totals (16 apart, to leave the totals
// their fourth line), four on the right, 24 apart.
const float kReportRowX[6] = {-470, -470, 470, 470, 470, 470};
const float kReportRowY[6] = {-646, -792, -304, -458, -612, -766};

// The keypad: 1 2 3 / 4 5 6 / 7 8 9 / Clear 0 OK, as upright, on the right half.
const char* const kKeys[12] = {"Key1", "Key2", "Key3", "Key4", "Key5", "Key6",
                               "Key7", "Key8", "Key9", "ClearBtn", "Key0", "OkBtn"};
}  // namespace

void layOutLandscape(engine::Engine& e) {
    // Paths are looked up as they stand or written into a buffer on the stack: a scene built
    // again lays out its landscape without taking memory.
    auto place = [&](std::string_view path, engine::Rect::Placement at) {
        if (engine::Object* o = e.find(path))
            if (auto* r = o->get<engine::Rect>()) r->setLandscape(at);
    };
    for (const Placed& p : kLandscape) place(p.path, p.at);
    static const char* const kStats[5] = {"StatsRunsTxt", "StatsHighScoreTxt", "StatsCorrectAnswersTxt",
                                          "WorngAnswersTxt", "StatsTotalCoinsEarnedTxt"};
    for (int r = 0; r < 5; ++r) {
        float y = -280.0f - 150.0f * r;
        char path[64];
        std::snprintf(path, sizeof path, "UI/StatsPopUp/Label%d", r);
        place(path, {0.5f, 1, -500, y, 480, 100});
        std::snprintf(path, sizeof path, "UI/StatsPopUp/%s", kStats[r]);
        place(path, {0.5f, 1, -80, y, 300, 100});
    }
    for (int i = 0; i < 6; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "UI/ReportPopUp/Row%d", i);
        place(path, {0.5f, 1, kReportRowX[i], kReportRowY[i], 880, 130});
    }
    // The charts' bars, 56 apart under their titles in the left column (their heights are
    // the report's to set, from their bottom edges); the sums missed, 46 apart in the wider
    // column on the right.
    for (int i = 0; i < 14; ++i) {
        char path[64];
        const float x = -530 - 364 + 56.0f * i;
        std::snprintf(path, sizeof path, "UI/ReportPopUp/RightBar%d", i);
        place(path, {0.5f, 1, x, -435, 42, 10});
        std::snprintf(path, sizeof path, "UI/ReportPopUp/ThinkBar%d", i);
        place(path, {0.5f, 1, x, -675, 42, 10});
    }
    for (int i = 0; i < 10; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "UI/ReportPopUp/Missed%d", i);
        place(path, {0.5f, 1, 420, -311 - 46.0f * i, 1000, 44});
    }
    for (int k = 0; k < 12; ++k) {
        char path[64];
        std::snprintf(path, sizeof path, "UI/ParentalGate/%s", kKeys[k]);
        place(path, {0.5f, 1, 390 + 224.0f * (k % 3 - 1), -150 - 164.0f * (k / 3), 200, 140});
    }
}

}  // namespace scene
