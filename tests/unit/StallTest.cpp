// A slow phone that a call interrupts. One story of a run in the city, played through the
// platforms' game loop (the frame clock: steps of 1/60 s, at most ten for one display
// frame, the rest of a longer frame dropped) at display rates of 20 to 144 frames a second,
// and through the simulator's own frame lengths: a true answer, a wrong one and its crash,
// the last chance, the revival, a true answer, a wrong one and the end screen. Around each
// of these moments, in every frame from a little before to a little after, comes a
// disturbance: a stalled display frame (0.1 s to 5 s), a pause by the control or by Escape
// held from one frame to ten minutes, the game sent to the background (a save point) and
// then given no frames for the length of a call, the desktop's window minimised (display
// frames that run no step) or left behind another window (its frames run on). Wherever the
// child could have tapped Pause, going to the background pauses the run at once, and the
// child comes back to the pause pop-up, the runner where it was and facing as it faced;
// elsewhere (the last chance, an advertisement, the end of the run) nothing is paused.
//
// Every step runs under a watchdog: the runner stands on the road and moves unless
// something explains why not, at most one pop-up is up and the sums never show under the
// pause, under which the runner neither moves nor turns, a question never opens twice in a step, a question's time runs out only after its
// whole time of the run's own (pauses and dropped time left out), a true answer never ends
// in a crash. Each disturbed story ends as the undisturbed one did: the same answers,
// crashes and end, the same counts in the progress record saved at the call and read after a
// relaunch, and one entry in the practice record for each question asked.
//
// NS_STALL_SWEEP=1 runs every rate, offset and hold (ten minutes of live frames included);
// NS_STALL_SCENE=city plays the disturbed tables in the city with obstacles, the built-in
// player swiping past them.
// NS_CITY_ANSWERS below 150 (the sanitizer run) keeps the cheap rows only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "game/questions/MainPlayer.h"
#include "game/questions/Practice.h"
#include "game/state/Asked.h"
#include "platform/FrameClock.h"
#include "platform/Background.h"
#include "platform/KeySwipes.h"
#include "scene/City.h"
#include "shared/Bot.h"

using fixture::GameProcess;

namespace stall {

bool sweep() {
    const char* v = std::getenv("NS_STALL_SWEEP");
    return v && std::atoi(v) > 0;
}
bool shortRuns() {
    const char* v = std::getenv("NS_CITY_ANSWERS");
    return v && std::atoi(v) > 0 && std::atoi(v) < 150;
}

double questionSeconds() {
    int stage = state::MainPlayer.TimerTime;
    float base = stage == 1 ? 0.05f : stage == 2 ? 0.04f : 0.03f;
    return 100.0 * (state::Btns.AvatarSkillValue + base);
}

// The moments of the story a disturbance is placed around.
enum Mark { Opens, Answer, Crash, LastChance, Revive, Revived, RevivalQuestion, EndScreen, kMarks };
const char* markName(int m) {
    static const char* names[] = {"a question opening",     "a true answer",  "the crash",
                                  "the last chance",        "the revive tap", "the revival",
                                  "the revival's question", "the end screen"};
    return names[m];
}

enum class Way { None, Stall, PauseControl, PauseEscape, Call, Minimised, FocusLost };
const char* wayName(Way w) {
    switch (w) {
        case Way::None:
            return "nothing";
        case Way::Stall:
            return "a stalled frame";
        case Way::PauseControl:
            return "the pause control";
        case Way::PauseEscape:
            return "Escape";
        case Way::Call:
            return "a call (background, no frames)";
        case Way::Minimised:
            return "minimised (background, frames without steps)";
        case Way::FocusLost:
            return "the window behind another (background, the frames run on)";
    }
    return "?";
}

struct Disturbance {
    Way way = Way::None;
    double seconds = 0;  // the stalled frame's length, or how long the pause or the call holds
    long at = -1;        // the display frame it comes in
};

// How the story went: what a disturbance must leave as it was.
struct Outcome {
    std::vector<int> outcomes;  // of each question asked, in order
    int right = 0, wrong = 0, runs = 0, endReason = 0;
    std::size_t practice = 0;
    long marks[kMarks];
    bool operator==(const Outcome& o) const {
        return outcomes == o.outcomes && right == o.right && wrong == o.wrong && runs == o.runs &&
               endReason == o.endReason && practice == o.practice;
    }
    std::string text() const {
        std::ostringstream s;
        s << "outcomes";
        for (int o : outcomes) s << ' ' << o;
        s << ", right " << right << ", wrong " << wrong << ", runs " << runs << ", end " << endReason
          << ", practice entries " << practice;
        return s.str();
    }
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.text();
}

struct Phone : GameProcess {
    platform::FrameClock clock;
    platform::KeySwipes keys;
    double now = 0;  // the display's clock
    int rate = 60;   // display frames a second
    bool throughClock =
        true;            // false: each display frame is one engine frame of 1 / rate (the simulator's fps)
    double think = 0.5;  // seconds of the run's own time before each answer
    long tick = 0;       // display frames so far
    std::string why;     // what the watchdog saw, empty while all is well

