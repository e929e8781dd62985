// Every screen a child can reach, on several portrait phones: only the top pop-up's
// controls take taps, every control is big enough and clear of its neighbours, no text
// lies over another or over the banner, and the pause control is offered only while a
// pause can mean something. The screens are reached by taps, as a player reaches them.
#include <gtest/gtest.h>

#include <functional>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "scene/Interface.h"

using fixture::GameProcess;

namespace {

// A disk that is full: nothing can be saved, so the menu says so.
class FullDisk : public engine::SaveStore {
  public:
    // Reports that no earlier save exists, so any trouble the menu shows comes from the failed
    // write and not from loading.
    engine::SaveRead read() override { return engine::SaveRead::missing(); }
    // Fails whatever it is given; the data is ignored, and the reason travels back in the result
    // instead of as an exception.
    engine::SaveWrite write(const std::string&) override {
        return engine::SaveWrite::failed("No space left on device");
    }
    engine::SaveAside keepAside() override { return {false, {}, "no"}; }
};

// Drives the game by taps. The helpers return bool so that walks can be chained with &&, where the
// first step that fails stops the rest. They build on each other: lastChance() starts with
// question(), which starts with startRun(), so each of these expects to begin at the menu.
struct Walk : GameProcess {
    // Owned here, while the engine is handed only a raw pointer to it; it has to stay alive for as
    // long as the engine uses it.
    std::unique_ptr<engine::SaveSystem> full;  // a save system on a full disk, when one is used
    Walk() : GameProcess("city-calm") { frames(1); }
    ~Walk() {
        // The destructor body runs before the members and the base class are destroyed. Giving the
        // engine the fixture's own save system back at this point keeps it from holding a pointer
        // to an object that is about to go.
        if (full) engine->setSaveSystem(saves.get());
    }
    // Dereferences the runner and its component without a check, so call it only once a run is
    // under way, as answer() does after question().
    MainPlayer& player() { return *gameplay().runner()->get<MainPlayer>(); }
    bool up(const char* path) { return at(path).active(); }
    bool startRun() { return tap("UI/Menu/MainMenuBtns/PlayBtn") && tap("UI/PlayPopUp/StartBtn"); }
    bool question() {
        // Waits for both the game's flag and the visible pop-up, since a tap on an answer needs
        // the buttons on screen as well as a question being asked.
        return startRun() &&
               until([&] { return state::Gameplay.QustionTime && up("UI/Run/QustionPopUp"); }, 30);
    }
    // Picks a button by whether its sentence is the true one, because the true sentence may stand
    // on either side. Needs a question on screen.
    bool answer(bool truly) {
        MainPlayer& p = player();
        // With the true sentence on the right this is true, so answer(false) compares true with
        // false and taps left, the wrong sentence. With the true one on the left, answer(false)
        // compares false with false and taps right, which is again the wrong one.
        bool rightIsTrue = p.RightSentence->text() == p.TrueQustion;
        return tap(rightIsTrue == truly ? "UI/Run/QustionPopUp/RightAnswerBtn"
                                        : "UI/Run/QustionPopUp/LeftAnswerBtn");
    }
    bool lastChance() {
        return question() && answer(false) && until([&] { return up("UI/Run/LastChancePopUp"); }, 5);
    }
    // Types the grown-up's answer on the gate's keypad and presses OK.
    bool passGate() {
        auto* gate = engine->findComponent<scene::ParentalGate>();
        if (!gate || !up("UI/ParentalGate")) return false;
        // Goes through the decimal digits in order: an answer of 42 taps Key4 and then Key2. The
        // keypad path is built from the digit itself, so the keys must keep their names.
        for (char d : std::to_string(gate->answer()))
            if (!tap(std::string("UI/ParentalGate/Key") + d)) return false;
        return tap("UI/ParentalGate/OkBtn");
    }
    bool endScreen() {
        // The comma operator runs two more frames after the pop-up appears and then yields true,
        // so the outcome depends only on the wait before it.
        return until([&] { return up("UI/Run/LoseScreenPopUp"); }, 10) && (frames(2), true);
    }
};

// One row of the table below. The reach function starts from a new Walk at the menu and returns
// false if any step on the way fails.
struct Screen {
    const char* name;
    std::function<bool(Walk&)> reach;
    const char* top;                    // the pop-up whose controls alone take taps, or nullptr
    std::vector<const char*> mustRead;  // texts that must be listed
};

// Rectangles must cross by more than half a pixel on both axes to count, so shared edges and
// rounding do not. With a ending at 100, b starting at 99.6 is clear of it, but b starting at 99
// overlaps.
bool overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}
float gap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    // On each axis one of the two differences is the space between the rectangles, and both are
    // negative when they overlap there. With x ranges 0 to 100 and 130 to 200 and equal heights of
    // 50, dx is 30 and dy is -50, so the gap is 30. Diagonal neighbours get the larger axis
    // distance, not the straight line, and overlapping ones get a negative gap.
    float dx = std::max(b.x0 - a.x1, a.x0 - b.x1), dy = std::max(b.y0 - a.y1, a.y0 - b.y1);
    return std::max(dx, dy);
}
bool under(const std::string& path, const std::string& root) {
    // The added slash keeps a sibling whose name merely begins the same way from matching, and
    // also means the root itself is not under itself. Searching from position 0 makes this a plain
    // prefix test.
    return path.rfind(root + "/", 0) == 0;
}

}  // namespace

