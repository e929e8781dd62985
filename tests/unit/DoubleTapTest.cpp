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
#include <cstdio>
#include <cstdlib>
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
        bool rightIsTrue = player().RightSentence->text() == player().TrueQustion;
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
    ASSERT_TRUE(c.until([&] { return c.at("UI/Menu/MainMenuBtns/FreeCoinsBtn").get<engine::Button>()->interactable(); }, 30));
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

// A hand that keeps tapping one place, 3 to 12 taps a second (each tap held two frames, or
// half the time between two taps),
// on the menu's Play, on the shop's right arrow and where a question's left answer lies.
// Play opens its pop-up under the hand (the burst beginning on a menu still settling after
// the shop was closed, as it settles, and half a second after); the arrow's taps begin as
// the shop comes up, a twelfth and a third of a second after; the answer's a third of a
// second before the question comes up, in its frame and a sixth of a second after. The
// guard refuses the taps of the burst that met the change, but not for long: a tap is
// taken at most three quarters of a second, the hold and one tap's interval after the
// change (1.1 s at 3 taps a second, 0.9 s at 12), so a question is answered, its time
// never runs out under a tapping hand, and no press that began before the answers had
// been up a quarter of a second answers them; and from then on every tap counts.
// NS_TAP_SHOW=1 prints how long each row waited.
namespace keeptapping {

constexpr int kRhythms[] = {3, 4, 5, 6, 8, 10, 12};
// Frames a tap is held: two, or half the time between two taps.
int holdOf(int perSecond, bool longHold) {
    return longHold ? std::max(2, 30 / perSecond) : 2;
}
// The latest the first tap after a change may be taken, in seconds: the last press that
// starts the guard again comes within half a second of the change, its release a hold
// later, the guard a quarter second after that, then the next press (and its release).
double heardWithin(int perSecond, int hold) {
    return engine::UiEvents::kBurstSeconds + engine::UiEvents::kSettleSeconds + 1.0 / perSecond +
           2.0 * hold / 60 + 1.0 / 60;
}

struct Hand {
    Counted c;
    long frame = 0;  // frames since the hand began: the first is frame 1
    long lastPress = -1;
    // Each click with the frame it came in and the frame of the press it ended.
    struct Click {
        std::string path;
        long at, pressed;
    };
    std::vector<Click> clicks;
    void count() {
        for (auto* b : c.child.engine->findComponents<engine::Button>())
            b->addListener([this, path = b->object().path()] { clicks.push_back({path, frame, lastPress}); });
    }
    int hold = 2;
    // One frame of a hand tapping (x, y) `perSecond` times a second from frame `from`.
    void step(int perSecond, long from, float x, float y) {
        const long t = frame - from;
        auto pressAt = [&](long i) { return std::lround(i * 60.0 / perSecond); };
        if (t >= 0) {
            const long i = std::lround(t * perSecond / 60.0);
            for (long k : {i - 1, i, i + 1}) {
                if (k < 0) continue;
                if (pressAt(k) == t) {
                    c.child.engine->pointer().queue({engine::PointerEvent::Down, x, y});
                    lastPress = frame + 1;  // the frame that takes it
                }
                if (pressAt(k) + hold == t) c.child.engine->pointer().queue({engine::PointerEvent::Up, x, y});
            }
        }
        ++frame;
        c.frame();
    }
};

engine::ScreenRect middle(Child& c, const char* path, float& x, float& y) {
    engine::ScreenRect r = c.rect(path);
    x = (r.x0 + r.x1) / 2;
    y = (r.y0 + r.y1) / 2;
    return r;
}

void show(const std::string& row, double waited) {
    if (std::getenv("NS_TAP_SHOW"))
        std::printf("%-90s first tap taken %.3f s after the change\n", row.c_str(), waited);
}

TEST(KeepTapping, OnPlayTheNewPopUpTakesATapWithinASecond) {
    struct Start {
        const char* name;
        int afterClose;  // frames after the shop's X opened the menu again
    };
    const Start starts[] = {
        {"on a menu still settling", 1}, {"as the menu settles", 15}, {"half a second later", 45}};
    for (int perSecond : kRhythms)
        for (bool longHold : {false, true})
            for (const Start& st : starts) {
                const std::string row = std::to_string(perSecond) + " taps a second on Play, held " +
                                        std::to_string(holdOf(perSecond, longHold)) + " frames, " + st.name;
                SCOPED_TRACE(row);
                Hand h;
                h.hold = holdOf(perSecond, longHold);
                shop(h.c.child);
                ASSERT_TRUE(h.c.child.tap("UI/ShopPopUp/CloseBtn"));
                h.c.child.frames(st.afterClose - 1);
                h.count();
                float x, y;
                middle(h.c.child, "UI/Menu/MainMenuBtns/PlayBtn", x, y);
                long opened = -1;
                for (int f = 0; f < 4 * 60; ++f) {
                    h.step(perSecond, 0, x, y);
                    if (opened < 0 && h.c.child.up("UI/PlayPopUp")) opened = h.frame;
                    if (h.clicks.size() >= 2) break;
                }
                ASSERT_GE(opened, 0) << "Play never opened";
                ASSERT_GE(h.clicks.size(), 1u);
                EXPECT_EQ(h.clicks[0].path, "UI/Menu/MainMenuBtns/PlayBtn");
                ASSERT_EQ(h.clicks.size(), 2u) << "the hand was never heard again";
                // The tap after it lands on what the pop-up has under the finger, once.
                EXPECT_NE(h.clicks[1].path, "UI/Menu/MainMenuBtns/PlayBtn");
                const double waited = (h.clicks[1].at - opened) / 60.0;
                EXPECT_LE(waited, heardWithin(perSecond, h.hold));
                EXPECT_GE(h.clicks[1].pressed - opened, 15)
                    << "a tap pressed in the pop-up's first quarter second";
                show(row, waited);
            }
}

TEST(KeepTapping, OnTheShopsArrowEveryTapCountsOnceTheShopHasSettled) {
    for (int perSecond : kRhythms)
        for (bool longHold : {false, true})
            for (int from : {0, 5, 20}) {
                const std::string row = std::to_string(perSecond) +
                                        " taps a second on the shop's arrow, held " +
                                        std::to_string(holdOf(perSecond, longHold)) + " frames, from " +
                                        std::to_string(from) + " frames after it opened";
                SCOPED_TRACE(row);
                Hand h;
                h.hold = holdOf(perSecond, longHold);
                shop(h.c.child);  // opened in the frame of the tap's release
                h.count();
                float x, y;
                middle(h.c.child, "UI/ShopPopUp/RightArrowBtn", x, y);
                int presses = 0;
                for (int f = 0; f < from + 3 * 60; ++f) {
                    const long before = h.lastPress;
                    h.step(perSecond, from, x, y);
                    if (h.lastPress != before) ++presses;
                }
                ASSERT_FALSE(h.clicks.empty()) << "no arrow tap was taken";
                for (const auto& k : h.clicks) EXPECT_EQ(k.path, "UI/ShopPopUp/RightArrowBtn");
                const double waited = h.clicks[0].at / 60.0;  // the shop came up in frame 0
                EXPECT_LE(waited, heardWithin(perSecond, h.hold));
                // From the first tap taken on, every press steps one avatar on (the last one's
                // release may fall after the hand stops).
                int after = 0;
                for (const auto& k : h.clicks) after += k.pressed >= h.clicks[0].pressed;
                int pressesSince = 0;
                for (long i = 0, t = 0; t < h.frame; ++i) {
                    t = from + std::lround(i * 60.0 / perSecond);
                    if (t + 1 >= h.clicks[0].pressed && t + 1 + h.hold <= h.frame) ++pressesSince;
                }
                EXPECT_EQ(after, pressesSince) << presses << " presses in all";
                show(row, waited);
            }
}

TEST(KeepTapping, AQuestionThatComesUpUnderATappingHandIsAnsweredWithinASecond) {
    // When the first question comes up, and where its left answer lies.
    int frames = 0;
    engine::ScreenRect r;
    {
        Child probe;
        run(probe);
        while (!probe.up("UI/Run/QustionPopUp") && frames < 60 * 30) {
            probe.frames(1);
            ++frames;
        }
        ASSERT_TRUE(probe.up("UI/Run/QustionPopUp"));
        r = probe.rect("UI/Run/QustionPopUp/LeftAnswerBtn");
    }
    const float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
    for (int perSecond : kRhythms)
        for (bool longHold : {false, true})
            for (int start : {-20, 0, 10}) {  // frames from the question's coming up
                const std::string row = std::to_string(perSecond) + " taps a second on an answer, held " +
                                        std::to_string(holdOf(perSecond, longHold)) + " frames, from " +
                                        std::to_string(start) + " frames after it came up";
                SCOPED_TRACE(row);
                Hand h;
                h.hold = holdOf(perSecond, longHold);
                run(h.c.child);
                const int lead = 20;  // the hand's frames before the question
                h.c.child.frames(frames - lead);
                ASSERT_FALSE(h.c.child.up("UI/Run/QustionPopUp"));
                h.count();
                long opened = -1;
                for (int f = 0; f < lead + 6 * 60 && h.clicks.empty(); ++f) {
                    h.step(perSecond, lead + start, x, y);
                    if (opened < 0 && h.c.child.up("UI/Run/QustionPopUp")) opened = h.frame;
                    ASSERT_FALSE(h.c.child.up("UI/Run/LoseScreenPopUp"))
                        << "the question ran out under the hand";
                }
                ASSERT_GE(opened, 0);
                ASSERT_FALSE(h.clicks.empty()) << "never answered";
                EXPECT_EQ(h.clicks[0].path, "UI/Run/QustionPopUp/LeftAnswerBtn");
                EXPECT_GE(h.clicks[0].pressed - opened, 15)
                    << "a press from before the answers settled answered";
                const double waited = (h.clicks[0].at - opened) / 60.0;
                EXPECT_LE(waited, heardWithin(perSecond, h.hold));
                show(row, waited);
            }
}

}  // namespace keeptapping

}  // namespace tapburst

}  // namespace doubletap