    std::vector<scene::RoadArea*> roads;
    scene::RoadArea* lastRoad = nullptr;
    std::uint64_t generation = 0;  // the scene the roads are of
    engine::Vec3 last{};
    float lastYaw = 0;
    bool pausedWas = false;
    double stillFor = 0;
    std::int64_t seenOpened = 0, seenEnded = 0;
    double openedRun = 0, openedWhole = 0;
    int asked = 0;  // questions opened in the run
    std::vector<int> outcomes;
    int wrongPlanned = 0;  // false answers given so far
    bool lastChanceWas = false, endWas = false, suspendedWas = false;
    double lastChanceSince = 0;
    bool reviveTapped = false;
    bool behindAnother = false;  // the window is behind another: its frames go on
    long marks[kMarks];

    sim::Bot dodger;  // in the city with obstacles: swipes past them, never answers
    explicit Phone(std::uint64_t seed, const char* scene = "city-calm") : GameProcess(scene) {
        dodger.delay = 1e9;
        dodger.on = std::string(scene) == "city";
        std::fill(std::begin(marks), std::end(marks), -1L);
        engine->random().reseed(seed);
        engine->frame(1.0 / 60);
        roads = engine->findComponents<scene::RoadArea>();
        generation = engine->sceneGeneration();
        // The keys' swipes go through the clock, as on the platforms.
        keys.sink = [this](const engine::PointerEvent& e) {
            if (throughClock)
                clock.queue(e);
            else
                engine->pointer().queue(e);
        };
    }
    MainPlayer& runner() { return *gameplay().runner()->get<MainPlayer>(); }
    engine::Object& avatar() { return *gameplay().runner(); }
    bool up(const char* path) { return at(path).active(); }
    bool paused() { return up("UI/Run/PausePopUp"); }
    bool questionOpen() { return state::Gameplay.QustionTime && runner().QustionTimePopUp->active(); }
    bool ended() { return runner().LoseScreenPopUp->active(); }
    bool lastChance() { return runner().LastChancePopUp->active(); }
    bool trueIsRight() { return runner().RightSentence->text() == runner().TrueQustion; }
    double runTime() { return state::runTime(engine->time()); }
    bool onRoad() {
        engine::Vec3 p = avatar().position();
        if (lastRoad && lastRoad->contains(p)) return true;
        for (auto* r : roads)
            if (r->contains(p)) return (lastRoad = r), true;
        return false;
    }
    void fault(const std::string& what) {
        if (!why.empty()) return;
        std::ostringstream s;
        s << what << " at " << engine->time() << " s (display frame " << tick << ")";
        why = s.str();
    }
    void mark(Mark m) {
        if (marks[m] < 0) marks[m] = tick;
    }

