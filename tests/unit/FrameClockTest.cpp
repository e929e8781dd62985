// The platforms' game loop: fixed steps of 1/60 s for any display frame rate, the pointer's
// events each handed once, in order, to the step they belong to, and a whole run that plays
// the same on a slow phone as on a 60 Hz display.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <limits>
#include <thread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/Fields.h"
#include "engine/Ui.h"
#include "game/questions/MainPlayer.h"
#include "platform/FrameClock.h"
#include "platform/KeySwipes.h"
#include "platform/Signals.h"
#include "shared/Names.h"
#include "shared/Replay.h"

using platform::FrameClock;

namespace {

constexpr double kStep = FrameClock::kStep;

// Display frame times: `frames` of them from a pattern that repeats.
std::vector<double> frameTimes(std::vector<double> pattern, double seconds) {
    std::vector<double> out;
    double t = 0;
    for (std::size_t i = 0; t < seconds - 1e-9; ++i) {
        out.push_back(pattern[i % pattern.size()]);
        t += out.back();
    }
    return out;
}

TEST(FrameClock, StepsFollowTheDisplayTimeAtEveryFrameRate) {
    for (double fps : {144.0, 60.0, 50.0, 30.0, 20.0, 12.0, 6.0}) {
        FrameClock c;
        c.beginFrame(0);
        double now = 0;
        long steps = 0;
        int least = 1000, most = 0;
        const int frames = static_cast<int>(std::lround(3 * fps));
        for (int i = 1; i <= frames; ++i) {
            now = i / fps;
            int n = c.beginFrame(now);
            steps += n;
            least = std::min(least, n);
            most = std::max(most, n);
        }
        SCOPED_TRACE(fps);
        EXPECT_NEAR(steps, 180, 1) << "three seconds are 180 steps at any rate";
        // Evenly: each frame runs the steps of its time, rounded down or up.
        EXPECT_GE(least, static_cast<int>(std::floor(60 / fps + 1e-9)));
        EXPECT_LE(most, static_cast<int>(std::ceil(60 / fps - 1e-9)));
    }
}

TEST(FrameClock, IrregularFramesJitterAndStalls) {
    struct Case {
        const char* name;
        std::vector<double> times;  // the display frames' durations
        long steps;                 // the game steps they run
        int most;                   // the most steps of one frame
        bool oneEach = false;       // every frame runs one step
    };
    std::vector<double> stall = frameTimes({1.0 / 60}, 1);
    stall.push_back(5.0);  // the tab was hidden
    for (double t : frameTimes({1.0 / 60}, 1)) stall.push_back(t);
    const Case cases[] = {
        {"irregular", frameTimes({0.004, 0.033, 0.016, 0.070, 0.009, 0.025}, 3), 180, 5},
        {"60 Hz with jitter", frameTimes({1.0 / 60 - 0.0008, 1.0 / 60 + 0.0008}, 3), 180, 1, true},
        {"a long stall", stall, 60 + FrameClock::kMostSteps + 60, FrameClock::kMostSteps},
        {"a slower device than the cap", frameTimes({0.5}, 3), 6 * FrameClock::kMostSteps, FrameClock::kMostSteps},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FrameClock c;
        c.beginFrame(0);
        double now = 0;
        long steps = 0;
        int most = 0;
        bool oneEach = true;
        for (double dt : k.times) {
            int n = c.beginFrame(now += dt);
            steps += n;
            most = std::max(most, n);
            oneEach = oneEach && n == 1;
        }
        EXPECT_NEAR(steps, k.steps, 1);
        EXPECT_LE(most, k.most);
        if (k.oneEach) {
            EXPECT_TRUE(oneEach) << "a 60 Hz display's jitter runs no frame twice or not at all";
        }
    }
}

struct Timed {
    engine::PointerEvent e;
    double at;
};

// What the pointer got, step by step: the step's number (from the start) and its events.
struct Delivery {
    long step;
    engine::PointerEvent e;
};

std::vector<Delivery> deliver(const std::vector<Timed>& events, double fps, double seconds) {
    FrameClock c;
    engine::Pointer p;
    std::vector<Delivery> out;
    long step = 0;
    std::size_t next = 0;
    auto frame = [&](double now) {
        while (next < events.size() && events[next].at <= now) {
            c.queue(events[next].e, events[next].at);
            ++next;
        }
        int n = c.beginFrame(now);
        for (int i = 0; i < n; ++i, ++step) {
            c.deliver(p, i);
            int transitions = 0;
            for (const auto& e : p.pending()) {
                out.push_back({step, e});
                transitions += e.kind != engine::PointerEvent::Move;
            }
            EXPECT_LE(transitions, 1) << "one press or release per step, at " << fps << " fps";
            p.beginFrame();
        }
    };
    frame(0);
    const int frames = static_cast<int>(std::lround(seconds * fps));
    for (int i = 1; i <= frames; ++i) frame(i / fps);
    EXPECT_EQ(c.waiting(), 0u);
    return out;
}

// A minimised window's frames run no step, however long it stays away, and its events
// wait for the first step after it is shown again, which runs as after a stall.
TEST(FrameClock, AMinimisedWindowRunsNoStepUntilItIsShownAgain) {
    FrameClock c;
    c.beginFrame(0);
    double now = 0;
    c.queue({engine::PointerEvent::Down, 10, 10}, 0.5);
    for (int i = 0; i < 600 * 60; ++i) ASSERT_EQ(c.beginFrame(now += 1.0 / 60, false), 0);
    EXPECT_EQ(c.waiting(), 1u);
    EXPECT_EQ(c.beginFrame(now += 1.0 / 60), 1);
    engine::Pointer p;
    c.deliver(p, 0);
    EXPECT_EQ(c.waiting(), 0u);
    EXPECT_EQ(c.beginFrame(now += 1.0 / 60), 1);  // the time away was dropped
}

TEST(FrameClock, EventsReachTheirStepOnceAndInOrderAtEveryFrameRate) {
    using K = engine::PointerEvent;
    // In the middle of step n (whose end is n/60 s).
    auto mid = [](double n) { return (n - 0.5) / 60; };
    std::vector<Timed> events = {
        {{K::Down, 10, 10}, mid(12)}, {{K::Up, 10, 10}, mid(15)},  // a tap
        // A swipe: pressed, moved, released over a few steps.
        {{K::Down, 20, 20}, mid(40)}, {{K::Move, 60, 20}, mid(41)}, {{K::Move, 120, 20}, mid(42)},
        {{K::Up, 200, 20}, mid(44)},
        // A quick tap and a quick swipe: pressed and released within one step.
        {{K::Down, 30, 30}, mid(70)}, {{K::Up, 30, 30}, mid(70) + 0.001},
        {{K::Down, 40, 40}, mid(90)}, {{K::Move, 90, 40}, mid(90) + 0.001}, {{K::Up, 400, 40}, mid(90) + 0.002},
        // Moves alone, then a tap in the same step as the last of them.
        {{K::Move, 1, 1}, mid(100)}, {{K::Move, 2, 2}, mid(101)}, {{K::Down, 3, 3}, mid(101) + 0.001},
        {{K::Up, 3, 3}, mid(103)},
    };
    std::vector<Delivery> at60 = deliver(events, 60, 3);
    ASSERT_EQ(at60.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(at60[i].e.kind, events[i].e.kind) << i;
        EXPECT_EQ(at60[i].e.x, events[i].e.x) << i;
    }
    EXPECT_EQ(at60[0].step, 12);
    EXPECT_EQ(at60[1].step, 15);
    EXPECT_EQ(at60[6].step, 70);
    EXPECT_EQ(at60[7].step, 71) << "the quick tap's release comes in the step after its press";
    EXPECT_EQ(at60[9].step, 91) << "the quick swipe's move and release wait for the next step";
    EXPECT_EQ(at60[10].step, 91);
    EXPECT_EQ(at60[13].step, 101) << "a press joins the moves before it in its step";
    for (double fps : {144.0, 50.0, 30.0, 20.0, 12.0, 6.0}) {
        std::vector<Delivery> got = deliver(events, fps, 3);
        ASSERT_EQ(got.size(), events.size()) << fps;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].e.kind, events[i].e.kind) << fps << " fps, event " << i;
            EXPECT_EQ(got[i].e.x, events[i].e.x) << fps << " fps, event " << i;
            EXPECT_EQ(got[i].step, at60[i].step) << fps << " fps, event " << i << " in another step than at 60";
        }
    }
}

