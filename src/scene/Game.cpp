/*
 * Builds the game's interface and controllers in one pass and wires them together, returning
 * pointers to the parts a caller needs. Widgets are made first, then handed to the runners, the
 * menu controller Btns, the run controller Gameplay and the ads; buttons are then bound to methods
 * on these, and the rules that follow the game each frame come last. Creation order matters twice:
 * later pop-ups lie over earlier ones, and components made earlier take their frame step first.
 * Several buttons carry more than one handler and rely on these running in the order they were
 * bound.
 */
#include "scene/Game.h"

#include <cstdio>

#include "game/ads/AdsBanner.h"
#include "game/ads/AdsBootstrap.h"
#include "game/ads/AdsInterstitial.h"
#include "game/ads/AdsRewarded.h"
#include "game/ads/GoogleAds.h"
#include "game/menu/Btns.h"
#include "game/menu/ReportScreen.h"
#include "game/questions/MainPlayer.h"
#include "game/questions/PracticeRecord.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "game/state/State.h"
#include "scene/Interface.h"
#include "scene/AnswerFeedback.h"
#include "scene/Landscape.h"
#include "scene/SaveNotice.h"
#include "scene/Settings.h"
#include "scene/StartCalls.h"

namespace scene {


// The result holds plain pointers to objects the engine created, so it is of use only as long as
// that engine. The handlers bound below run long after this function has returned, which is why
// they capture pointers by value and never the local references.
GameObjects buildGame(engine::Engine& e, const GameOptions& o) {
    GameObjects g;
    engine::Object& mainCamera = e.create("MainCamera");
    mainCamera.add<engine::Camera>();
    mainCamera.setPosition(o.menuCameraAt);
    mainCamera.setEulerAngles(o.menuCameraAngles);
    g.mainCamera = &mainCamera;
    // An empty parent here; Gameplay receives the same object as QustionCollidersSet further down.
    g.questionMarkers = &e.create("QustionCollidersSet");

    engine::Object& lobby = e.create("AvatarsLobby");
    engine::Object& lights = e.create("PlayerLights", &lobby);
    engine::Object& headline = e.create("AvatarsHeadline", &lobby);

    g.sounds = buildRunSounds(e);
    const RunSounds& s = g.sounds;
    engine::Object& canvas = e.create("UI");
    // The numbers at the top come first, so that every pop-up dims them.
    using namespace colors;
    engine::Object& hud = uiObject(e, &canvas, "Hud");
    // A place reads as two anchor fractions of the parent, the offset of the centre from that
    // anchor, then width and height. Here the anchor is the top left corner, and 195 less half of
    // 350 leaves a margin of 20 at the left edge.
    engine::Text& highScore = label(e, &hud, "HighScoreTxt", {0, 1, 195, -85, 350, 90}, "High score: 0", 52);
    engine::Text& coins = label(e, &hud, "CoinsTxt", {1, 1, -195, -85, 350, 90}, "0", 60, kTitle);
    label(e, &hud, "CoinsWord", {1, 1, -195, -160, 350, 50}, "coins", 38);
    // Where the banner of the second network shows.
    panel(e, &hud, "BannerPlace", {0.5f, 0, 0, 70, 1080, 140}, {0, 0, 0, 0});

    // Comes before the menu and its pop-ups, so those lie over the run's interface. The runners,
    // both controllers, the ads and the rules are all given widgets from this one set.
    g.run = buildRunUi(e, &canvas);
    const RunUi& ui = g.run;

    // --- the menu's screen ------------------------------------------------------------
    // Laid out on the 1080 x 1920 canvas, taller screens spreading the top and bottom rows
    // apart: every control at least 140 x 140 with 24 or more between neighbours, no text
    // over another or over the banner's strip at the bottom. Every pop-up is modal.
    engine::Object& menu = uiObject(e, &canvas, "Menu");
    g.menu.root = &menu;
    engine::Object& mainButtons = uiObject(e, &menu, "MainMenuBtns");
    label(e, &mainButtons, "Title", {0.5f, 1, 0, -480, 1000, 130}, "Number Street", 130, kTitle);
    g.menu.mainMenuBtns = &mainButtons;
    // Worked from the bottom edge: Play covers 480 to 680 and the row below it 260 to 420, so 60
    // lies between them. The two lower buttons end at 30 on either side of the centre, again 60
    // apart.
    engine::Button& playButton = button(e, &mainButtons, "PlayBtn", {0.5f, 0, 0, 580, 640, 200}, "Play");
    engine::Button& shopButton = button(e, &mainButtons, "ShopBtn", {0.5f, 0, -250, 340, 440, 160}, "Avatars");
    engine::Button& difficultyButton = button(e, &mainButtons, "DifficultyBtn", {0.5f, 0, 250, 340, 440, 160}, "Questions");
    engine::Button& freeCoinsButton = button(e, &mainButtons, "FreeCoinsBtn", {0.5f, 1, 0, -650, 600, 150}, "Free coins: watch an ad");
    // Stats and Settings hang on the menu itself, not on MainMenuBtns, so hiding that group leaves
    // them up. Btns therefore gets each of them separately.
    engine::Button& statsButton = button(e, &menu, "StatsBtn", {0, 1, 150, -330, 240, 150}, "Stats");
    engine::Button& settingsButton = button(e, &menu, "settingsBtn", {1, 1, -170, -330, 300, 150}, "Settings");
    // The panel itself is clear; what can be seen is the hint inside it, which ScreenRules is
    // given as menuRunnerHint.
    engine::Object& avatarPanel = panel(e, &menu, "AvatarPanel", {0.5f, 0.5f, 0, -170, 640, 90}, {0, 0, 0, 0});
    engine::Object& menuRunnerHint =
        panel(e, &avatarPanel, "Hint", {0.5f, 0.5f, 0, 0, 640, 90}, {0, 0, 0, 0.35f});
    label(e, &menuRunnerHint, "Text", {0.5f, 0.5f, 0, 0, 620, 80}, "your runner", 48);
    // Said on the menu while the progress cannot be saved: a strip above the banner, clear
    // of every control.
    engine::Object& saveNotice = uiObject(e, &menu, "SaveNotice");
    // Two lines of the smallest text: a long folder wraps, and loses its middle rather than
    // shrink the notice below what a child can read.
    engine::Object& noticePanel =
        panel(e, &saveNotice, "Panel", {0.5f, 0, 0, 196, 1040, 104}, {0.5f, 0.1f, 0.1f, 0.9f}, false);
    // The strip covers 144 to 248 from the bottom: the banner's place ends at 140 and the lowest
    // buttons begin at 260, so it can hardly grow without touching one of them.
    SaveNotice& notice = saveNotice.add<SaveNotice>();
    notice.panel = &noticePanel;
    notice.text = &label(e, &noticePanel, "Text", {0.5f, 0.5f, 0, 0, 1010, 96}, "", 38);
    notice.text->setLines(2);

    engine::Object& settingsPopUp = popUp(e, &canvas, "SettingsPopUp", {0.5f, 0.5f, 0, 0, 900, 1520}, kPanel);
    label(e, &settingsPopUp, "Title", {0.5f, 1, 0, -100, 560, 120}, "Settings", 96, kTitle);
    // Two switches side by side; each says on or off in a word as well as in its colour.
    auto toggle = [&](const char* name, const char* faces, float x, const char* text, engine::Object*& on,
                      engine::Object*& off, float y = -330) -> engine::Button& {
        // The button's own text stays empty because the label and the two faces are children of
        // it. Both faces take the same rectangle, so just one of them may show at a time; they go
        // back to the caller through the two reference parameters, for Btns to switch between.
        engine::Button& b = button(e, &settingsPopUp, name, {0.5f, 1, x, y, 390, 200}, "");
        label(e, &b.object(), "Label", {0.5f, 1, 0, -55, 360, 80}, text, 54, kInk);
        char faceName[48];
        std::snprintf(faceName, sizeof faceName, "%sOnImage", faces);
        on = &panel(e, &b.object(), faceName, {0.5f, 0, 0, 50, 200, 70}, {0.3f, 0.8f, 0.4f, 1});
        label(e, on, "Word", {0.5f, 0.5f, 0, 0, 190, 66}, "ON", 48, kInk);
        // Light enough a red that the dark word on it reads at 4.5 to 1.
        std::snprintf(faceName, sizeof faceName, "%sOffImage", faces);
        off = &panel(e, &b.object(), faceName, {0.5f, 0, 0, 50, 200, 70}, {0.95f, 0.45f, 0.42f, 1},
                     false);
        label(e, off, "Word", {0.5f, 0.5f, 0, 0, 190, 66}, "OFF", 48, kInk);
        return b;
    };
    // These start null and are filled by the toggle calls that follow, so they may be dereferenced
    // only after those calls.
    engine::Object *soundOnPtr = nullptr, *soundOffPtr = nullptr, *vibrationOn = nullptr, *vibrationOff = nullptr;
    engine::Button& soundButton = toggle("SoundBtn", "Sound", -215, "Sound", soundOnPtr, soundOffPtr);
    engine::Button& vibrationButton = toggle("VibrationBtn", "Vibration", 215, "Vibration", vibrationOn, vibrationOff);
    engine::Object& soundOn = *soundOnPtr;
    engine::Object& soundOff = *soundOffPtr;
    // The controls below this label are the ones bound through the grown-up's check; sound and
    // vibration above it act at once.
    label(e, &settingsPopUp, "GrownUps", {0.5f, 1, 0, -510, 800, 70}, "For grown-ups:", 48);
    engine::Button& privacyButton = button(e, &settingsPopUp, "PrivacyBtn", {0.5f, 1, 0, -650, 600, 160}, "Privacy");
    engine::Button& rateButton = button(e, &settingsPopUp, "RateUsBtn", {0.5f, 1, 0, -850, 600, 160}, "Rate us");
    engine::Button& settingsReport = button(e, &settingsPopUp, "ReportBtn", {0.5f, 1, 0, -1050, 600, 160}, "Practice report");
    engine::Button& settingsClose = button(e, &settingsPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");
    // The learning mode and its question clock, each behind the grown-up's check.
    engine::Object *learningOn = nullptr, *learningOff = nullptr, *clockOn = nullptr, *clockOff = nullptr;
    // At -1270 the pair covers -1170 to -1370, which leaves 40 below the report button and 150
    // above the pop-up's lower edge.
    engine::Button& learningButton =
        toggle("LearningBtn", "Learning", -215, "Learning", learningOn, learningOff, -1270);
    engine::Button& clockButton = toggle("ClockBtn", "Clock", 215, "Clock", clockOn, clockOff, -1270);

    engine::Object& statsPopUp = popUp(e, &canvas, "StatsPopUp", {0.5f, 0.5f, 0, 0, 880, 1300}, kPanel);
    label(e, &statsPopUp, "Title", {0.5f, 1, 0, -100, 540, 120}, "Statistics", 96, kTitle);
    // The captions, the object names and the texts are three arrays in step: entry r of each
    // belongs to row r. The named references after the loop pick rows by number, so a row moved
    // here must be moved in all three places, or a count would show beside the wrong caption.
    const char* statNames[] = {"Runs", "High score", "Right answers", "Wrong answers", "Coins earned"};
    engine::Text* statTexts[5];
    const char* statFields[] = {"StatsRunsTxt", "StatsHighScoreTxt", "StatsCorrectAnswersTxt", "WorngAnswersTxt",
                                "StatsTotalCoinsEarnedTxt"};
    for (int r = 0; r < 5; ++r) {
        // Rows step down by 150 from -280, so the fifth stands at -880. Captions end at 70 right
        // of the centre and values begin at 110, which keeps a long caption off its number.
        float y = -280.0f - 150.0f * r;
        label(e, &statsPopUp, std::string("Label") + std::to_string(r), {0.5f, 1, -170, y, 480, 100}, statNames[r], 56);
        statTexts[r] = &label(e, &statsPopUp, statFields[r], {0.5f, 1, 260, y, 300, 100}, "0", 64, kTitle);
    }
    engine::Text& statsRuns = *statTexts[0];
    engine::Text& statsHigh = *statTexts[1];
    engine::Text& statsRight = *statTexts[2];
    engine::Text& statsWrong = *statTexts[3];
    engine::Text& statsCoins = *statTexts[4];
    engine::Button& statsClose = button(e, &statsPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");
    engine::Button& statsReport = button(e, &statsPopUp, "ReportBtn", {0.5f, 0, 0, 120, 640, 160}, "Report for grown-ups");

    // The report for grown-ups, reached from both behind the grown-up's check. Every line is
    // drawn whole at the smallest text (38): a line of counts wraps, onto as many lines as
    // its rectangle has room for, and the report shows on two pages, the counts of a period
    // and the days and the sums missed. It lies above the banner's strip, upright and on its
    // side (where it has a design of its own, src/scene/Landscape.cpp).
    engine::Object& reportPopUp = popUp(e, &canvas, "ReportPopUp", {0.5f, 0.5f, 0, 110, 1040, 1660}, kPanel);
    // The pop-up is centred 110 above the middle of the canvas: on a height of 1920 it runs from
    // 240 to 1900, which clears the 140 of the banner's place.
    reportPopUp.setShown(false);
    label(e, &reportPopUp, "Title", {0.5f, 1, 0, -90, 340, 110}, "Report", 72, kTitle);
    engine::Button& reportCsv = button(e, &reportPopUp, "CsvBtn", {0, 1, 180, -90, 290, 150}, "Save CSV");
    engine::Button& reportClose = button(e, &reportPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");
    // The four centres are 250 apart and each button is 226 wide, which leaves exactly the 24
    // asked for between neighbours. A fifth button would not fit the width of 1040 without
    // narrowing these.
    engine::Button& reportToday = button(e, &reportPopUp, "TodayBtn", {0.5f, 1, -375, -262, 226, 140}, "Today");
    engine::Button& reportWeek = button(e, &reportPopUp, "WeekBtn", {0.5f, 1, -125, -262, 226, 140}, "7 days");
    engine::Button& reportAll = button(e, &reportPopUp, "AllTimeBtn", {0.5f, 1, 125, -262, 226, 140}, "All time");
    engine::Button& reportDays = button(e, &reportPopUp, "DaysBtn", {0.5f, 1, 375, -262, 226, 140}, "Days");
    engine::Object& reportObject = e.create("ReportScreen");
    ReportScreen& report = reportObject.add<ReportScreen>();
    report.ReportPopUp = &reportPopUp;
    // The two pop-ups that have a button leading to the report.
    report.CloseOnOpen = {&statsPopUp, &settingsPopUp};
    report.ShortenPlaces = &SaveNotice::noticeText;
    // Hands back the text it was given, so a label can be made, given its number of lines and have
    // its address taken in one expression.
    auto lines = [](engine::Text& t, int n) -> engine::Text& {
        t.setLines(n);
        return t;
    };
    // The blocks below are stacked with about 6 between them: this line ends at -396, the totals
    // cover -402 to -540 and the statistics -546 to -684. The first row starts at -691, so making
    // one block taller means moving those under it.
    report.PeriodTxt = &label(e, &reportPopUp, "PeriodTxt", {0.5f, 1, 0, -368, 1000, 56}, "All time", 44, kTitle);
    // The counts of the period.
    // (four lines in the narrower column on its side when the counts run to thirteen digits)
    report.TotalsTxt = &lines(label(e, &reportPopUp, "TotalsTxt", {0.5f, 1, 0, -471, 1000, 138}, "", 38), 4);
    // (three lines upright too once the record's counts and the statistics are large)
    report.StatsTxt = &lines(label(e, &reportPopUp, "StatsTxt", {0.5f, 1, 0, -615, 1000, 138}, "", 38), 3);
    // The count comes from ReportScreen itself, so the list has as many texts as that class says
    // it has rows. Each is 130 high in steps of 134.
    for (int i = 0; i < ReportScreen::kRows; ++i)
        report.RowTxts.push_back(&lines(label(e, &reportPopUp, "Row" + std::to_string(i),
                                              {0.5f, 1, 0, -756.0f - 134.0f * i, 1000, 130}, "", 38),
                                        3));
    // The last 14 days and the sums missed.
    // A chart's title wraps onto a second line when its top value is large.
    report.RightMaxTxt =
        &lines(label(e, &reportPopUp, "RightChartTxt", {0.5f, 1, 0, -452, 1000, 92}, "", 38, kTitle), 2);
    // The second chart repeats the first one 250 lower, title and bars alike.
    report.ThinkMaxTxt =
        &lines(label(e, &reportPopUp, "ThinkChartTxt", {0.5f, 1, 0, -702, 1000, 92}, "", 38, kTitle), 2);
    // Bar bases are the lower edges of the bars, measured from the pop-up's top: a bar made at
    // -625 with a height of 10 stands on -630. Grown to the full 110 it reaches -520, which is 22
    // below the end of the chart's title at -498. The second chart keeps the same distances from
    // -880, so base and bar position must change together.
    report.BarHeight = 110;
    report.BarBase = -630;
    report.ThinkBase = -880;
    for (int i = 0; i < ReportScreen::kDays; ++i) {
        // Fourteen bars, 64 apart, run from -416 to 416 and so lie centred; each is 50 wide, with
        // 14 between. The same x serves both charts, which puts a day's two bars one under the
        // other.
        float x = -416.0f + 64.0f * i;
        report.RightBars.push_back(&panel(e, &reportPopUp, "RightBar" + std::to_string(i), {0.5f, 1, x, -625, 50, 10},
                                          {0.3f, 0.8f, 0.4f, 1}));
        report.ThinkBars.push_back(&panel(e, &reportPopUp, "ThinkBar" + std::to_string(i), {0.5f, 1, x, -875, 50, 10},
                                          {0.4f, 0.65f, 1.0f, 1}));
    }
    // Starts at -906, just under the second chart's base at -880. The sums missed follow at -986
    // in steps of 46.
    report.MissedTitleTxt = &label(e, &reportPopUp, "MissedTitleTxt", {0.5f, 1, 0, -930, 1000, 48}, "", 38, kTitle);
    for (int i = 0; i < ReportScreen::kMissed; ++i)
        report.MissedTxts.push_back(&label(e, &reportPopUp, "Missed" + std::to_string(i),
                                           {0.5f, 1, 0, -986.0f - 46.0f * i, 1000, 44}, "", 38));
    // Where the CSV went, on both pages, under the rows: two lines, the folder shortened.
    report.CsvTxt = &lines(label(e, &reportPopUp, "CsvTxt", {0.5f, 0, 0, 70, 1000, 92}, "", 38), 2);

    // The shop: a screen of its own at the bottom, clear of the banner, the avatar shown
    // above it in the lobby with the menu put away (its dim is clear so the avatar shows).
    engine::Object& shopPopUp = popUp(e, &canvas, "ShopPopUp", {0.5f, 0, 0, 480, 1040, 600}, kPanel, {0, 0, 0, 0});
    // The text here is only a first value; ScreenRules gets this counter to keep it in step with
    // the avatar shown.
    engine::Text& shopCounter = label(e, &shopPopUp, "Counter", {0.5f, 1, 0, -70, 400, 80}, "1 of 18", 60, kTitle);
    engine::Object& shopRunnerHint =
        label(e, &shopPopUp, "YourRunner", {0.5f, 1, 0, -145, 400, 60}, "your runner", 44).object();
    engine::Text& skill = label(e, &shopPopUp, "AvatarSkillText", {0.5f, 1, 0, -215, 900, 70}, "", 42);
    // The arrows take 20 to 220 in from each side and 140 to 340 up from the pop-up's lower edge.
    // The notice about missing coins is sized to fit between them.
    engine::Button& shopLeft = button(e, &shopPopUp, "LeftArrowBtn", {0, 0.5f, 120, -60, 200, 200}, "<");
    engine::Button& shopRight = button(e, &shopPopUp, "RightArrowBtn", {1, 0.5f, -120, -60, 200, 200}, ">");
    // Use, Using and Buy share one rectangle, so no more than one of them should be up. Using is
    // the one left showing here, and Btns has all three to switch between as the avatar changes.
    engine::Button& useButton = button(e, &shopPopUp, "UseBtn", {0.5f, 0, 0, 120, 520, 170}, "Run with this one");
    useButton.object().setShown(false);
    engine::Button& usingButton = button(e, &shopPopUp, "UsingBtn", {0.5f, 0, 0, 120, 520, 170}, "Running with it",
                                         {0.55f, 0.85f, 0.6f, 1});
    // It only tells a state, so it takes no clicks, and no action of its own is bound to it.
    usingButton.setInteractable(false);
    // Made without text of its own because it carries two lines: a fixed word above, and below it
    // the price, which Btns fills in through BuyCharecterValueText.
    engine::Button& buyButton = button(e, &shopPopUp, "BuyBtn", {0.5f, 0, 0, 120, 520, 170}, "");
    buyButton.object().setShown(false);
    label(e, &buyButton.object(), "Word", {0.5f, 1, 0, -45, 480, 70}, "Buy for", 50, kInk);
    engine::Text& price = label(e, &buyButton.object(), "BuyCharecterValueText", {0.5f, 0, 0, 45, 480, 70}, "", 52, kInk);
    engine::Button& shopClose = button(e, &shopPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");
    // Said for two seconds after a buy the coins do not reach, between the arrows.
    engine::Text& needMore =
        label(e, &shopPopUp, "CoinsNeeded", {0.5f, 0, 0, 282, 540, 104}, "", 40, {1.0f, 0.62f, 0.55f, 1});
    // Two lines in a box from 230 to 334 above the pop-up's lower edge: 25 clear of the buttons,
    // which end at 205, and 30 clear of the arrows on either side.
    needMore.setLines(2);
    needMore.object().setShown(false);

    engine::Object& playPopUp = popUp(e, &canvas, "PlayPopUp", {0.5f, 0.5f, 0, -60, 860, 760}, kPanel);
    g.menu.playPopUp = &playPopUp;
    label(e, &playPopUp, "Title", {0.5f, 1, 0, -100, 500, 120}, "Ready?", 96, kTitle);
    engine::Button& startButton = button(e, &playPopUp, "StartBtn", {0.5f, 0.5f, 0, 40, 600, 200}, "Run!");
    g.menu.startButton = &startButton;
    // Leads to the same pop-up as the menu's Questions button, so the sums can be changed without
    // leaving the way to a run.
    engine::Button& chooseButton = button(e, &playPopUp, "ChooseQuestionsBtn", {0.5f, 0, 0, 130, 600, 150}, "Choose questions");
    engine::Button& playClose = button(e, &playPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");

    // The kinds and difficulties: the chosen ones are tinted, and a check mark shows the
    // kind and the difficulty the next run will ask.
    engine::PoolList<std::pair<std::function<bool()>, engine::Object*>> checks;
    // Makes a button with a check mark and notes the mark together with the question that decides
    // it. The list gathers every choice made through here and is moved into ScreenRules near the
    // end, so a choice made after that move would never get its mark updated.
    auto choice = [&](engine::Object& p, const char* name, Place at, const char* text,
                      std::function<bool()> asked) -> engine::Button& {
        engine::Button& b = button(e, &p, name, at, text);
        checks.emplace_back(std::move(asked), &checkMark(e, &b.object(), {0, 0.5f, 65, 0, 70, 70}));
        return b;
    };
    using Record = state::MainPlayerRecord;
    // The returned test reads the player's record each time it is asked, not when it is built, so
    // a mark follows a later choice with no further wiring.
    auto kind = [](std::int32_t k) -> std::function<bool()> {
        return [k] { return state::MainPlayer.GamplayChoose == k; };
    };
    // A level counts as chosen only when its kind is chosen too. With kind 1 and a stored maximum
    // of 4, the mark stands at Up to 200; after a change to kind 2 it goes out, though the 4 is
    // still in the record. Passing the field as a member pointer lets one test serve all four
    // kinds.
    auto levelOf = [](std::int32_t k, std::int32_t Record::*field, std::int32_t v) -> std::function<bool()> {
        return [field, k, v] { return state::MainPlayer.GamplayChoose == k && state::MainPlayer.*field == v; };
    };
    engine::Object& difficultyPopUp = popUp(e, &canvas, "DifficultyPopUp", {0.5f, 0.5f, 0, 0, 900, 1100}, kPanel);
    label(e, &difficultyPopUp, "Title", {0.5f, 1, 0, -100, 540, 120}, "Which sums?", 90, kTitle);
    engine::Button& plusMinus = choice(difficultyPopUp, "PlusAndMinusBtn", {0.5f, 1, 0, -300, 700, 160}, "Plus and minus", kind(1));
    engine::Button& doubleDivide = choice(difficultyPopUp, "DoubleAndDivideBtn", {0.5f, 1, 0, -490, 700, 160}, "Times tables", kind(2));
    engine::Button& percentage = choice(difficultyPopUp, "PresntegeBtn", {0.5f, 1, 0, -680, 700, 160}, "Percentages", kind(3));
    engine::Button& mix = choice(difficultyPopUp, "MixBtn", {0.5f, 1, 0, -870, 700, 160}, "A mix of all", kind(4));
    engine::Button& difficultyClose = button(e, &difficultyPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "X");

    // These are made after the pop-up of kinds, so they lie over it.
    auto levelPopUp = [&](const char* name, const char* title) -> engine::Object& {
        engine::Object& p = popUp(e, &canvas, name, {0.5f, 0.5f, 0, -40, 820, 1000}, {0.12f, 0.16f, 0.3f, 0.97f});
        label(e, &p, "Title", {0.5f, 1, 0, -100, 460, 110}, title, 80, kTitle);
        return p;
    };
    // Rows of 150 step down by 175, which leaves 25 between them. The fourth row, number 3, is
    // centred at -815 and ends at -890, inside the height of 1000; a fifth would run past the
    // lower edge.
    auto level = [&](engine::Object& p, const char* name, int row, const char* text,
                     std::function<bool()> asked) -> engine::Button& {
        return choice(p, name, {0.5f, 1, 0, -290.0f - 175.0f * row, 620, 150}, text, std::move(asked));
    };
    // Short names for the record's fields, one for each kind, used only in the calls below.
    const auto pmMax = &Record::GamplayPlusAndMinusMax, ddMax = &Record::GamplayDoubleAndDivideMax;
    const auto pMin = &Record::GamplayPresentageMin, mixLevel = &Record::MixDifficulty;
    engine::Object& plusMinusPopUp = levelPopUp("PlusAndMinusBtnPopUp", "Plus and minus");
    // The last number is the value kept in the record, not the limit printed on the button: 2, 4,
    // 6 and 8 go with 50, 200, 600 and 1000. It has to equal what the button's handler in Btns
    // stores, or the mark would never appear.
    engine::Button& pm50 = level(plusMinusPopUp, "DifficultyPlusMinus50", 0, "Up to 50", levelOf(1, pmMax, 2));
    engine::Button& pm200 = level(plusMinusPopUp, "DifficultyPlusMinus200", 1, "Up to 200", levelOf(1, pmMax, 4));
    engine::Button& pm600 = level(plusMinusPopUp, "DifficultyPlusMinus600", 2, "Up to 600", levelOf(1, pmMax, 6));
    engine::Button& pm1000 = level(plusMinusPopUp, "DifficultyPlusMinus1000", 3, "Up to 1000", levelOf(1, pmMax, 8));
    engine::Button& pmClose = button(e, &plusMinusPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "OK");
    engine::Object& doubleDividePopUp = levelPopUp("DoubleAndDivideBtnPopUp", "Times tables");
    engine::Button& dd100 = level(doubleDividePopUp, "DoubleAndDivide100", 0, "Up to 100", levelOf(2, ddMax, 1));
    engine::Button& dd400 = level(doubleDividePopUp, "DoubleAndDivide400", 1, "Up to 400", levelOf(2, ddMax, 2));
    engine::Button& dd900 = level(doubleDividePopUp, "DoubleAndDivide900", 2, "Up to 900", levelOf(2, ddMax, 3));
    engine::Button& ddClose = button(e, &doubleDividePopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "OK");
    engine::Object& percentagePopUp = levelPopUp("PresntegeBtnPopUp", "Percentages");
    // Percentages have two levels, told apart by the stored minimum alone: 1 for easy and 6 for
    // hard.
    engine::Button& pEasy = level(percentagePopUp, "EasyPrsentegeBtn", 0, "Easy", levelOf(3, pMin, 1));
    engine::Button& pHard = level(percentagePopUp, "HardPrsentegeBtn", 1, "Hard", levelOf(3, pMin, 6));
    engine::Button& pClose = button(e, &percentagePopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "OK");
    engine::Object& mixPopUp = levelPopUp("MixPopUp", "A mix of all");
    engine::Button& mEasy = level(mixPopUp, "MixEasyBtn", 0, "Easy", levelOf(4, mixLevel, 1));
    engine::Button& mMedium = level(mixPopUp, "MixMediumBtn", 1, "Medium", levelOf(4, mixLevel, 2));
    engine::Button& mHard = level(mixPopUp, "MixHardBtn", 2, "Hard", levelOf(4, mixLevel, 3));
    engine::Button& mClose = button(e, &mixPopUp, "CloseBtn", {1, 1, -90, -90, 150, 150}, "OK");

    // The grown-up's check before a link leaves the game, above every other pop-up.
    engine::Object& gatePopUp = popUp(e, &canvas, "ParentalGate", {0.5f, 0.5f, 0, 0, 900, 1400}, kPanel);
    label(e, &gatePopUp, "Title", {0.5f, 1, 0, -90, 560, 110}, "Ask a grown-up", 72, kTitle);
    // One gate serves all six guarded buttons. Each hands its action to Ask, so nothing about
    // links or reports is known here.
    ParentalGate& gate = gatePopUp.add<ParentalGate>();
    gate.popUp = &gatePopUp;
    gate.question = &label(e, &gatePopUp, "Question", {0.5f, 1, 0, -210, 800, 100}, "", 72);
    engine::Object& entryBox = panel(e, &gatePopUp, "EntryBox", {0.5f, 1, 0, -320, 500, 100}, {1, 1, 1, 1});
    gate.entry = &label(e, &entryBox, "Entry", {0.5f, 0.5f, 0, 0, 480, 90}, "_", 72, kInk);
    engine::PoolList<engine::Button*> keys;
    const char* keyNames[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0", "OK"};
    for (int k = 0; k < 12; ++k) {
        // Column is k % 3 and row is k / 3. The 0 is key 10, so it falls in the middle column of
        // the fourth row, at x 0 and y -962. Steps of 224 and 164 leave 24 between keys of 200 by
        // 140.
        float x = -224.0f + 224.0f * (k % 3), y = -470.0f - 164.0f * (k / 3);
        // Clear and OK get names of their own; the ten digits are named after their face, such as
        // Key7.
        std::string name = k == 9 ? "ClearBtn" : k == 11 ? "OkBtn" : std::string("Key") + keyNames[k];
        keys.push_back(&button(e, &gatePopUp, name, {0.5f, 1, x, y, 200, 140}, keyNames[k]));
    }
    gate.message = &label(e, &gatePopUp, "Message", {0.5f, 1, 0, -1110, 800, 70}, "", 46, {1.0f, 0.55f, 0.45f, 1});
    engine::Button& gateCancel = button(e, &gatePopUp, "CancelBtn", {0.5f, 1, 0, -1260, 400, 150}, "Cancel");

    // --- the avatars: the runners come before the run controller, so their per-frame
    // steps run first in every frame ---------------------------------------------------
    engine::Object& avatars = e.create("Avatars");
    // Kept in step with the list of runners: camera i belongs to avatar i. Gameplay gets both
    // lists and can use one index for the two.
    engine::PoolList<engine::Object*> cameras;
    for (int i = 0; i < kAvatarCount; ++i) {
        engine::Object& a = buildAvatar(e, &avatars, i, o.avatarAt(i), o.avatarYaw);
        g.avatars.push_back(&a);
        cameras.push_back(a.find("GameCamera"));
        // Each avatar has its own MainPlayer, yet all are given the same widgets, sound sources
        // and main camera. Only GampleyCamera differs: it is the one just pushed, so the push has
        // to come before this block.
        auto& p = a.add<MainPlayer>();
        p.RightSentence = ui.rightSentence;
        p.LeftSentence = ui.leftSentence;
        p.QustionTimePopUp = ui.questionPopUp;
        p.movmentBtns = ui.movementControls;
        p.LastChancePopUp = ui.lastChancePopUp;
        p.MainAudioSource = s.music;
        p.ClockAndObjAudioSource = s.effects;
        p.ClockAoudio = s.clock;
        p.LostHeartSound = s.lostHeart;
        p.BackToLifeAudio = s.backToLife;
        p.ObctecleCrash = s.crash;
        p.CoinSound = {s.coin};
        p.TimeTillEndOfQustion = ui.questionBar;
        p.ClockTimeOut = s.timeOut;
        p.LoseScreenPopUp = ui.loseScreen;
        p.HeartImage = ui.heart;
        p.EndGameScore = ui.endScore;
        p.HighScore = ui.endHighScore;
        p.EndGameTitle = ui.endTitle;
        p.MyGameCoins = ui.endCoins;
        p.TimeTillGameOver = ui.lastChanceBar;
        p.MainGameCamera = &mainCamera;
        p.GampleyCamera = cameras.back();
    }

    MovmentBtns& swipe = ui.movementControls->add<MovmentBtns>();
    // Taken after the loop, when the list holds every runner; the order is the one Btns and
    // Gameplay get too, so an index means the same avatar in all three.
    swipe.Avatar = g.avatars;
    swipe.MovmentAudioSource = s.movement;
    swipe.MovmentSound = s.whoosh;
    g.swipe = &swipe;

    // --- the menu controller --------------------------------------------------------------
    engine::Object& menuController = e.create("MenuController");
    Btns& b = menuController.add<Btns>();
    // Every question asked goes into the practice record.
    menuController.add<PracticeRecord>();
    // Btns is the hub of the menu: it gets the pop-ups, the buttons whose look depends on a
    // choice, and the texts it writes. The groups that follow only hand over widgets made above;
    // what a click does is set in the bindings.
    g.btns = &b;
    b.Avatars = g.avatars;
    b.SettingsPopUp = &settingsPopUp;
    b.StatsPopUp = &statsPopUp;
    b.ShopPopUp = &shopPopUp;
    b.PlayPopUp = &playPopUp;
    b.DifficultyPopUp = &difficultyPopUp;
    b.PlayerLights = &lights;
    b.SoundOnImage = &soundOn;
    b.SoundOffImage = &soundOff;
    b.VibrationOnImage = vibrationOn;
    b.VibrationOffImage = vibrationOff;
    b.LearningOnImage = learningOn;
    b.LearningOffImage = learningOff;
    b.ClockOnImage = clockOn;
    b.ClockOffImage = clockOff;
    b.StatsBtn = &statsButton.object();
    b.settingsBtn = &settingsButton.object();
    b.MainMenuBtns = &mainButtons;
    b.AvatarPanel = &avatarPanel;
    b.MovmentBtns = ui.movementControls;
    b.Heart = ui.heart;
    b.PauseBtn = &ui.pauseButton->object();
    b.AvatarsLobby = &lobby;
    b.AvatarsHeadline = &headline;
    b.UseBtn = &useButton.object();
    b.UsingBtn = &usingButton.object();
    b.BuyBtn = &buyButton.object();
    // From here the choices are passed as buttons, where UseBtn and its neighbours above are
    // passed as objects to show or hide.
    b.PlusAndMinusBtn = &plusMinus;
    b.DoubleAndDivideBtn = &doubleDivide;
    b.PresntegeBtn = &percentage;
    b.MixBtn = &mix;
    b.PlusAndMinusBtnPopUp = &plusMinusPopUp;
    b.DoubleAndDivideBtnPopUp = &doubleDividePopUp;
    b.PresntegeBtnPopUp = &percentagePopUp;
    b.MixPopUp = &mixPopUp;
    b.DifficultyPlusMinus50 = &pm50;
    b.DifficultyPlusMinus200 = &pm200;
    b.DifficultyPlusMinus600 = &pm600;
    b.DifficultyPlusMinus1000 = &pm1000;
    b.DoubleAndDivide100 = &dd100;
    b.DoubleAndDivide400 = &dd400;
    b.DoubleAndDivide900 = &dd900;
    b.EasyPrsentegeBtn = &pEasy;
    b.HardPrsentegeBtn = &pHard;
    b.MixEasyBtn = &mEasy;
    b.MixMediumBtn = &mMedium;
    b.MixHardBtn = &mHard;
    b.HighScoreTxt = &highScore;
    b.CoinsTxt = &coins;
    b.AvatarSkillText = &skill;
    b.UiAudioSource = s.ui;
    b.MainAudioSource = s.music;
    b.LobbyAudio = s.lobbyMusic;
    b.GamePlayAudio = s.runMusic;
    b.clickSound = s.click;
    b.BuySound = s.buy;
    b.CantBuySound = s.cantBuy;
    // The references were taken by row number when the statistics were built; the pairing of field
    // and row is completed here.
    b.StatsRunsTxt = &statsRuns;
    b.StatsTotalCoinsEarnedTxt = &statsCoins;
    b.StatsCorrectAnswersTxt = &statsRight;
    b.WorngAnswersTxt = &statsWrong;
    b.StatsHighScoreTxt = &statsHigh;
    b.BuyCharecterValueText = &price;
    // The addresses come from the settings. Btns opens them, and the two buttons that ask for it
    // do so only through the gate.
    b.PrivacyLink = settings().privacyLink;
    b.RateUsLink = settings().storeLink;

    // --- the run controller -----------------------------------------------------------------
    Gameplay& run = e.create("Gameplay").add<Gameplay>();
    g.gameplay = &run;
    run.MainCamera = &mainCamera;
    run.QustionPopUp = ui.questionPopUp;
    run.PausePopUp = ui.pausePopUp;
    run.PauseBtn = &ui.pauseButton->object();
    // Same order as MyAvatar on the next line, camera i with runner i.
    run.GameCamera = cameras;
    run.MyAvatar = g.avatars;
    run.movmentBtns = ui.movementControls;
    run.QustionCollidersSet = g.questionMarkers;
    run.GameScore = ui.gameScore;
    // The same bar the runners hold as TimeTillEndOfQustion, so a change to it is seen by both.
    run.QustionsSlider = ui.questionBar;
    run.RightAnswerBtn = ui.rightAnswer;
    run.LeftAnswerBtn = ui.leftAnswer;
    run.UiAudioSource = s.ui;
    run.clickSound = s.click;

    // --- advertising ------------------------------------------------------------------------
    const GameSettings& cfg = settings();
    engine::Object& adsObject = e.create("Ads");
    GoogleAds& google = adsObject.add<GoogleAds>();
    google.Heart = ui.heart;
    // The ids of both platforms are filled in whatever the build.
    google.rewardedAdUnitAndroid = cfg.googleRewardedAndroid;
    google.interstitialAdUnitAndroid = cfg.googleInterstitialAndroid;
    google.rewardedAdUnitIos = cfg.googleRewardedIos;
    google.interstitialAdUnitIos = cfg.googleInterstitialIos;
    AdsBootstrap& bootstrap = adsObject.add<AdsBootstrap>();
    bootstrap._androidGameId = cfg.placementAndroidGameId;
    bootstrap._iOsGameId = cfg.placementIosGameId;
    bootstrap._testMode = cfg.placementTestMode;
    AdsBanner& banner = adsObject.add<AdsBanner>();
    banner.gameId = cfg.placementBannerGameId;
    banner.testMode = cfg.placementTestMode;
    adsObject.add<AdsInterstitial>();
    AdsRewarded& rewarded = adsObject.add<AdsRewarded>();
    // The button goes to the rewarded ads as a whole: no action is bound to it in this function
    // apart from the refresh every button gets.
    rewarded._showAdButton = &freeCoinsButton;
    rewarded.Heart = ui.heart;
    // The free-coins control offers money on the second network.
    AdsRewarded* rw = &rewarded;
    // Kept as a list to be run later, in this order: the kind of reward is set before the ad is
    // loaded. The 3 goes with free coins, while the revive and extra life buttons below pass 1 and
    // 2 to the first network.
    adsObject.add<StartCalls>().calls = {[rw] { rw->RewardPlayer(3); }, [rw] { rw->LoadAd(); }};

    // --- bindings ---------------------------------------------------------------------------
    Btns* bp = &b;
    Gameplay* rp = &run;
    // Takes the handler by value, so it owns the pointers captured in it.
    auto bind = [](engine::Button& button, auto f) { button.bind(f); };
    bind(playButton, [bp] { bp->PlayBtn(); });
    bind(shopButton, [bp] { bp->Shop(); });
    bind(difficultyButton, [bp] { bp->DifficultyBtn(); });
    bind(statsButton, [bp] { bp->Stats(); });
    bind(settingsButton, [bp] { bp->Settings(); });
    bind(soundButton, [bp] { bp->SoundOnOrOff(); });
    bind(vibrationButton, [bp] { bp->VibrationOnOrOff(); });
    // The outside links open only after the grown-up's check.
    ParentalGate* gp0 = &gate;
    // The inner handler is what the gate is asked to run; the click itself only puts the question.
    bind(privacyButton, [gp0, bp] { gp0->Ask([bp] { bp->Privacy(); }); });
    bind(rateButton, [gp0, bp] { gp0->Ask([bp] { bp->RateUs(); }); });
    bind(learningButton, [gp0, bp] { gp0->Ask([bp] { bp->LearningModeOnOrOff(); }); });
    bind(clockButton, [gp0, bp] { gp0->Ask([bp] { bp->QuestionClockOnOrOff(); }); });
    for (int k = 0; k < 12; ++k) {
        // Keys 0 to 8 give 1 to 9 and key 10 gives 0. Keys 9 and 11 also get a number here, but
        // they branch off to Clear and Check before it could be used.
        int digit = k == 10 ? 0 : k + 1;
        if (k == 9) bind(*keys[k], [gp0] { gp0->Clear(); });
        else if (k == 11) bind(*keys[k], [gp0] { gp0->Check(); });
        else bind(*keys[k], [gp0, digit] { gp0->Digit(digit); });
    }
    bind(gateCancel, [gp0] { gp0->Cancel(); });
    bind(settingsClose, [bp] { bp->ExitSettings(); });
    bind(statsClose, [bp] { bp->ExitStats(); });
    ReportScreen* rs = &report;
    // The statistics are put away before the question is asked, so the gate stands alone. Nothing
    // here brings them back if the grown-up cancels.
    bind(statsReport, [gp0, bp, rs] {
        bp->ExitStats();
        gp0->Ask([rs] { rs->Open(); });
    });
    bind(settingsReport, [gp0, bp, rs] {
        bp->ExitSettings();
        gp0->Ask([rs] { rs->Open(); });
    });
    bind(reportClose, [rs] { rs->Close(); });
    bind(reportToday, [rs] { rs->Today(); });
    bind(reportWeek, [rs] { rs->Week(); });
    bind(reportAll, [rs] { rs->AllTime(); });
    bind(reportDays, [rs] { rs->Days(); });
    bind(reportCsv, [rs] { rs->SaveCsv(); });
    bind(shopLeft, [bp] { bp->SwitchAvatarLeft(); });
    bind(shopRight, [bp] { bp->SwitchAvatarRight(); });
    bind(useButton, [bp] { bp->PlayWithThisAvatar(); });
    // The purchase must be bound before AfterBuy, which is added to the same button a few lines
    // down and looks at how the buy turned out.
    bind(buyButton, [bp] { bp->BuyButton(); });
    engine::Object& coinsNeededObject = e.create("CoinsNeeded");
    CoinsNeeded& coinsNeeded = coinsNeededObject.add<CoinsNeeded>();
    coinsNeeded.menu = &b;
    coinsNeeded.shop = &shopPopUp;
    coinsNeeded.notice = &needMore.object();
    coinsNeeded.text = &needMore;
    CoinsNeeded* cn = &coinsNeeded;
    bind(buyButton, [cn] { cn->AfterBuy(); });
    bind(shopClose, [bp] { bp->ExitShop(); });
    // The start button has three handlers in turn: the menu puts itself away, the run takes over
    // the camera, and then the listed pop-ups are closed.
    bind(startButton, [bp] { bp->OnPlaySetUNactive(); });
    bind(startButton, [rp] { rp->cameraToPlayMode(); });
    // The run start closes every menu pop-up, whichever is still up.
    std::vector<engine::Object*> menuPopUps = {&settingsPopUp, &statsPopUp, &shopPopUp, &playPopUp, &difficultyPopUp,
                                               &plusMinusPopUp, &doubleDividePopUp, &percentagePopUp, &mixPopUp,
                                               &gatePopUp, &reportPopUp};
    // The list is copied into the handler, since the local one is gone when the button is clicked.
    // A new menu pop-up has to be added to it by hand, or it could stay up over a run.
    bind(startButton, [menuPopUps] {
        for (engine::Object* p : menuPopUps) p->setShown(false);
    });
    bind(chooseButton, [bp] { bp->DifficultyBtn(); });
    bind(playClose, [bp] { bp->ExitPlayBtn(); });
    bind(plusMinus, [bp] { bp->PlusAndMinusChoose(); });
    bind(doubleDivide, [bp] { bp->DoubleAndDivideChoose(); });
    bind(percentage, [bp] { bp->PresntegeChoose(); });
    bind(mix, [bp] { bp->MixChoose(); });
    bind(difficultyClose, [bp] { bp->ExitDifficultyBtn(); });
    bind(pm50, [bp] { bp->DifficultyPlusAndMinus50(); });
    bind(pm200, [bp] { bp->DifficultyPlusAndMinus200(); });
    bind(pm600, [bp] { bp->DifficultyPlusAndMinus600(); });
    bind(pm1000, [bp] { bp->DifficultyPlusAndMinus1000(); });
    bind(pmClose, [bp] { bp->ExitPlusAndMinusBtnPopUpBtn(); });
    bind(dd100, [bp] { bp->DifficultyDoubleAndDivide100(); });
    bind(dd400, [bp] { bp->DifficultyDoubleAndDivide400(); });
    bind(dd900, [bp] { bp->DifficultyDoubleAndDivide900(); });
    bind(ddClose, [bp] { bp->ExitDoubleAndDivideBtnPopUpBtn(); });
    bind(pEasy, [bp] { bp->DiifcultyPresentageEasy(); });
    bind(pHard, [bp] { bp->DiifcultyPresentageHard(); });
    bind(pClose, [bp] { bp->ExitPresntegeBtnPopUpBtn(); });
    bind(mEasy, [bp] { bp->DifficultyMixEasy(); });
    bind(mMedium, [bp] { bp->DifficultyMixMedium(); });
    bind(mHard, [bp] { bp->DifficultyMixHard(); });
    bind(mClose, [bp] { bp->ExitMixPopUpBtn(); });

    bind(*ui.pauseButton, [rp] { rp->Pause(); });
    bind(*ui.continueButton, [rp] { rp->PauseContinue(); });
    bind(*ui.rightAnswer, [rp] { rp->avatarGoRight(); });
    bind(*ui.leftAnswer, [rp] { rp->avatarGoLeft(); });
    bind(*ui.giveUpButton, [bp] { bp->GiveUpGameSaveLife(); });
    GoogleAds* gp = &google;
    // The number tells the ads which offer was taken: 1 for a revival, 2 on the next line for an
    // extra life.
    bind(*ui.reviveButton, [gp] { gp->RewardPlayer(1); });
    bind(*ui.extraLifeButton, [gp] { gp->RewardPlayer(2); });
    bind(*ui.restartButton, [bp] { bp->RestartGame(); });
    // The runner is wound up first and the menu comes back second, in the handler bound next. Both
    // the runner and its MainPlayer are checked, so with no runner the click still leads to the
    // menu.
    bind(*ui.menuButton, [rp] {
        if (engine::Object* r = rp->runner())
            if (auto* p = r->get<MainPlayer>()) p->BackToMainMenu();
    });
    bind(*ui.menuButton, [bp] { bp->OnEndGameSetActive(); });

    // --- the interface's own rules, last, so that each frame they follow what the game did
    engine::Object& rulesObject = e.create("Interface");
    ScreenRules& rules = rulesObject.add<ScreenRules>();
    rules.menu = &b;
    rules.pauseButton = &ui.pauseButton->object();
    // The same three pop-ups hold back the first-run hints below; a new one that covers the run
    // belongs in both lists.
    rules.pauseHiddenUnder = {ui.pausePopUp, ui.lastChancePopUp, ui.loseScreen};
    rules.runHud = ui.hud;
    rules.menuScreen = &menu;
    rules.shop = &shopPopUp;
    rules.menuRunnerHint = &menuRunnerHint;
    rules.shopRunnerHint = &shopRunnerHint;
    rules.shopCounter = &shopCounter;
    // Moves the list out, so no choice may be added after this.
    rules.checks = std::move(checks);
    // A click's own frame already shows the screen it leads to.
    ScreenRules* rp2 = &rules;
    // Every button of the scene, by the kind each says it is (no list to build for it).
    for (engine::Component* c : e.components()) {
        // The loop reaches only the buttons that exist by now, and it comes after the bindings
        // above so that refresh and follow run behind each button's own actions. A button made or
        // bound later would miss this, and its screen could lag behind the click. The kind check
        // is what makes the cast below valid.
        if (c->kind() != engine::Component::Kind::Button) continue;
        static_cast<engine::Button*>(c)->bind([rp2, cn] {
            rp2->refresh();
            cn->follow();
        });
    }
    // The hints, end notes and answer feedback share the rules' object and, like them, are made
    // after the controllers whose results they show.
    FirstRunHints& hints = rulesObject.add<FirstRunHints>();
    hints.menu = &b;
    hints.questionPopUp = ui.questionPopUp;
    hints.blockers = {ui.pausePopUp, ui.lastChancePopUp, ui.loseScreen};
    hints.questionHint = ui.questionHint;
    hints.laneHint = ui.laneHint;
    hints.jumpHint = ui.jumpHint;
    EndScreenNotes& notes = rulesObject.add<EndScreenNotes>();
    notes.endScreen = ui.loseScreen;
    notes.reason = ui.endReason;
    notes.missed = ui.endMissed;
    notes.missedSentence = ui.endMissedSentence;
    AnswerFeedback& feedback = rulesObject.add<AnswerFeedback>();
    feedback.celebration = ui.celebration;
    feedback.word = ui.celebrationWord;
    feedback.streak = ui.celebrationStreak;
    feedback.sparks = ui.sparks;
    feedback.wrongNote = ui.wrongNote;
    feedback.trueSum = ui.wrongTrue;
    feedback.picked = ui.wrongPicked;
    // The feedback is told of the same three pop-ups, as single fields instead of a list.
    feedback.pausePopUp = ui.pausePopUp;
    feedback.lastChance = ui.lastChancePopUp;
    feedback.endScreen = ui.loseScreen;
    feedback.source = s.feedback;
    feedback.chime = s.right;
    // Takes only the engine, so whatever it lays out must already exist; that is why it is the
    // last step.
    layOutLandscape(e);
    return g;
}

}  // namespace scene