    // One engine step of `dt` and the watchdog after it.
    void step(double dt) {
        if (!paused()) dodger.beforeFrame(*engine);
        engine->frame(dt);
        if (engine->sceneGeneration() != generation) {  // "Run again": the new scene's roads
            generation = engine->sceneGeneration();
            roads = engine->findComponents<scene::RoadArea>();
            lastRoad = nullptr;
        }
        if (engine->suspended()) return;
        int popUps = paused() + lastChance() + ended();
        if (popUps > 1) fault(std::to_string(popUps) + " pop-ups up at once");
        if (paused() && (up("UI/Run/QustionPopUp/LeftAnswerBtn") || up("UI/Run/QustionPopUp/RightAnswerBtn")))
            fault("the sums show under the pause pop-up");
        engine::Vec3 p = avatar().position();
        if (!onRoad() && !ended()) fault("off the road");
        bool moved = std::fabs(p.x - last.x) + std::fabs(p.z - last.z) > 1e-5f;
        // Under the pause pop-up the picture stands: the runner neither moves nor turns (a
        // corner's turn or a revival's half turn under way waits for Continue).
        if (paused() && pausedWas) {
            if (moved || std::fabs(p.y - last.y) > 1e-5f) fault("the runner moved under the pause pop-up");
            if (std::fabs(avatar().yaw() - lastYaw) > 1e-3f)
                fault("the runner turned under the pause pop-up, from " + std::to_string(lastYaw) + " to " +
                      std::to_string(avatar().yaw()));
        }
        pausedWas = paused();
        lastYaw = avatar().yaw();
        last = p;
        bool explained = questionOpen() || lastChance() || ended() || paused();
        stillFor = moved || explained ? 0 : stillFor + dt;
        if (stillFor > 2) fault("stuck, speed " + std::to_string(state::Gameplay.avatarMovmantSpeed));
        const state::AskedRecord& a = state::Asked;
        if (a.Opened - seenOpened > 1) fault("two questions opened in one step");
        if (a.Opened != seenOpened) {
            seenOpened = a.Opened;
            ++asked;
            openedRun = runTime();
            openedWhole = questionSeconds();
        }
        if (a.Ended - seenEnded > 1) fault("two questions ended in one step");
        if (a.Ended != seenEnded) {
            seenEnded = a.Ended;
            outcomes.push_back(a.Outcome);
            if (a.Outcome == state::AskedRecord::TimeOut) {
                double had = runTime() - openedRun;
                if (had < openedWhole - 1e-6)
                    fault("a question ran out after " + std::to_string(had) + " s of its " +
                          std::to_string(openedWhole) + " s");
                else
                    fault("a question ran out although the child answers after " + std::to_string(think) +
                          " s");
            }
        }
        if (state::Btns.MainWrongAnswers > wrongPlanned) fault("a true answer crashed");
    }

    // One display frame of `seconds`: the platform's steps, or one engine frame of that length.
    void display(double seconds, bool shown = true) {
        ++tick;
        if (!shown) {  // nothing runs, and no one is there to close an advertisement
            now += seconds;
            clock.beginFrame(now, false);
            return;
        }
        if (engine->suspended()) {
            // An advertisement is watched through; the game does not run meanwhile.
            engine->ads().player.finish();
            suspendedWas = true;
            return;
        }
        if (suspendedWas) {
            suspendedWas = false;
            mark(Revived);
        }
        if (!throughClock) {
            keys.beforeFrame(*engine);
            step(seconds);
            return;
        }
        now += seconds;
        // As the window does: while behind another, a run that can be paused is.
        if (behindAnother) platform::stillAway(*engine);
        int n = clock.beginFrame(now, shown);
        for (int i = 0; i < n && why.empty(); ++i) {
            keys.beforeFrame(*engine);
            clock.deliver(engine->pointer(), i);
            step(platform::FrameClock::kStep);
        }
    }
    void frame() {
        display(1.0 / rate);
        if (std::getenv("NS_STALL_TRACE"))
            std::printf(
                "%ld t=%.3f pause=%d last=%d end=%d q=%d speed=%.1f wrong=%d reason=%d ad=%d yaw=%.0f "
                "ps=%.1f\n",
                tick, engine->time(), paused(), lastChance(), ended(), questionOpen(),
                state::Gameplay.avatarMovmantSpeed, state::Btns.MainWrongAnswers,
                state::MainPlayer.RunEndReason, engine->suspended(), avatar().yaw(),
                state::Gameplay.PauseMovmentSpeed);
    }

    // A finger's event at the display's time: the platform's clock hands it to the step it
    // falls in (at most one press or release a step), else the next engine frame takes it.
    void finger(const engine::PointerEvent& e) {
        if (throughClock)
            clock.queue(e, now);
        else
            engine->pointer().queue(e);
    }

    // Display frames until the clock has handed every event to a step (a fast display
    // runs no step in some of its frames).
    void drain() {
        for (int k = 0; throughClock && clock.waiting() > 0 && k < 100 && why.empty(); ++k) frame();
    }

    // A finger's tap on a control: pressed in one display frame, released in the next,
    // after waiting for a new screen to take taps. False when it could not be tapped.
    bool tap(const char* path) {
        for (int waited = 0;; ++waited) {
            auto* b = at(path).get<engine::Button>();
            engine::ScreenRect r = engine::UiEvents::screenRect(at(path));
            float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
            if (engine::UiEvents::hit(*engine, x, y) != b) return false;
            if (engine->uiEvents().takesTapOn(b, engine->time() + 1.0 / 60)) {
                finger({engine::PointerEvent::Down, x, y});
                frame();
                finger({engine::PointerEvent::Up, x, y});
                frame();
                drain();
                return true;
            }
            if (waited == 600) return false;
            frame();
        }
    }
    // A finger on the pause control whatever is over it (a pop-up may cover it).
    void pressPause() {
        engine::ScreenRect r = engine::UiEvents::screenRect(at("UI/Run/PauseBtn"));
        float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        finger({engine::PointerEvent::Down, x, y});
        frame();
        finger({engine::PointerEvent::Up, x, y});
        frame();
        drain();
    }