TEST(FrameClock, AKeysSwipeIsPressedAndReleasedInTwoStepsOfOneSlowFrame) {
    fixture::GameProcess g("city-calm");
    FrameClock c;
    platform::KeySwipes keys;
    keys.sink = [&](const engine::PointerEvent& e) { c.queue(e); };
    // Keys swipe in a run.
    g.click("UI/Menu/MainMenuBtns/PlayBtn");
    g.frames(2);
    g.click("UI/PlayPopUp/StartBtn");
    for (int i = 0; i < 120 && !g.at("UI/Run/MovmentBtns").active(); ++i) g.frames(1);
    ASSERT_TRUE(g.at("UI/Run/MovmentBtns").active());
    c.beginFrame(0);
    keys.press(*g.engine, platform::KeySwipes::Key::Left);
    std::vector<engine::PointerEvent> seen;
    int n = c.beginFrame(1.0 / 6);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i) {
        keys.beforeFrame(*g.engine);
        c.deliver(g.engine->pointer(), i);
        for (const auto& e : g.engine->pointer().pending()) seen.push_back(e);
        g.engine->frame(kStep);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, engine::PointerEvent::Down);
    EXPECT_EQ(seen[1].kind, engine::PointerEvent::Up);
    EXPECT_LT(seen[1].x, seen[0].x) << "a swipe to the left";
}

