// A child's double or triple tap: the second tap of a control that opens a pop-up or a
// screen comes down where the first did, on whatever the new screen has there ("Choose
// questions" under Play, "Buy" under Avatars, "Questions" under the end screen's Menu). A
// screen that has just come up takes no tap for a quarter of a second (15 frames), and a
// tap after that works. Every pop-up and screen a tap opens, the second tap 1 to 14 frames
// later on each control of the new screen that lies under the finger, then a tap after
// the guard; the Escape key the same way; and the pause control in the second between
// "No, thanks" and the end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "GameProcess.h"
#include "engine/Ui.h"
#include "game/questions/MainPlayer.h"
#include "platform/KeySwipes.h"
#include "shared/Replay.h"

using fixture::GameProcess;

// A namespace of its own: in a unity build this file shares its batch with others.
namespace doubletap {

struct Child : GameProcess {
    Child() : GameProcess("city-calm") {
        engine->linkOpener = [](const std::string&) { return true; };
        frames(1);
    }
    // A finger's tap at a point: pressed in the next frame, released in the one after.
    void tapAt(float x, float y) {
        engine->pointer().queue({engine::PointerEvent::Down, x, y});
        frames(1);
        engine->pointer().queue({engine::PointerEvent::Up, x, y});
        frames(1);
    }
    engine::ScreenRect rect(const std::string& path) { return engine::UiEvents::screenRect(at(path)); }
    bool up(const std::string& path) { return at(path).active(); }
    MainPlayer& player() { return *gameplay().runner()->get<MainPlayer>(); }
    std::string wrongSide() {
        bool rightIsTrue = player().RightSentence->text == player().TrueQustion;
        return rightIsTrue ? "UI/Run/QustionPopUp/LeftAnswerBtn" : "UI/Run/QustionPopUp/RightAnswerBtn";
    }
    void finishAd() {
        if (engine->suspended()) engine->ads().player.finish();
    }
};

// Everything a tap could change: the game's state and clock, and what the player sees.
std::string snapshot(engine::Engine& e) {
    std::string s = sim::stateHash(e);
    for (auto& o : e.objects())
        if (o->active() && o->path().rfind("UI/", 0) == 0) s += "|" + o->path();
    for (auto& t : engine::UiEvents::visibleTexts(e)) s += "|" + t.text;
    return s;
}

// The screens a first tap starts from.
void menu(Child&) {}
void adLoaded(Child& c) {  // the free coins are offered once an advertisement has loaded
    ASSERT_TRUE(c.until([&] { return c.at("UI/Menu/MainMenuBtns/FreeCoinsBtn").get<engine::Button>()->interactable; }, 30));
}
void playPopUp(Child& c) { ASSERT_TRUE(c.tap("UI/Menu/MainMenuBtns/PlayBtn")); }
void kinds(Child& c) { ASSERT_TRUE(c.tap("UI/Menu/MainMenuBtns/DifficultyBtn")); }
void mixLevels(Child& c) {
    kinds(c);
    ASSERT_TRUE(c.tap("UI/DifficultyPopUp/MixBtn"));
}
void settings(Child& c) { ASSERT_TRUE(c.tap("UI/Menu/settingsBtn")); }
void gate(Child& c) {
    settings(c);
    ASSERT_TRUE(c.tap("UI/SettingsPopUp/PrivacyBtn"));
}
void shop(Child& c) { ASSERT_TRUE(c.tap("UI/Menu/MainMenuBtns/ShopBtn")); }
void stats(Child& c) { ASSERT_TRUE(c.tap("UI/Menu/StatsBtn")); }
void run(Child& c) {
    playPopUp(c);
    ASSERT_TRUE(c.tap("UI/PlayPopUp/StartBtn"));
    c.frames(30);
}
void paused(Child& c) {
    run(c);
    ASSERT_TRUE(c.tap("UI/Run/PauseBtn"));
}
void lastChance(Child& c) {
    run(c);
    ASSERT_TRUE(c.until([&] { return state::Gameplay.QustionTime && c.up("UI/Run/QustionPopUp"); }, 30));
    ASSERT_TRUE(c.tap(c.wrongSide()));
    ASSERT_TRUE(c.until([&] { return c.up("UI/Run/LastChancePopUp"); }, 5));
}
void endScreen(Child& c) {
    lastChance(c);
    ASSERT_TRUE(c.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
    ASSERT_TRUE(c.until([&] { return c.up("UI/Run/LoseScreenPopUp"); }, 3));
    c.frames(1);
    c.finishAd();  // the end of a run's interstitial
}

struct Opening {
    const char* name;
    void (*reach)(Child&);  // brings up the screen the first tap is made on
    const char* opener;     // the control the first tap hits
    const char* then;       // a control of the new screen (its closing one, mostly), or none
    bool ad = false;        // the first tap shows an advertisement, closed at once
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }

const Opening kOpenings[] = {
    {"Play", menu, "UI/Menu/MainMenuBtns/PlayBtn", "UI/PlayPopUp/CloseBtn"},
    {"Avatars", menu, "UI/Menu/MainMenuBtns/ShopBtn", "UI/ShopPopUp/CloseBtn"},
    {"Questions", menu, "UI/Menu/MainMenuBtns/DifficultyBtn", "UI/DifficultyPopUp/CloseBtn"},
    {"Stats", menu, "UI/Menu/StatsBtn", "UI/StatsPopUp/CloseBtn"},
    {"Settings", menu, "UI/Menu/settingsBtn", "UI/SettingsPopUp/CloseBtn"},
    {"Free coins", adLoaded, "UI/Menu/MainMenuBtns/FreeCoinsBtn", "UI/Menu/MainMenuBtns/PlayBtn", true},
    {"Choose questions", playPopUp, "UI/PlayPopUp/ChooseQuestionsBtn", "UI/DifficultyPopUp/CloseBtn"},
    {"Play's X", playPopUp, "UI/PlayPopUp/CloseBtn", "UI/Menu/MainMenuBtns/PlayBtn"},
    {"Run!", playPopUp, "UI/PlayPopUp/StartBtn", "UI/Run/PauseBtn"},
    {"Plus and minus", kinds, "UI/DifficultyPopUp/PlusAndMinusBtn", "UI/PlusAndMinusBtnPopUp/CloseBtn"},
    {"Times tables", kinds, "UI/DifficultyPopUp/DoubleAndDivideBtn", "UI/DoubleAndDivideBtnPopUp/CloseBtn"},
    {"Percentages", kinds, "UI/DifficultyPopUp/PresntegeBtn", "UI/PresntegeBtnPopUp/CloseBtn"},
    {"A mix of all", kinds, "UI/DifficultyPopUp/MixBtn", "UI/MixPopUp/CloseBtn"},
    {"Mix's OK", mixLevels, "UI/MixPopUp/CloseBtn", "UI/DifficultyPopUp/CloseBtn"},
    {"Questions' X", kinds, "UI/DifficultyPopUp/CloseBtn", "UI/Menu/MainMenuBtns/PlayBtn"},
    {"Privacy", settings, "UI/SettingsPopUp/PrivacyBtn", "UI/ParentalGate/CancelBtn"},
    {"Rate us", settings, "UI/SettingsPopUp/RateUsBtn", "UI/ParentalGate/CancelBtn"},
    {"Cancel", gate, "UI/ParentalGate/CancelBtn", "UI/SettingsPopUp/CloseBtn"},
    {"Settings' X", settings, "UI/SettingsPopUp/CloseBtn", "UI/Menu/settingsBtn"},
    {"Stats' X", stats, "UI/StatsPopUp/CloseBtn", "UI/Menu/StatsBtn"},
    {"Avatars' X", shop, "UI/ShopPopUp/CloseBtn", "UI/Menu/MainMenuBtns/ShopBtn"},
    {"Pause", run, "UI/Run/PauseBtn", "UI/Run/PausePopUp/ContinueBtn"},
    {"Go on", paused, "UI/Run/PausePopUp/ContinueBtn", "UI/Run/PauseBtn"},
    {"No, thanks", lastChance, "UI/Run/LastChancePopUp/GiveUpBtn", nullptr},
    {"Watch an ad to go on", lastChance, "UI/Run/LastChancePopUp/ReviveBtn", "UI/Run/PauseBtn", true},
    {"Run again", endScreen, "UI/Run/LoseScreenPopUp/RestartBtn", "UI/Run/PauseBtn"},
    {"Menu", endScreen, "UI/Run/LoseScreenPopUp/MenuBtn", "UI/Menu/MainMenuBtns/PlayBtn"},
    {"A heart for next time", endScreen, "UI/Run/LoseScreenPopUp/ExtraLifeBtn", "UI/Run/LoseScreenPopUp/RestartBtn",
     true},
};

// One child, up to the first tap on the opener (an advertisement it shows closed at once);
// clicks of every button from then on are counted.
struct Opened {
    Child child;
    engine::ScreenRect finger;  // where the first tap came down
    std::map<std::string, int> clicks;
    explicit Opened(const Opening& o) { open(o); }
    void open(const Opening& o) {
        o.reach(child);
        finger = child.rect(o.opener);
        // The first tap, on a screen that has settled: it must open what it opens.
        ASSERT_TRUE(child.tap(o.opener)) << o.opener;
        if (o.ad) {
            ASSERT_TRUE(child.engine->suspended()) << "no advertisement after " << o.opener;
            child.finishAd();
        }
        for (auto* b : child.engine->findComponents<engine::Button>())
            b->addListener([this, path = b->object().path()] { ++clicks[path]; });
    }
    // Waits out the guard: 15 frames after the first tap's release, or one frame more when
    // the game changes its screen in the frame after that release (the runner reads "No,
    // thanks" and a revival then).
    void settle() {
        child.frames(14);
        for (int more = 0; !child.engine->uiEvents().takesTapAt(child.engine->time() + 1.0 / 60); ++more) {
            ASSERT_LT(more, 1) << "the guard outlasted the frame after the tap";
            child.frames(1);
        }
    }
    int clicked() const {
        int n = 0;
        for (auto& [path, count] : clicks) n += count;
        return n;
    }
};

// The controls of the new screen under the finger of the first tap, each with the middle
// of the part of it under the finger; the finger's own middle when none lies there.
std::vector<std::pair<std::string, std::pair<float, float>>> underTheFinger(const Opening& o) {
    Opened first(o);
    first.settle();
    const engine::ScreenRect f = first.finger;
    std::vector<std::pair<std::string, std::pair<float, float>>> out;
    for (auto& b : engine::UiEvents::tappableButtons(*first.child.engine)) {
        float x0 = std::max(f.x0, b.rect.x0), x1 = std::min(f.x1, b.rect.x1);
        float y0 = std::max(f.y0, b.rect.y0), y1 = std::min(f.y1, b.rect.y1);
        if (x0 < x1 && y0 < y1) out.push_back({b.path, {(x0 + x1) / 2, (y0 + y1) / 2}});
    }
    if (out.empty()) out.push_back({"", {(f.x0 + f.x1) / 2, (f.y0 + f.y1) / 2}});
    return out;
}

class DoubleTap : public ::testing::TestWithParam<Opening> {};

TEST_P(DoubleTap, TheNewScreenTakesNoTapForAQuarterOfASecondAndEveryTapAfterIt) {
    const Opening& o = GetParam();
    for (auto& [target, at] : underTheFinger(o)) {
        SCOPED_TRACE(o.name + std::string(" then ") + (target.empty() ? "the finger's place" : target));
        for (int k : {1, 2, 5, 10, 14}) {
            // The second tap pressed k frames after the frame that opened the screen.
            Opened tapped(o);
            tapped.child.frames(k - 1);
            tapped.child.tapAt(at.first, at.second);
            Opened left(o);  // the same without it
            left.child.frames(k + 1);
            EXPECT_EQ(tapped.clicked(), 0) << "a second tap " << k << " frames later clicked something";
            EXPECT_EQ(snapshot(*tapped.child.engine), snapshot(*left.child.engine))
                << "a second tap " << k << " frames later changed the game";
        }
        if (target.empty()) continue;
        // A deliberate tap once the guard is over works.
        Opened later(o);
        later.settle();
        later.child.tapAt(at.first, at.second);
        EXPECT_EQ(later.clicks[target], 1) << "a tap 15 frames later on " << target << " was lost";
    }
    if (!o.then) return;
    // The new screen's own control takes a tap from the first frame after the guard.
    Opened later(o);
    later.settle();
    ASSERT_TRUE(later.child.up(o.then)) << o.then;
    engine::ScreenRect r = later.child.rect(o.then);
    later.child.tapAt((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    EXPECT_EQ(later.clicks[o.then], 1) << "a tap 15 frames later on " << o.then << " was lost";
}

INSTANTIATE_TEST_SUITE_P(EveryScreenATapOpens, DoubleTap, ::testing::ValuesIn(kOpenings), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The Escape key pauses and goes on as the pause control and "Go on" do: pressed twice
// quickly it pauses and stays paused; pressed again after the guard it goes on. The game
// is paused meanwhile (the runner's speed 0), which does not stop the guard's clock.
TEST(DoubleTap, EscapeTwiceQuicklyPausesAndAfterTheGuardGoesOn) {
    for (int k : {1, 2, 5, 10, 14, 15}) {
        Child c;
        run(c);
        platform::KeySwipes keys;
        keys.press(*c.engine, platform::KeySwipes::Key::Escape);
        ASSERT_TRUE(c.up("UI/Run/PausePopUp"));
        c.frames(k);
        keys.press(*c.engine, platform::KeySwipes::Key::Escape);
        c.frames(1);
        EXPECT_EQ(c.up("UI/Run/PausePopUp"), k < 15) << "Escape again " << k << " frames later";
        EXPECT_EQ(state::Gameplay.avatarMovmantSpeed, k < 15 ? 0.0f : 5.0f) << k;
    }
}

// The pause control has nothing to hold once the run is over: in the second between "No,
// thanks" and the end screen it is hidden, and a tap where it lies (or Escape) in any frame
// of that second changes nothing, the end screen coming in the frame it comes without them.
TEST(PauseControl, HiddenAndDeadBetweenNoThanksAndTheEndScreen) {
    auto giveUp = [](Child& c) {
        lastChance(c);
        ASSERT_TRUE(c.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
    };
    Child plain;
    giveUp(plain);
    int endsAfter = 0;
    while (!plain.up("UI/Run/LoseScreenPopUp") && endsAfter < 200) {
        EXPECT_FALSE(plain.up("UI/Run/PauseBtn")) << "frame " << endsAfter << " of the gap";
        plain.frames(1);
        ++endsAfter;
    }
    ASSERT_TRUE(plain.up("UI/Run/LoseScreenPopUp"));
    EXPECT_GE(endsAfter, 59);  // a second after the runner read "No, thanks"
    const std::string atTheEnd = snapshot(*plain.engine);
    engine::ScreenRect p = plain.rect("UI/Run/PauseBtn");
    float x = (p.x0 + p.x1) / 2, y = (p.y0 + p.y1) / 2;
    // Taps pressed in even frames of the gap, then in odd ones, and Escape in every one.
    for (int from : {0, 1, 2}) {
        SCOPED_TRACE(from == 2 ? "Escape" : from ? "taps from the second frame" : "taps from the first frame");
        Child c;
        giveUp(c);
        platform::KeySwipes keys;
        if (from == 1) c.frames(1);
        for (int f = from == 1 ? 1 : 0; f < endsAfter; ++f) {
            if (from == 2) {
                keys.press(*c.engine, platform::KeySwipes::Key::Escape);
                c.frames(1);
            } else {
                c.engine->pointer().queue({f % 2 == from ? engine::PointerEvent::Down : engine::PointerEvent::Up, x, y});
                c.frames(1);
            }
            EXPECT_FALSE(c.up("UI/Run/PausePopUp")) << "paused in frame " << f << " of the gap";
            ASSERT_EQ(c.up("UI/Run/LoseScreenPopUp"), f + 1 >= endsAfter) << "frame " << f;
        }
        EXPECT_EQ(snapshot(*c.engine), atTheEnd);
        EXPECT_EQ(state::MainPlayer.RunEndReason, 1);  // the wrong turn that opened the last chance
    }
}

// A child's burst of taps on one place: a single tap, or two or three taps 80, 120, 166 or
// 250 ms apart (press to press), each held for two frames, or pressed and released within
// one frame when the taps come closer than that. Every press from the second on lands
// while the screen or the control it put under the finger is still settling, and starts
// the guard again: the burst acts once, on the control that was under the finger when it
// began, and on nothing of what came up under it.
namespace tapburst {

struct Burst {
    int taps;
    int intervalMs;
};
const Burst kBursts[] = {{1, 0},   {2, 80},  {2, 120}, {2, 166}, {2, 250},
                         {3, 80},  {3, 120}, {3, 166}, {3, 250}};

std::string describe(const Burst& b) {
    return b.taps == 1 ? std::string("a single tap")
                       : std::to_string(b.taps) + " taps " + std::to_string(b.intervalMs) + " ms apart";
}

struct Counted {
    Child child;
    std::map<std::string, int> clicks;
    void count() {
        for (auto* b : child.engine->findComponents<engine::Button>())
            b->addListener([this, path = b->object().path()] { ++clicks[path]; });
    }
    int total() const {
        int n = 0;
        for (auto& [path, c] : clicks) n += c;
        return n;
    }
    std::string list() const {
        std::string s;
        for (auto& [path, c] : clicks) s += " " + path + " x" + std::to_string(c);
        return s;
    }
    // One frame, with an advertisement a tap showed closed at once (the quickest close);
    // the burst's later taps then land on the game's screen as it comes back.
    void frame() {
        child.frames(1);
        child.finishAd();
    }
    // The burst at (x, y), its first press in the next frame.
    void burst(const Burst& b, float x, float y) {
        const double frameMs = 1000.0 / 60;
        const int hold = b.taps > 1 && b.intervalMs < 3 * frameMs ? 0 : 2;
        std::vector<int> presses;
        for (int i = 0; i < b.taps; ++i) presses.push_back(static_cast<int>(std::lround(i * b.intervalMs / frameMs)));
        const int last = presses.back() + hold + 1;
        for (int f = 0; f <= last; ++f) {
            for (int p : presses) {
                if (f == p) child.engine->pointer().queue({engine::PointerEvent::Down, x, y});
                if (f == p + hold) child.engine->pointer().queue({engine::PointerEvent::Up, x, y});
            }
            frame();
        }
    }
};

class TapBurst : public ::testing::TestWithParam<Opening> {};

TEST_P(TapBurst, ActsOnceOnTheControlUnderTheFingerWhenItBegan) {
    const Opening& o = GetParam();
    for (const Burst& b : kBursts) {
        SCOPED_TRACE(std::string(o.name) + ", " + describe(b));
        Counted c;
        o.reach(c.child);
        // The burst begins on a screen that has settled.
        while (!c.child.engine->uiEvents().takesTapOn(c.child.at(o.opener).get<engine::Button>(),
                                                       c.child.engine->time() + 1.0 / 60))
            c.child.frames(1);
        c.count();
        engine::ScreenRect r = c.child.rect(o.opener);
        c.burst(b, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        EXPECT_EQ(c.clicks[o.opener], 1) << "clicked:" << c.list();
        EXPECT_EQ(c.total(), 1) << "clicked:" << c.list();
    }
}

// The openings of the double-tap table, and "Buy" with coins enough, which puts "Run with
// this one" under the finger.
void shopOnADearAvatar(Child& c) {
    state::Btns.MyCoins = 100000;
    shop(c);
    ASSERT_TRUE(c.tap("UI/ShopPopUp/RightArrowBtn"));
    ASSERT_TRUE(c.tap("UI/ShopPopUp/RightArrowBtn"));
    ASSERT_TRUE(c.up("UI/ShopPopUp/BuyBtn"));
}
std::vector<Opening> burstOpenings() {
    std::vector<Opening> all(std::begin(kOpenings), std::end(kOpenings));
    all.push_back({"Buy", shopOnADearAvatar, "UI/ShopPopUp/BuyBtn", "UI/ShopPopUp/UseBtn"});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryControlThatChangesTheScreen, TapBurst, ::testing::ValuesIn(burstOpenings()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A child tapping while running, on the place of an answer, the burst's first press in the
// very frame the question comes up (or one to four frames before it, the finger already
// down): no press that began before the answers had been up a quarter of a second answers
// them; a tap after the burst, once it has been quiet a quarter of a second, answers once.
TEST(TapBurst, AQuestionThatComesUpUnderATappingFingerIsNotAnsweredByIt) {
    // When the first question comes up, and where its answers lie: a run of its own before
    // (one game at a time: the class-wide records are the process's).
    int frames = 0;
    std::map<std::string, engine::ScreenRect> at;
    {
        Child probe;
        run(probe);
        while (!probe.up("UI/Run/QustionPopUp") && frames < 60 * 30) {
            probe.frames(1);
            ++frames;
        }
        ASSERT_TRUE(probe.up("UI/Run/QustionPopUp"));
        for (const char* side : {"UI/Run/QustionPopUp/LeftAnswerBtn", "UI/Run/QustionPopUp/RightAnswerBtn"})
            at[side] = probe.rect(side);
    }
    for (auto& [side, r] : at)
        for (int early : {0, 1, 4})
            for (const Burst& b : kBursts) {
                SCOPED_TRACE(side + ", first press " + std::to_string(early) + " frames before it, " + describe(b));
                Counted c;
                run(c.child);
                c.child.frames(frames - 1 - early);
                ASSERT_FALSE(c.child.up("UI/Run/QustionPopUp"));
                c.count();
                c.burst(b, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
                ASSERT_TRUE(c.child.until([&] { return c.child.up("UI/Run/QustionPopUp"); }, 1));
                EXPECT_EQ(c.total(), 0) << "clicked:" << c.list();
                ASSERT_TRUE(c.child.tap(side));  // waits out the guard, as a child who reads
                EXPECT_EQ(c.clicks[side], 1) << "a deliberate tap after the burst; clicked:" << c.list();
            }
}

}  // namespace tapburst

}  // namespace doubletap