    // Continue, by the way the pause came: Escape again, else a tap on Continue.
    void resume(Way way) {
        for (int tries = 0; paused() && tries < 120 && why.empty(); ++tries) {
            if (way == Way::PauseEscape) {
                // A key pressed again while the new screen's guard holds starts the guard
                // again: the child presses once and looks.
                keys.press(*engine, platform::KeySwipes::Key::Escape);
                frame();
                for (int k = 0; k < rate / 2 && paused() && why.empty(); ++k) frame();
            } else if (!tap("UI/Run/PausePopUp/ContinueBtn")) {
                frame();
            }
        }
        if (paused()) fault("Continue did not take the pause away");
    }

    void disturb(const Disturbance& d) {
        switch (d.way) {
            case Way::None:
                break;
            case Way::Stall:
                display(d.seconds);
                break;
            case Way::PauseControl:
            case Way::PauseEscape: {
                if (d.way == Way::PauseControl)
                    pressPause();
                else
                    keys.press(*engine, platform::KeySwipes::Key::Escape);
                // A pause that a pop-up's dim kept from the control is no pause: the child
                // plays on.
                if (!paused()) break;
                long n = std::max(1L, std::lround(d.seconds * rate));
                for (long k = 0; k < n && why.empty(); ++k) display(1.0 / rate);
                resume(d.way);
                break;
            }
            case Way::Call:
            case Way::Minimised:
            case Way::FocusLost:
                away(d);
                break;
        }
    }

    // Whether the child could tap Pause now: the control is up, nothing lies over it, and
    // the run is not over (in the second before the end screen it pauses nothing).
    bool pauseCouldBeTapped() {
        if (engine->suspended() || paused() || state::MainPlayer.RunOver) return false;
        engine::Object& b = at("UI/Run/PauseBtn");
        engine::ScreenRect r = engine::UiEvents::screenRect(b);
        return engine::UiEvents::hit(*engine, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2) == b.get<engine::Button>();
    }

    // The platform's trip away: what its clock still holds for the game is dropped.
    void goAway() {
        clock.dropWaiting();
        platform::goToBackground(*engine);
    }

    // The game goes to the background (a save point) for the length of a call, minimised
    // or behind another window. Where the child could have tapped Pause, the run is paused
    // at once: it comes back to the pause pop-up with the runner where it was, facing as
    // it faced, and a question's bar where it stood. Elsewhere (the last chance, an
    // advertisement, the end of the run) nothing is paused and the game does what it did:
    // a minimised window waits, a window behind another runs on.
    void away(const Disturbance& d) {
        const bool couldPause = pauseCouldBeTapped();
        const bool lastChanceWasUp = lastChance(), endWasUp = ended();
        goAway();
        if (couldPause != paused()) {
            fault(couldPause ? "gone to the background, the run was not paused"
                             : "gone to the background, a pause came where none could be tapped");
            return;
        }
        const engine::Vec3 at = avatar().position();
        const float yaw = avatar().yaw();
        const bool asking = questionOpen();
        const float bar = runner().TimeTillEndOfQustion ? runner().TimeTillEndOfQustion->value() : 0;
        const long n = std::max(1L, std::lround(d.seconds * rate));
        if (d.way == Way::Call) {
            display(d.seconds);  // no frames while the call lasts: one long one after it
        } else {
            behindAnother = d.way == Way::FocusLost;
            for (long k = 0; k < n && why.empty(); ++k) display(1.0 / rate, d.way == Way::FocusLost);
            behindAnother = false;
        }
        if (!why.empty()) return;
        if (couldPause) {
            engine::Vec3 now = avatar().position();
            if (!paused()) fault("came back to a run that was not paused");
            else if (std::fabs(now.x - at.x) + std::fabs(now.y - at.y) + std::fabs(now.z - at.z) > 1e-5f)
                fault("the runner moved while the game was away");
            else if (std::fabs(avatar().yaw() - yaw) > 1e-3f)
                fault("the runner turned while the game was away");
            else if (asking && (!questionOpen() || runner().TimeTillEndOfQustion->value() != bar))
                fault("the question's clock ran while the game was away");
            resume(d.way);
        } else if (d.way == Way::Minimised && (lastChance() != lastChanceWasUp || ended() != endWasUp)) {
            // A minimised window runs no step: its screen waits for the child.
            fault("the screen changed while the window was minimised");
        } else if (paused()) {
            // Behind another window a run that could not be paused as the child went (the
            // last chance's revival) was paused as soon as it could be: Continue.
            if (d.way != Way::FocusLost) fault("a pause came where none could be tapped");
            else resume(d.way);
        }
    }