TEST(Screens, EveryScreenOnEveryPhoneEitherWayUpIsTappableAndReadable) {
    const std::vector<Screen> screens = {
        {"menu", [](Walk&) { return true; }, nullptr, {"UI/Menu/MainMenuBtns/Title", "UI/Hud/CoinsWord"}},
        {"menu, progress can't be saved",
         [](Walk& w) {
             // The Walk keeps ownership so that the failing save system outlives this function;
             // its destructor undoes the swap.
             w.full = std::make_unique<engine::SaveSystem>(std::make_unique<FullDisk>());
             w.engine->setSaveSystem(w.full.get());
             state::Btns.MyCoins = 5;  // something new to save
             w.engine->background();
             w.frames(2);
             // The walk counts as arrived only if the engine reports a save status, so a save that
             // was never tried fails here and not later as a missing text.
             return !w.engine->saveStatus().empty();
         },
         nullptr,
         {"UI/Menu/SaveNotice/Panel/Text", "UI/Menu/MainMenuBtns/Title"}},
        {"settings",
         [](Walk& w) { return w.tap("UI/Menu/settingsBtn"); },
         "UI/SettingsPopUp",
         {"UI/SettingsPopUp/SoundBtn/SoundOnImage/Word",
          "UI/SettingsPopUp/VibrationBtn/VibrationOnImage/Word"}},
        {"settings, sound off",
         [](Walk& w) { return w.tap("UI/Menu/settingsBtn") && w.tap("UI/SettingsPopUp/SoundBtn"); },
         "UI/SettingsPopUp",
         {"UI/SettingsPopUp/SoundBtn/SoundOffImage/Word"}},
        {"parental gate",
         [](Walk& w) { return w.tap("UI/Menu/settingsBtn") && w.tap("UI/SettingsPopUp/PrivacyBtn"); },
         "UI/ParentalGate",
         {"UI/ParentalGate/Question"}},
        {"statistics",
         [](Walk& w) { return w.tap("UI/Menu/StatsBtn"); },
         "UI/StatsPopUp",
         {"UI/StatsPopUp/StatsRunsTxt"}},
        {"the report for grown-ups, from the statistics",
         [](Walk& w) {
             // The last check matters: passGate() only says that the keys and OK could be tapped,
             // not that the report opened behind the gate.
             return w.tap("UI/Menu/StatsBtn") && w.tap("UI/StatsPopUp/ReportBtn") && w.passGate() &&
                    w.up("UI/ReportPopUp");
         },
         "UI/ReportPopUp",
         {"UI/ReportPopUp/Title", "UI/ReportPopUp/PeriodTxt", "UI/ReportPopUp/TotalsTxt", "UI/ReportPopUp/StatsTxt",
          "UI/ReportPopUp/Row0"}},
        {"the report for grown-ups, from Settings, today",
         [](Walk& w) {
             return w.tap("UI/Menu/settingsBtn") && w.tap("UI/SettingsPopUp/ReportBtn") && w.passGate() &&
                    w.tap("UI/ReportPopUp/TodayBtn") && w.up("UI/ReportPopUp");
         },
         "UI/ReportPopUp",
         {"UI/ReportPopUp/PeriodTxt", "UI/ReportPopUp/Row0"}},
        {"the report for grown-ups, the days and the sums missed",
         [](Walk& w) {
             return w.tap("UI/Menu/StatsBtn") && w.tap("UI/StatsPopUp/ReportBtn") && w.passGate() &&
                    w.tap("UI/ReportPopUp/DaysBtn") && w.up("UI/ReportPopUp");
         },
         "UI/ReportPopUp",
         {"UI/ReportPopUp/PeriodTxt", "UI/ReportPopUp/RightChartTxt", "UI/ReportPopUp/ThinkChartTxt",
          "UI/ReportPopUp/MissedTitleTxt"}},
        {"shop, the avatar in use",
         [](Walk& w) { return w.tap("UI/Menu/MainMenuBtns/ShopBtn"); },
         "UI/ShopPopUp",
         {"UI/ShopPopUp/Counter", "UI/ShopPopUp/YourRunner", "UI/ShopPopUp/UsingBtn", "UI/Hud/CoinsTxt"}},
        {"shop, an owned avatar",
         [](Walk& w) { return w.tap("UI/Menu/MainMenuBtns/ShopBtn") && w.tap("UI/ShopPopUp/RightArrowBtn"); },
         "UI/ShopPopUp",
         {"UI/ShopPopUp/Counter", "UI/ShopPopUp/UseBtn"}},
        {"shop, the dearest avatar",
         [](Walk& w) {
             // Steps left twice from where the shop opens. The texts required below include a
             // price and the word on the Buy button, so this walk has to end on an avatar that is
             // for sale.
             return w.tap("UI/Menu/MainMenuBtns/ShopBtn") && w.tap("UI/ShopPopUp/LeftArrowBtn") &&
                    w.tap("UI/ShopPopUp/LeftArrowBtn");
         },
         "UI/ShopPopUp",
         {"UI/ShopPopUp/AvatarSkillText", "UI/ShopPopUp/BuyBtn/BuyCharecterValueText",
          "UI/ShopPopUp/BuyBtn/Word"}},
        {"play",
         [](Walk& w) { return w.tap("UI/Menu/MainMenuBtns/PlayBtn"); },
         "UI/PlayPopUp",
         {"UI/PlayPopUp/Title"}},
        {"question kinds",
         [](Walk& w) {
             // Reaches the question kinds by way of the play pop-up; the walks below open the same
             // pop-up straight from the menu, so both routes are covered.
             return w.tap("UI/Menu/MainMenuBtns/PlayBtn") && w.tap("UI/PlayPopUp/ChooseQuestionsBtn");
         },
         "UI/DifficultyPopUp",
         {"UI/DifficultyPopUp/Title"}},
        {"plus and minus",
         [](Walk& w) {
             return w.tap("UI/Menu/MainMenuBtns/DifficultyBtn") &&
                    w.tap("UI/DifficultyPopUp/PlusAndMinusBtn");
         },
         "UI/PlusAndMinusBtnPopUp",
         {"UI/PlusAndMinusBtnPopUp/DifficultyPlusMinus50"}},
        {"times tables",
         [](Walk& w) {
             return w.tap("UI/Menu/MainMenuBtns/DifficultyBtn") &&
                    w.tap("UI/DifficultyPopUp/DoubleAndDivideBtn");
         },
         "UI/DoubleAndDivideBtnPopUp",
         {"UI/DoubleAndDivideBtnPopUp/DoubleAndDivide900"}},
        {"percentages",
         [](Walk& w) {
             return w.tap("UI/Menu/MainMenuBtns/DifficultyBtn") && w.tap("UI/DifficultyPopUp/PresntegeBtn");
         },
         "UI/PresntegeBtnPopUp",
         {"UI/PresntegeBtnPopUp/HardPrsentegeBtn"}},
        {"a mix",
         [](Walk& w) {
             return w.tap("UI/Menu/MainMenuBtns/DifficultyBtn") && w.tap("UI/DifficultyPopUp/MixBtn");
         },
         "UI/MixPopUp",
         {"UI/MixPopUp/MixMediumBtn"}},
        {"run",
         [](Walk& w) { return w.startRun() && (w.frames(90), true); },
         nullptr,
         {"UI/Run/RunHud/GameScore", "UI/Run/RunHud/ScoreWord", "UI/Run/RunHud/BestWord",
          "UI/Run/Hints/LaneHint/Text", "UI/Run/Hints/JumpHint/Text", "UI/Run/PauseBtn"}},
        {"question",
         [](Walk& w) { return w.question(); },
         nullptr,
         {"UI/Run/QustionPopUp/LeftAnswerBtn/LeftSentence",
          "UI/Run/QustionPopUp/RightAnswerBtn/RightSentence", "UI/Run/Hints/TapHint/Text"}},
        {"pause",
         [](Walk& w) { return w.startRun() && (w.frames(60), true) && w.tap("UI/Run/PauseBtn"); },
         "UI/Run/PausePopUp",
         {"UI/Run/PausePopUp/Title"}},
        {"pause over a question",
         [](Walk& w) { return w.question() && w.tap("UI/Run/PauseBtn"); },
         "UI/Run/PausePopUp",
         {"UI/Run/PausePopUp/Title"}},
        {"last chance",
         [](Walk& w) { return w.lastChance(); },
         "UI/Run/LastChancePopUp",
         {"UI/Run/LastChancePopUp/Title"}},
        {"end screen after a wrong turn",
         [](Walk& w) { return w.lastChance() && w.tap("UI/Run/LastChancePopUp/GiveUpBtn") && w.endScreen(); },
         "UI/Run/LoseScreenPopUp",
         {"UI/Run/LoseScreenPopUp/EndReason", "UI/Run/LoseScreenPopUp/Missed/Card/MissedQuestion"}},
        {"end screen after a time-out",
         [](Walk& w) { return w.question() && w.endScreen(); },
         "UI/Run/LoseScreenPopUp",
         {"UI/Run/LoseScreenPopUp/EndReason", "UI/Run/LoseScreenPopUp/Missed/Card/MissedQuestion"}},
        {"a question after a pause",
         [](Walk& w) {
             // Expects the question to be back after Continue; the two sentences in the list below
             // are what prove it.
             return w.question() && w.tap("UI/Run/PauseBtn") && w.tap("UI/Run/PausePopUp/ContinueBtn");
         },
         nullptr,
         {"UI/Run/QustionPopUp/LeftAnswerBtn/LeftSentence", "UI/Run/QustionPopUp/RightAnswerBtn/RightSentence"}},
    };
    // Sizes and insets are in device pixels: 844 x 390 CSS pixels at 3x gives 2532 x 1170. Leaving
    // dpr at 0 skips the checks in CSS pixels, which is how the upright phones are listed.
    struct Phone {
        int width, height;
        engine::Insets safe;
        float dpr = 0;  // device pixels per CSS pixel, where a child's finger and eyes are measured
    };
    // 9:16 to 9:21 and beyond, small and large, with and without a notch and a home bar;
    // turned on their sides (a phone of 844 x 390 CSS pixels at 3x, bare and with its notch
    // and home bar), a desktop window, a tablet on its side and a 4K screen. On those the
    // landscape design holds every control at 44 CSS pixels or more and every text at 12.
    const std::vector<Phone> phones = {
        {1080, 1920, {}},          {1080, 2160, {}}, {1080, 2340, {0, 60, 0, 120}},
        {1080, 2520, {}},          {720, 1280, {}},  {1440, 3200, {0, 80, 0, 140}},
        {390, 844, {0, 34, 0, 47}}, {2532, 1170, {}, 3}, {2532, 1170, {141, 63, 141, 0}, 3},
        {1280, 720, {}, 1},        {2048, 1536, {}, 2}, {3840, 2160, {}, 2}};
    // Each screen gets a new Walk, so no walk inherits the pop-ups or the swapped save system of
    // the one before.
    for (const Screen& s : screens) {
        Walk w;
        // ASSERT ends the whole test here, as measuring a screen that was not reached would mean
        // nothing. The checks below use EXPECT, so one run lists every misplaced control.
        ASSERT_TRUE(s.reach(w)) << s.name << ": could not be reached by taps";
        // The screen is reached once and then resized for each phone. No frames run in between, so
        // the run and the question's clock stand still while every size is measured.
        for (const Phone& phone : phones) {
            int width = phone.width, height = phone.height;
            w.engine->setScreenSize(width, height);
            w.engine->setSafeArea(phone.safe);
            std::string where =
                std::string(s.name) + " on " + std::to_string(width) + " x " + std::to_string(height);
            float scale = w.engine->uiArea().scale;
            engine::ScreenRect area = w.engine->uiArea().rect;
            // Both lists must be taken after the size and the safe area are set, since their
            // rectangles are those of the current layout.
            auto buttons = engine::UiEvents::tappableButtons(*w.engine);
            auto texts = engine::UiEvents::visibleTexts(*w.engine);
            // The loops below pass without a word on an empty list, so emptiness is checked
            // separately.
            EXPECT_FALSE(buttons.empty()) << where << ": nothing to tap";
            bool pauseUp =
                w.up("UI/Run/PausePopUp") || w.up("UI/Run/LastChancePopUp") || w.up("UI/Run/LoseScreenPopUp");
            // A pop-up that keeps its upright design on a screen on its side (none does now:
            // the report for grown-ups has a landscape design too) is measured by its own
            // column's scale, and not held to the landscape design's sizes in CSS pixels.
            const engine::UiArea screenArea = w.engine->uiArea();
            // True only when the screen is laid out in landscape but the object's own area is not;
            // on an upright screen it is always false.
            auto upright = [&](const engine::Object& o) { return screenArea.landscape && !screenArea.of(o).landscape; };
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const auto& b = buttons[i];
                // Uses the scale of the area this button belongs to, which can differ from that of
                // the screen as a whole.
                const float scale = screenArea.of(b.button->object()).scale;
                if (s.top)
                    EXPECT_TRUE(under(b.path, s.top))
                        << where << ": " << b.path << " lies outside the top pop-up";
                if (pauseUp) EXPECT_NE(b.path, "UI/Run/PauseBtn") << where;
                // 140 is in design units: at a scale of 0.5 a button must be at least 69.5 pixels
                // wide, the half pixel allowing for rounding.
                EXPECT_GE(b.rect.x1 - b.rect.x0, 140 * scale - 0.5f)
                    << where << ": " << b.path << " is too narrow";
                EXPECT_GE(b.rect.y1 - b.rect.y0, 140 * scale - 0.5f)
                    << where << ": " << b.path << " is too low";
                // The shorter side decides, so at 3x it must reach 132 device pixels.
                if (phone.dpr > 0 && !upright(b.button->object()))
                    EXPECT_GE(std::min(b.rect.x1 - b.rect.x0, b.rect.y1 - b.rect.y0), 44 * phone.dpr)
                        << where << ": " << b.path << " is smaller than 44 CSS pixels";
                EXPECT_TRUE(b.rect.x0 >= area.x0 - 0.5f && b.rect.y0 >= area.y0 - 0.5f &&
                            b.rect.x1 <= area.x1 + 0.5f && b.rect.y1 <= area.y1 + 0.5f)
                    << where << ": " << b.path << " leaves the safe area";
                // Starting at i + 1 visits each pair once. Overlapping buttons have a negative
                // gap, so they fail here too.
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_GE(gap(b.rect, buttons[j].rect), 24 * scale - 0.5f)
                        << where << ": " << b.path << " and " << buttons[j].path << " are too close";
            }
            engine::ScreenRect banner = engine::UiEvents::screenRect(w.at("UI/Hud/BannerPlace"));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const auto& t = texts[i];
                EXPECT_FALSE(overlaps(t.rect, banner)) << where << ": " << t.path << " lies over the banner";
                if (phone.dpr > 0 && !upright(*t.object)) {
                    // As the renderer sizes it: a text's own size, a button's label by its height.
                    const float scale = screenArea.of(*t.object).scale;
                    const auto* text = t.object->get<engine::Text>();
                    // A text component that holds the listed string is measured by its font size.
                    // Otherwise the size comes from the height, capped at 64 design units: at
                    // scale 1, a label 140 high gives 58.8 pixels, while one 200 high would give
                    // 84 and is held to 64.
                    float px = text && text->text() == t.text ? text->fontSize() * scale
                                                            : std::min((t.rect.y1 - t.rect.y0) * 0.42f, 64 * scale);
                    EXPECT_GE(px, 12 * phone.dpr) << where << ": " << t.path << " \"" << t.text
                                                   << "\" is smaller than 12 CSS pixels";
                }
                // Holds the left, right and bottom edges to the safe area; the top edge is not
                // compared.
                EXPECT_TRUE(t.rect.x0 >= area.x0 - 0.5f && t.rect.x1 <= area.x1 + 0.5f &&
                            t.rect.y1 <= area.y1 + 0.5f)
                    << where << ": " << t.path << " leaves the safe area";
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(overlaps(t.rect, texts[j].rect))
                        << where << ": " << t.path << " \"" << t.text << "\" lies over " << texts[j].path
                        << " \"" << texts[j].text << "\"";
            }
            for (const char* must : s.mustRead) {
                bool found = false;
                // Compares the whole path, so renaming an object in the scene means changing the
                // table as well. This also catches a screen whose texts are hidden, which the
                // loops above would pass over.
                for (const auto& t : texts) found = found || t.path == must;
                EXPECT_TRUE(found) << where << ": " << must << " cannot be read";
            }
        }
    }
}