// A run played on a display at `fps` through the platforms' stepping. The player sees the
// game only at display frames and taps through the pointer; each question is answered
// wrongly and rightly by turns, with three lives so that each crash revives. The run is
// held at speed 14, where large frame steps once went wrong.
struct DisplayRun {
    fixture::GameProcess g{"city-calm"};
    FrameClock clock;
    double fps;
    long frame = 0;
    std::vector<Timed> hand;  // the player's events, in time order
    std::size_t next = 0;
    bool reacting;            // the player decides (or plays back a hand given)
    std::vector<std::string> outcomes, problems;
    sim::Names names{[this] { return g.engine.get(); }};

    DisplayRun(double rate, std::vector<Timed> given = {}) : fps(rate), hand(std::move(given)), reacting(hand.empty()) {
        clock.beginFrame(0);
        step(1);
    }
    double now() const { return frame / fps; }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            if (state::MainPlayer.SaveMyLifeChance < 3) state::MainPlayer.SaveMyLifeChance = 3;
            float& speed = state::Gameplay.avatarMovmantSpeed;
            if (speed > 0 && speed < 14) speed = 14;
            clock.deliver(g.engine->pointer(), i);
            g.engine->frame(kStep);
        }
    }
    void displayFrame() {
        ++frame;
        while (next < hand.size() && hand[next].at <= now()) {
            clock.queue(hand[next].e, hand[next].at);
            ++next;
        }
        step(clock.beginFrame(now()));
    }
    // A tap on a button from a little after now, once a control that has just come up
    // takes taps: pressed in the middle of a step, released three steps later.
    void tap(const std::string& path) {
        engine::ScreenRect r = engine::UiEvents::screenRect(g.at(path));
        float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        double at = (std::floor((now() + 0.3) * 60) + 0.5) / 60;
        hand.push_back({{engine::PointerEvent::Down, x, y}, at});
        hand.push_back({{engine::PointerEvent::Up, x, y}, at + 3 * kStep});
    }
    std::string street() { return engine::formatValue(names.field("runner.street")->get()); }
    void waitSeconds(double s) {
        for (double end = now() + s; now() < end;) displayFrame();
    }
    bool until(const std::function<bool()>& f, double s) {
        for (double end = now() + s; now() < end; displayFrame())
            if (f()) return true;
        return f();
    }
    bool up(const char* path) { return g.at(path).active(); }

    void play(int questions) {
        if (reacting) tap("UI/Menu/MainMenuBtns/PlayBtn");
        ASSERT_TRUE(until([&] { return up("UI/PlayPopUp"); }, 2));
        waitSeconds(0.5);
        if (reacting) tap("UI/PlayPopUp/StartBtn");
        for (int q = 0; q < questions; ++q) {
            if (!until([&] { return state::Gameplay.QustionTime && up("UI/Run/QustionPopUp"); }, 30)) {
                problems.push_back("no question " + std::to_string(q) + " (runner on " + street() + ")");
                return;
            }
            int wrong = state::Btns.MainWrongAnswers;
            bool lie = q % 2 == 0;
            auto* p = g.gameplay().runner()->get<MainPlayer>();
            bool rightIsTrue = p->RightSentence->text() == p->TrueQustion;
            if (reacting)
                tap(rightIsTrue != lie ? "UI/Run/QustionPopUp/RightAnswerBtn" : "UI/Run/QustionPopUp/LeftAnswerBtn");
            waitSeconds(2.5);
            bool crashed = state::Btns.MainWrongAnswers > wrong;
            outcomes.push_back(std::string(lie ? "wrong:" : "right:") + (crashed ? "crash" : "no crash"));
            if (crashed != lie) problems.push_back("question " + std::to_string(q) + ": " + outcomes.back());
            if (street().find("none") != std::string::npos)
                problems.push_back("question " + std::to_string(q) + ": the runner is off the road");
            waitSeconds(1);
        }
    }
};