    // The story: questions 0 and 2 and on answered truly, 1 and 3 falsely; the crash of
    // question 1 revived by an advertisement half a second into the last chance, that of
    // question 3 the end of the run. Returns how it went; `why` says what the watchdog saw.
    Outcome play(const Disturbance& d) {
        startRun();
        bool disturbed = false;
        long endAt = -1;
        for (long guard = 0; guard < 400 * rate && why.empty(); ++guard) {
            if (!disturbed && d.way != Way::None && tick == d.at) {
                disturbed = true;
                disturb(d);
                continue;
            }
            // The child: answers after its think time of the run's own.
            if (questionOpen() && up("UI/Run/QustionPopUp/RightAnswerBtn") &&
                runTime() - openedRun >= think) {
                bool lie = asked == 2 || asked == 4;
                if (lie) ++wrongPlanned;
                if (!lie) mark(Answer);
                (trueIsRight() != lie ? gameplay().RightAnswerBtn : gameplay().LeftAnswerBtn)->click();
            }
            if (lastChance() && !lastChanceWas) lastChanceSince = engine->time();
            lastChanceWas = lastChance();
            if (lastChance() && !reviveTapped && engine->time() - lastChanceSince >= 0.5) {
                reviveTapped = true;
                mark(Revive);
                if (!gameplay().runner()->get<MainPlayer>()->LastChancePopUp->active() ||
                    !click("UI/Run/LastChancePopUp/ReviveBtn"))
                    fault("no revival could be asked for");
            }
            std::int64_t openedBefore = state::Asked.Opened;
            int wrongBefore = state::Btns.MainWrongAnswers;
            bool lastChanceBefore = lastChance(), endBefore = ended();
            frame();
            if (state::Asked.Opened != openedBefore) mark(reviveTapped ? RevivalQuestion : Opens);
            if (state::Btns.MainWrongAnswers != wrongBefore) mark(Crash);
            if (lastChance() && !lastChanceBefore) mark(LastChance);
            if (ended() && !endBefore) {
                mark(EndScreen);
                endAt = tick;
            }
            if (endAt >= 0 && tick - endAt > 2 * rate) break;
        }
        if (why.empty() && !ended()) fault("the story did not end");
        Outcome o;
        o.outcomes = outcomes;
        o.right = state::Btns.MainStatsCorrectAnswers;
        o.wrong = state::Btns.MainWrongAnswers;
        o.runs = state::Btns.MainStatsRuns;
        o.endReason = state::MainPlayer.RunEndReason;
        o.practice = practice::Book.entries.size();
        std::copy(std::begin(marks), std::end(marks), std::begin(o.marks));
        if (why.empty() && o.practice != outcomes.size())
            fault("the practice record holds " + std::to_string(o.practice) + " answers of " +
                  std::to_string(outcomes.size()));
        return o;
    }
};


// A played story with nothing in its way, at a display rate through the platforms' loop.
struct Story {
    int rate;
    bool throughClock;
    double think;
    std::uint64_t seed;
    const char* scene = "city-calm";
};

std::string storyName(const Story& s) {
    std::ostringstream o;
    o << s.scene << ", " << (s.throughClock ? "display " : "engine frames at ") << s.rate
      << " a second, think " << s.think << " s, seed " << s.seed;
    return o.str();
}

Outcome playStory(const Story& s, const Disturbance& d, std::string& why, Outcome* after = nullptr) {
    Phone p(s.seed, s.scene);
    p.rate = s.rate;
    p.throughClock = s.throughClock;
    p.think = s.think;
    Outcome o = p.play(d);
    why = p.why;
    if (why.empty() && after) {
        // The phone is put away (a save point) and the game launched again: the record holds
        // what the run left.
        p.engine->background();
        p.relaunch();
        after->right = state::Btns.MainStatsCorrectAnswers;
        after->wrong = state::Btns.MainWrongAnswers;
        after->runs = state::Btns.MainStatsRuns;
    }
    return o;
}

// Every display rate and the simulator's own frame lengths, in both cities (the one with
// obstacles played by the built-in player's dodging): the story ends the same.
TEST(Stall, TheStoryPlaysTheSameAtEveryFrameRate) {
    for (const char* scene : {"city-calm", "city"}) {
        SCOPED_TRACE(scene);
        std::string why;
        Outcome ref = playStory({60, true, 0.5, 7, scene}, {}, why);
        ASSERT_EQ(why, "");
        ASSERT_GE(ref.outcomes.size(), 4u) << ref.text();
        if (const char* one =
                std::getenv("NS_STALL_ONE")) {  // one disturbed story, traced: MARK OFFSET WAY SECONDS
            int m, off, way;
            double sec;
            if (std::sscanf(one, "%d %d %d %lf", &m, &off, &way, &sec) == 4) {
                setenv("NS_STALL_TRACE", "1", 1);
                Outcome o =
                    playStory({20, true, 0.5, 7}, {static_cast<Way>(way), sec, ref.marks[m] + off}, why);
                std::printf("%s\n%s\n", why.c_str(), o.text().c_str());
                unsetenv("NS_STALL_TRACE");
            }
        }
        if (std::getenv("NS_STALL_SHOW")) {
            std::printf("%s\n", ref.text().c_str());
            for (int m = 0; m < kMarks; ++m) std::printf("  %s: %ld\n", markName(m), ref.marks[m]);
        }
        for (int rate : {20, 30, 60, 144})
            for (bool throughClock : {true, false})
                for (double think : {0.1, 0.5, 4.9}) {
                    Story s{rate, throughClock, think, 7, scene};
                    Outcome after;
                    Outcome o = playStory(s, {}, why, &after);
                    SCOPED_TRACE(storyName(s));
                    ASSERT_EQ(why, "");
                    EXPECT_EQ(o.outcomes, ref.outcomes) << o.text() << " against " << ref.text();
                    EXPECT_EQ(after.right, o.right);
                    EXPECT_EQ(after.wrong, o.wrong);
                    EXPECT_EQ(after.runs, o.runs);
                }
    }
}

// The scene of the disturbed tables: NS_STALL_SCENE=city plays them in the city with
// obstacles, the built-in player dodging.
const char* tableScene() {
    const char* v = std::getenv("NS_STALL_SCENE");
    return v && *v ? v : "city-calm";
}

// Around every moment of the story, in every frame from a little before to a little after:
// a stalled frame, a pause held, a call, the window minimised. The story ends as it did
// undisturbed, and the record read after a relaunch holds what the run left.
void disturbedStories(const std::vector<int>& rates, bool throughClock, const std::vector<Disturbance>& ways,
                      const std::vector<int>& offsets, std::uint64_t seed, int onlyMark = -1,
                      double think = 0.5, const std::vector<int>& marks = {}) {
    for (int rate : rates) {
        Story s{rate, throughClock, think, seed, tableScene()};
        std::string why;
        Outcome ref = playStory(s, {}, why);
        ASSERT_EQ(why, "") << storyName(s);
        for (int m = 0; m < kMarks; ++m)
            for (int off : offsets) {
                if (onlyMark >= 0 && m != onlyMark) continue;
                if (!marks.empty() && std::find(marks.begin(), marks.end(), m) == marks.end()) continue;
                for (Disturbance d : ways) {
                    ASSERT_GE(ref.marks[m], 0) << markName(m) << ", " << storyName(s);
                    d.at = ref.marks[m] + off;
                    std::ostringstream cell;
                    cell << wayName(d.way) << " (" << d.seconds << " s) " << off << " display frames from "
                         << markName(m) << ", " << storyName(s);
                    Outcome after;
                    const char* traced =
                        std::getenv("NS_STALL_CELL");  // traces the cells whose name holds it
                    if (traced && cell.str().find(traced) != std::string::npos)
                        setenv("NS_STALL_TRACE", "1", 1);
                    Outcome o = playStory(s, d, why, &after);
                    unsetenv("NS_STALL_TRACE");
                    EXPECT_EQ(why, "") << cell.str();
                    if (!why.empty()) continue;
                    EXPECT_EQ(o, ref) << o.text() << " against " << ref.text() << "; " << cell.str();
                    EXPECT_EQ(after.right, o.right) << cell.str();
                    EXPECT_EQ(after.wrong, o.wrong) << cell.str();
                    EXPECT_EQ(after.runs, o.runs) << cell.str();
                }
            }
    }
}

std::vector<int> offsets() {
    if (sweep()) return {-3, -2, -1, 0, 1, 2, 3};
    return {-1, 0, 1};
}

TEST(Stall, APhoneThatStallsOrIsCalledAwayAroundEveryMomentLosesNothing) {
    std::vector<Disturbance> ways = {
        {Way::Stall, 0.1},
        {Way::Stall, 0.25},
        {Way::Stall, 1},
        {Way::Stall, 5},
        {Way::PauseControl, 1.0 / 60},
        {Way::PauseControl, 1},
        {Way::PauseControl, 10},
        {Way::PauseEscape, 1.0 / 60},
        {Way::PauseEscape, 10},
        {Way::Call, 1},
        {Way::Call, 10},
        {Way::Call, 600},
        {Way::Minimised, 1.0 / 60},
        {Way::Minimised, 10},
        {Way::FocusLost, 1.0 / 60},
        {Way::FocusLost, 1},
    };
    if (sweep()) {
        for (Way w : {Way::PauseControl, Way::PauseEscape, Way::Minimised}) ways.push_back({w, 600});
        ways.push_back({Way::FocusLost, 2});
    }
    std::vector<int> rates = sweep() ? std::vector<int>{20, 30, 60, 144} : std::vector<int>{20};
    if (shortRuns()) {
        ways = {{Way::Stall, 5}, {Way::PauseControl, 1}, {Way::Call, 600}, {Way::Minimised, 1.0 / 60}};
        rates = {20};
    }
    disturbedStories(rates, true, ways, shortRuns() ? std::vector<int>{0} : offsets(), 7);
}

// A child who answers at the last safe moment (two steps before the 5 s run out): Escape, a
// call or the window minimised around the question's opening or the answer, and a stall or
// the pause control as it opens, cost none of its time. (A stalled frame that spans the last safe moment
// leaves the child no frame to answer in: the question has had its whole time, and what
// the child saw stood still meanwhile.)
TEST(Stall, TheLastSafeAnswerStaysSafeWhateverComesAroundTheQuestion) {
    std::vector<Disturbance> pauses = {{Way::PauseEscape, 10}, {Way::Call, 600}, {Way::Minimised, 10}};
    // The control's tap takes two frames of its own, which the child spends on it.
    std::vector<Disturbance> stalls = {{Way::Stall, 0.25}, {Way::Stall, 5}, {Way::PauseControl, 1}};
    if (shortRuns()) pauses = {{Way::Call, 600}}, stalls = {{Way::Stall, 5}};
    const std::vector<int> rates = {sweep() ? 144 : 60};
    const double last = 5.0 - 2.0 / 60;
    const std::vector<int> at = shortRuns() ? std::vector<int>{0} : offsets();
    disturbedStories(rates, true, pauses, at, 7, -1, last, {Opens, Answer, RevivalQuestion});
    disturbedStories(rates, true, stalls, at, 7, -1, last, {Opens, RevivalQuestion});
}

// The rows that found two faults, each its own cell. A pause in the step in which the
// runner reaches the barrier (its contact comes a step later): the last chance opened under
// the pause pop-up, ran out there, and Continue ran the runner on. A pause in the revival's
// half turn (the game sent to the background there): the last chance's hold of the road
// ended it when the countdown finished, and the runner ran on under the pause pop-up into
// a question it never saw.
TEST(Stall, APauseAsTheRunnerCrashesOrTurnsBackHoldsUntilContinue) {
    struct Row {
        int rate;
        Disturbance d;
        Mark mark;
        int offset;
    };
    const Row rows[] = {
        {60, {Way::Call, 1}, Crash, -1},         {60, {Way::PauseEscape, 10}, LastChance, -1},
        {60, {Way::PauseControl, 1}, Crash, -3}, {144, {Way::Minimised, 1.0 / 60}, Crash, -2},
        {60, {Way::Minimised, 10}, Revived, 0},  {20, {Way::Minimised, 600}, Revive, 1},
        {144, {Way::Minimised, 10}, Revived, 2},
    };
    for (const Row& r : rows) disturbedStories({r.rate}, true, {r.d}, {r.offset}, 7, r.mark);
}

// A tap whose release comes in the same events as the trip away (the window losing the focus
// or minimised, the page hidden): the release on Continue does not take away the pause the
// trip brought, and a tap on "Run again" just before it does not start a run that plays on
// with no one there behind another window. Each row: the control, and the display frame of
// the trip away counted from the release's (-1 the frame before it, 0 its own, 1 the next).
TEST(Stall, ATapThatComesWithTheTripAwayDoesNotPlayOnWithNoOneThere) {
    struct Row {
        const char* control;
        int away;
        bool behindAnother;  // else minimised
        int rate;            // the display's frames a second: a slow phone, a usual one, a fast screen
    };
    std::vector<Row> rows;
    for (const char* c : {"UI/Run/PausePopUp/ContinueBtn", "UI/Run/LoseScreenPopUp/RestartBtn"})
        for (int away : {-1, 0, 1, 2})
            for (bool behind : {true, false})
                for (int rate : {20, 60, 144}) rows.push_back({c, away, behind, rate});
    for (const Row& r : rows) {
        const bool restart = std::string(r.control).find("Restart") != std::string::npos;
        SCOPED_TRACE(std::string(r.control) + ", away at " + std::to_string(r.away) +
                     (r.behindAnother ? ", behind another window" : ", minimised") + ", " + std::to_string(r.rate) +
                     " frames a second");
        Phone p(7);
        p.rate = r.rate;
        auto seconds = [&](double t) { return static_cast<int>(t * r.rate); };  // display frames
        p.startRun();
        for (int k = 0; k < seconds(1.5); ++k) p.frame();
        if (restart) {
            // A false answer, the last chance given up: the end screen.
            for (int k = 0; k < seconds(60) && !(p.questionOpen() && p.up("UI/Run/QustionPopUp/RightAnswerBtn")); ++k)
                p.frame();
            ASSERT_TRUE(p.questionOpen());
            ++p.wrongPlanned;
            (p.trueIsRight() ? p.gameplay().LeftAnswerBtn : p.gameplay().RightAnswerBtn)->click();
            for (int k = 0; k < seconds(10) && !p.lastChance() && !p.ended(); ++k) p.frame();
            for (int k = 0; k < seconds(1) && p.lastChance() && !p.up("UI/Run/LastChancePopUp/GiveUpBtn"); ++k) p.frame();
            if (p.lastChance()) ASSERT_TRUE(p.click("UI/Run/LastChancePopUp/GiveUpBtn"));
            for (int k = 0; k < seconds(10) && !p.ended(); ++k) p.frame();
            ASSERT_TRUE(p.ended()) << p.why;
            for (int k = 0; k < seconds(3); ++k) p.frame();
            if (p.engine->suspended()) p.engine->ads().player.finish();
            for (int k = 0; k < seconds(1); ++k) p.frame();
        } else {
            p.pressPause();
            ASSERT_TRUE(p.paused());
            for (int k = 0; k < seconds(0.5); ++k) p.frame();
        }
        ASSERT_TRUE(p.why.empty()) << p.why;
        engine::ScreenRect rect = engine::UiEvents::screenRect(p.at(r.control));
        float x = (rect.x0 + rect.x1) / 2, y = (rect.y0 + rect.y1) / 2;
        p.finger({engine::PointerEvent::Down, x, y});
        p.frame();
        if (r.away == -1) p.goAway();
        p.finger({engine::PointerEvent::Up, x, y});
        if (r.away == 0) p.goAway();  // the release and the trip in the same events
        p.frame();
        for (int k = 1; k < r.away; ++k) p.frame();
        if (r.away >= 1) p.goAway();
        // Away for ten seconds: no one crashed or ran out of time meanwhile, and a run under
        // way waits under its pause pop-up (a minimised window runs no step at all).
        const int wrong = state::Btns.MainWrongAnswers;
        const double time = p.engine->time();
        for (int k = 0; k < seconds(10); ++k) {
            p.behindAnother = r.behindAnother;
            p.display(1.0 / r.rate, r.behindAnother);
        }
        p.behindAnother = false;
        EXPECT_TRUE(p.why.empty()) << p.why;
        EXPECT_EQ(state::Btns.MainWrongAnswers, wrong) << "a crash while the child was away";
        EXPECT_FALSE(p.lastChance());
        if (!r.behindAnother)
            EXPECT_EQ(p.engine->time(), time) << "a minimised window ran the game";
        else if (state::MainPlayer.GameStarted && !state::MainPlayer.RunOver)
            EXPECT_TRUE(p.paused()) << "the run played on while the child was away";
        if (!restart) EXPECT_TRUE(p.paused());
    }
}

// The simulator's own frame lengths (`fps` from 1 to 1000) reach the game unclamped, where
// the platforms' clock never gives it more than 1/60 s a step: one frame of a twentieth of a
// second (the slowest the simulator's scripts play at) around every moment of the story at
// 60. Longer ones carry the runner that far in one frame: from a tenth of a second on, a
// frame just before the barrier leaves the crashed runner past the edge of the junction.
TEST(Stall, OneLongEngineFrameAroundEveryMomentLosesNothing) {
    std::vector<Disturbance> ways = {{Way::Stall, 0.05}, {Way::Stall, 1.0 / 30}};
    if (const char* v = std::getenv("NS_STALL_RAW"))  // a longer frame to try: NS_STALL_RAW=0.25
        ways.push_back({Way::Stall, std::atof(v)});
    disturbedStories({60}, false, ways, shortRuns() ? std::vector<int>{0} : offsets(), 11);
}

}  // namespace stall