TEST(FrameClock, AWholeRunPlaysTheSameAtTwentyAndSixFramesASecondAsAtSixty) {
    // The player at 60 fps; the same hand on slower displays reaches the same state.
    DisplayRun at60(60);
    at60.play(4);
    EXPECT_TRUE(at60.problems.empty()) << at60.problems.front();
    ASSERT_EQ(at60.outcomes.size(), 4u);
    const double end = std::ceil(at60.now()) + 1;
    at60.waitSeconds(end - at60.now());
    std::string hash = sim::stateHash(*at60.g.engine);
    for (double fps : {20.0, 6.0}) {
        SCOPED_TRACE(fps);
        DisplayRun slow(fps, at60.hand);
        slow.play(4);
        EXPECT_TRUE(slow.problems.empty()) << slow.problems.front();
        EXPECT_EQ(slow.outcomes, at60.outcomes);
        slow.waitSeconds(end - slow.now());
        EXPECT_NEAR(slow.now(), end, 1e-9);
        EXPECT_EQ(sim::stateHash(*slow.g.engine), hash);
    }
}

TEST(FrameClock, APlayerOnASlowDisplayCrashesOnEachWrongAnswerAndRunsOn) {
    // Players who see the game only at the display's frames, and tap when they see it.
    for (double fps : {30.0, 20.0, 15.0, 12.0, 6.0}) {
        SCOPED_TRACE(fps);
        DisplayRun run(fps);
        run.play(4);
        EXPECT_TRUE(run.problems.empty()) << run.problems.front();
        EXPECT_EQ(run.outcomes.size(), 4u);
    }
}

}  // namespace

// The window's wait before a frame: never negative and never longer than a frame, whatever
// the clock says (a clock stepped back, one that jumped ahead, one that is broken).
TEST(FrameClock, AWindowNeverWaitsLongerThanAFrame) {
    constexpr double kFrame = 1.0 / 60;
    struct Case {
        double sinceLast, wait;
    };
    for (Case c : std::vector<Case>{{0, kFrame},
                                    {kFrame / 4, kFrame * 3 / 4},
                                    {kFrame, 0},
                                    {0.5, 0},
                                    {-1e-3, kFrame},
                                    {-3600, kFrame},
                                    {-1e300, kFrame},
                                    {std::nan(""), kFrame},
                                    {-std::numeric_limits<double>::infinity(), kFrame},
                                    {std::numeric_limits<double>::infinity(), kFrame}}) {
        double w = FrameClock::waitBefore(c.sinceLast, kFrame);
        EXPECT_NEAR(w, c.wait, 1e-12) << c.sinceLast;
        EXPECT_GE(w, 0) << c.sinceLast;
        EXPECT_LE(w, kFrame) << c.sinceLast;
    }
}

// A signal that comes while the window waits ends the wait at once (the handler the game
// installs does not restart what it interrupts).
TEST(FrameClock, ASignalEndsTheWindowsWait) {
    struct sigaction sa {}, was{};
    sa.sa_handler = [](int) {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &was), 0);
    pthread_t sleeper = pthread_self();
    std::thread poke([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(sleeper, SIGUSR1);
    });
    auto t0 = std::chrono::steady_clock::now();
    platform::sleepUnlessSignalled(1.0);
    double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    poke.join();
    sigaction(SIGUSR1, &was, nullptr);
    EXPECT_LT(slept, 0.9) << "the wait ran on after the signal";
    // Nor does anything sleep for a negative time or longer than a second.
    t0 = std::chrono::steady_clock::now();
    platform::sleepUnlessSignalled(-1e9);
    platform::sleepUnlessSignalled(std::nan(""));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.5);
}
