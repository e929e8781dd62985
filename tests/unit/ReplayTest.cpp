// Replays: a recorded session played back headless ends in the same state, every time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "platform/Background.h"
#include "platform/KeySwipes.h"
#include "shared/Replay.h"
#include "shared/Simulator.h"

TEST(Replay, ARecordedBotRunPlaysBackToTheSameState) {
    TempDir dir;
    state::resetAll();
    std::ostringstream out, err;
    sim::Options o;
    o.scene = "city";
    o.seed = 77;
    o.saveDir = dir.path.string();
    std::string live;
    sim::Replay recorded;
    {
        sim::Simulator s(o, out, err);
        s.startRecording();
        int n = 0;
        // A player's session: taps and swipes only (the bot swipes and taps too).
        for (const char* line : {"frames 40", "click UI/Menu/MainMenuBtns/FreeCoinsBtn", "ads finish", "frames 5",
                                 "bot on 0.7", "click UI/Menu/MainMenuBtns/PlayBtn", "click UI/PlayPopUp/StartBtn",
                                 "seconds 40", "click UI/Run/PauseBtn", "seconds 2", "click UI/Run/PausePopUp/ContinueBtn",
                                 "seconds 20"})
            ASSERT_EQ(s.runLine(line, ++n), -1) << line << ": " << err.str();
        live = sim::stateHash(s.engine());
        recorded = s.replay();
        ASSERT_TRUE(sim::keepReplay(dir.path.string(), recorded));
    }
    EXPECT_GT(recorded.frames.size(), 2000u);
    state::resetAll();
    sim::Playback once = sim::play(recorded);
    EXPECT_EQ(once.hash, live);
    EXPECT_EQ(once.frames, recorded.frames.size());

    // Through the file, and again: the same end.
    std::ifstream in(dir.path / "replays" / "replay-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    sim::Replay parsed;
    std::string problem;
    ASSERT_TRUE(sim::Replay::parse(text.str(), parsed, problem)) << problem;
    EXPECT_EQ(sim::play(parsed).hash, live);
    EXPECT_EQ(sim::play(parsed).hash, live);

    // A single tap moved gives another end.
    for (auto& f : parsed.frames)
        if (!f.events.empty()) {
            f.events[0].x += 400;
            break;
        }
    EXPECT_NE(sim::play(parsed).hash, live);
}

// A session a call interrupted: the game went to the background in a run (saved, paused),
// stayed behind another window for two seconds, and the child came back to Continue. The
// trip away is written down with the frames, so the replay pauses where the session did.
TEST(Replay, ASessionThatWentAwayPlaysBackToTheSameState) {
    TempDir dir;
    state::resetAll();
    std::ostringstream out, err;
    sim::Options o;
    o.scene = "city";
    o.seed = 78;
    o.saveDir = dir.path.string();
    std::string live;
    sim::Replay recorded;
    {
        sim::Simulator s(o, out, err);
        s.startRecording();
        int n = 0;
        auto run = [&](const char* line) { return s.runLine(line, ++n); };
        for (const char* line : {"frames 40", "bot on 0.7", "click UI/Menu/MainMenuBtns/PlayBtn",
                                 "click UI/PlayPopUp/StartBtn", "seconds 12"})
            ASSERT_EQ(run(line), -1) << line << ": " << err.str();
        platform::goToBackground(s.engine());
        s.noteAway('g');
        for (int k = 0; k < 120; ++k) {
            platform::stillAway(s.engine());
            s.noteAway('w');
            ASSERT_EQ(run("frames 1"), -1);
        }
        ASSERT_EQ(run("expect Gameplay.PausePopUp == shown"), -1) << err.str();
        for (const char* line : {"click UI/Run/PausePopUp/ContinueBtn", "seconds 15"})
            ASSERT_EQ(run(line), -1) << line << ": " << err.str();
        live = sim::stateHash(s.engine());
        recorded = s.replay();
    }
    sim::Replay parsed;
    std::string problem;
    ASSERT_TRUE(sim::Replay::parse(recorded.text(), parsed, problem)) << problem;
    EXPECT_NE(recorded.text().find("\nb g\n"), std::string::npos);
    state::resetAll();
    EXPECT_EQ(sim::play(parsed).hash, live);
    // Without the trip away the run would not have paused: another end.
    for (auto& f : parsed.frames) f.away = 0;
    EXPECT_NE(sim::play(parsed).hash, live);
}

TEST(Replay, OnlyTheLastFewReplaysAreKept) {
    TempDir dir;
    sim::Replay r;
    r.scene = "city";
    for (int i = 0; i < 5; ++i) {
        r.seed = i;
        ASSERT_TRUE(sim::keepReplay(dir.path.string(), r, 3));
    }
    auto replays = dir.path / "replays";
    EXPECT_TRUE(std::filesystem::exists(replays / "replay-3.txt"));
    EXPECT_FALSE(std::filesystem::exists(replays / "replay-4.txt"));
    sim::Replay newest;
    std::string problem;
    std::ifstream in(replays / "replay-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(sim::Replay::parse(text.str(), newest, problem));
    EXPECT_EQ(newest.seed, 4u);
}

TEST(Replay, AFileThatIsNoReplayIsRefused) {
    sim::Replay r;
    std::string problem;
    for (const char* bad : {"", "hello", "numberstreet-replay 1\nscene moon\n", "numberstreet-replay 1\nscene city\nf 5\n",
                            "numberstreet-replay 1\nscene city\np x 1 2\nf 0.01\n",
                            "numberstreet-replay 1\nscene city\nk U\nf 0.01\n", "numberstreet-replay 1\nscene city\nk EL\nf 0.01\n",
                            "numberstreet-replay 1\nscene city\nk\nf 0.01\n", "numberstreet-replay 1\nscene city\nb x\nf 0.01\n"})
        EXPECT_FALSE(sim::Replay::parse(bad, r, problem)) << bad;
    // Files within the 32 MB that would fill the memory: a save line nested a million levels
    // deep, and more frames than any session records. Refused before they are built.
    const std::string head = "numberstreet-replay 1\nscene city\n";
    std::string deep = head + "save " + std::string(1000000, '[') + std::string(1000000, ']') + "\n";
    EXPECT_FALSE(sim::Replay::parse(deep, r, problem));
    EXPECT_EQ(problem, "line 3 cannot be read");
    std::string frames = head;
    for (std::size_t i = 0; i <= sim::Replay::kMostFrames; ++i) frames += "f 0\n";
    EXPECT_FALSE(sim::Replay::parse(frames, r, problem));
    EXPECT_EQ(problem, "line " + std::to_string(sim::Replay::kMostFrames + 3) + " cannot be read");
    frames.resize(frames.size() - 4);  // exactly as many as a session records: a replay
    EXPECT_TRUE(sim::Replay::parse(frames, r, problem)) << problem;
    EXPECT_EQ(r.frames.size(), sim::Replay::kMostFrames);
}

// What may be named as a replay instead of one: refused with the reason, never a hang on a
// pipe or the memory filled by a device.
TEST(Replay, AReplayPathThatIsNoFileIsRefusedUnread) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::path pipe = dir.path / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path / "zero");
    fs::create_symlink("loop", dir.path / "loop");
    std::ofstream(dir.path / "big") << "numberstreet-replay 1\n" << std::string(sim::Replay::kMostBytes, '#');
    struct Case {
        fs::path path;
        const char* problem;
    };
    for (const Case& c : std::vector<Case>{{pipe, "is not a file"},
                                           {dir.path / "zero", "is not a file"},
                                           {dir.path, "is not a file"},
                                           {dir.path / "loop", "cannot be read"},
                                           {dir.path / "none", "cannot be read"},
                                           {dir.path / "big", "is larger than 32 MB"}}) {
        sim::Replay r;
        std::string problem;
        EXPECT_FALSE(sim::Replay::readFile(c.path.string(), r, problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
}

// A long session: the replay stops at its bound and says so, playback ends where it stopped,
// and the file grows by the new frames only, rotated once per session.
TEST(Replay, ALongSessionIsBoundedAndItsFileOnlyGrows) {
    TempDir dir;
    auto replays = dir.path / "replays";
    std::filesystem::create_directories(replays);
    { std::ofstream(replays / "replay-1.txt") << "numberstreet-replay 1\nscene city\nseed 5\n"; }
    sim::Replay r;
    r.scene = "straight";
    r.seed = 9;
    sim::ReplayWriter writer(dir.path.string(), 3);
    ASSERT_TRUE(writer.write(r));
    EXPECT_TRUE(std::filesystem::exists(replays / "replay-2.txt"));  // the older one moved down once
    std::size_t added = 0;
    for (std::size_t i = 0; i < sim::Replay::kMostFrames + 500; ++i) {
        sim::Replay::Frame f;
        f.dt = 1.0 / 60;
        if (i == 10) f.events.push_back({engine::PointerEvent::Down, 540, 960});
        if (i == 11) f.events.push_back({engine::PointerEvent::Up, 900, 960});
        if (i == 12) f.safeChanged = true, f.safe = {0, 80, 0, 120};
        if (r.add(f)) ++added;
        if (i % 20000 == 0) {
            ASSERT_TRUE(writer.write(r));
            EXPECT_LT(writer.lastWritten(), 20000u * 30);  // only what is new
        }
    }
    ASSERT_TRUE(writer.write(r));
    ASSERT_TRUE(writer.write(r));
    EXPECT_EQ(writer.lastWritten(), 0u);
    EXPECT_EQ(added, sim::Replay::kMostFrames);
    EXPECT_TRUE(r.truncated);
    EXPECT_FALSE(std::filesystem::exists(replays / "replay-3.txt"));  // no rotation after the first write

    std::ifstream in(replays / "replay-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), r.text());
    EXPECT_LT(text.str().size(), 3u << 20);
    sim::Replay parsed;
    std::string problem;
    ASSERT_TRUE(sim::Replay::parse(text.str(), parsed, problem)) << problem;
    EXPECT_TRUE(parsed.truncated);
    EXPECT_EQ(parsed.frames.size(), sim::Replay::kMostFrames);
    EXPECT_TRUE(parsed.frames[12].safeChanged);
    EXPECT_EQ(parsed.frames[12].safe.top, 120);
    EXPECT_EQ(sim::play(parsed).hash, sim::play(r).hash);
}

// A replay holds the record it began with: it is made as the record is, whatever the umask
// and whatever lies at its name, and it is on the disk after every write, so a session
// killed outright keeps what was written.
TEST(Replay, ReplaysAreMadeLikeTheRecordAndFollowNoLink) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& outside)> before;
        bool written;  // the replay is written (else refused: the folder is a link)
    };
    const std::vector<Case> table = {
        {"a fresh folder", [](const fs::path&, const fs::path&) {}, true},
        {"a dangling link at the replay's name",
         [](const fs::path& dir, const fs::path& outside) {
             fs::create_directories(dir / "replays");
             fs::create_symlink(outside / "made-through-the-link", dir / "replays" / "replay-1.txt");
         },
         true},
        {"a link to a file outside at the replay's name",
         [](const fs::path& dir, const fs::path& outside) {
             fs::create_directories(dir / "replays");
             std::ofstream(outside / "victim") << "keep me";
             fs::create_symlink(outside / "victim", dir / "replays" / "replay-1.txt");
         },
         true},
        {"the replays folder a link outside",
         [](const fs::path& dir, const fs::path& outside) {
             fs::create_directories(dir);
             fs::create_symlink(outside, dir / "replays");
         },
         false},
    };
    mode_t was = ::umask(0);
    for (const Case& c : table) {
        TempDir dir, outside;
        fs::path save = dir.path / "save";
        c.before(save, outside.path);
        sim::Replay r;
        r.scene = "straight";
        r.save = "{}";
        {
            sim::ReplayWriter w(save.string());
            EXPECT_EQ(w.write(r), c.written) << c.name;
            r.frames.push_back({});
            EXPECT_EQ(w.write(r), c.written) << c.name;
        }
        // Nothing was made or changed outside the save folder.
        EXPECT_FALSE(fs::exists(outside.path / "made-through-the-link")) << c.name;
        if (fs::exists(outside.path / "victim")) {
            std::ifstream in(outside.path / "victim");
            std::string kept;
            std::getline(in, kept);
            EXPECT_EQ(kept, "keep me") << c.name;
        }
        if (!c.written) continue;
        fs::path file = save / "replays" / "replay-1.txt";
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.name;
        EXPECT_EQ(fs::status(save / "replays").permissions() & fs::perms::all, fs::perms::owner_all) << c.name;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << c.name;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), r.text()) << c.name;
        for (auto& e : fs::directory_iterator(save / "replays"))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.name;
    }
    ::umask(was);
}

// The replay file moved away or replaced while the session goes on: the next write starts
// it anew at its name rather than appending to a file that is no longer there.
TEST(Replay, AReplayTakenAwayIsWrittenAnewWhole) {
    namespace fs = std::filesystem;
    TempDir dir;
    sim::Replay r;
    r.scene = "straight";
    sim::ReplayWriter w(dir.path.string());
    ASSERT_TRUE(w.write(r));
    fs::remove(dir.path / "replays" / "replay-1.txt");
    r.frames.push_back({});
    ASSERT_TRUE(w.write(r));
    std::ifstream in(dir.path / "replays" / "replay-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), r.text());
}

// Sessions that a trip away interrupts, recorded as the window records them (the trip before
// the frame's events, the frames behind another window marked), then played back.
namespace awayreplay {

struct Case {
    const char* name;
    std::uint64_t seed;
    // Simulator lines, and as the window does: away (gone to the background), behind N (N
    // frames behind another window), key left|right|up|esc; frames N steps the keys' swipes.
    std::vector<std::string> lines;
    bool pausedAtEnd;
    // Whether the runner is still in the lane it ran in once the run was under way.
    enum class Lane { Unasked, Kept, Changed } lane = Lane::Unasked;
};

// The menu to a run under way for a few seconds.
const std::vector<std::string> kToRun = {"frames 40", "click UI/Menu/MainMenuBtns/PlayBtn", "click UI/PlayPopUp/StartBtn",
                                         "frames 200"};

// A run let go to its end (a question's time runs out), its advertisement watched through,
// the end screen up.
const std::vector<std::string> kToReport = {"until MainPlayer.RunOver == true max 90", "seconds 3", "ads finish",
                                            "frames 60"};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct Session {
    sim::Simulator& s;
    platform::KeySwipes keys;
    std::ostringstream& err;
    void frame(bool behind = false) {
        if (behind) {
            platform::stillAway(s.engine());
            s.noteAway('w');
        }
        keys.beforeFrame(s.engine());
        ASSERT_EQ(s.runLine("frames 1", 0), -1) << err.str();
    }
    void line(const std::string& l) {
        std::istringstream w(l);
        std::string verb;
        w >> verb;
        if (verb == "away") {
            platform::goToBackground(s.engine());
            s.noteAway('g');
        } else if (verb == "behind" || verb == "frames") {
            int n = 0;
            w >> n;
            for (int i = 0; i < n; ++i) frame(verb == "behind");
        } else if (verb == "key") {
            std::string k;
            w >> k;
            using K = platform::KeySwipes::Key;
            keys.press(s.engine(), k == "esc" ? K::Escape : k == "left" ? K::Left : k == "right" ? K::Right : K::Up);
        } else {
            ASSERT_EQ(s.runLine(l, 0), -1) << l << ": " << err.str();
        }
    }
};

}  // namespace awayreplay

TEST(Replay, ASessionInterruptedAtEveryKindOfMomentPlaysBackToItsEnd) {
    using namespace awayreplay;
    const std::vector<Case> cases = {
        {"away in a run, back behind another window", 3, with(kToRun, {"away", "behind 30", "frames 30"}), true},
        {"away in a run, Continue at once", 4,
         with(kToRun, {"away", "frames 1", "click UI/Run/PausePopUp/ContinueBtn", "frames 60"}), false},
        {"a swipe held across the trip", 5,
         with(kToRun, {"pointer down 540 900", "frames 1", "pointer move 700 900", "away", "frames 20",
                       "pointer up 900 900", "frames 30"}),
         true, Case::Lane::Kept},
        {"Continue pressed, away, released", 6,
         with(kToRun, {"click UI/Run/PauseBtn", "frames 20", "pointer down 540 820", "frames 2", "away", "frames 5",
                       "pointer up 540 820", "frames 30"}),
         true},
        {"two trips in a row", 7, with(kToRun, {"away", "frames 1", "away", "frames 1", "behind 3", "frames 20"}), true},
        {"a trip under the pause pop-up", 8,
         with(kToRun, {"click UI/Run/PauseBtn", "frames 10", "away", "frames 10", "click UI/Run/PausePopUp/ContinueBtn",
                       "frames 30"}),
         false},
        {"away on the menu, then a run", 9, {"frames 40", "away", "behind 10", "frames 5", "click UI/Menu/MainMenuBtns/PlayBtn",
                                              "click UI/PlayPopUp/StartBtn", "frames 300"},
         false},
        {"away in the shop", 10, {"frames 40", "click UI/Menu/MainMenuBtns/ShopBtn", "frames 5", "away", "behind 10", "frames 20"},
         false},
        {"a key's swipe queued as the trip comes", 11, with(kToRun, {"key left", "away", "frames 30"}), true, Case::Lane::Kept},
        {"a key's swipe pressed, away before its release", 12,
         with(kToRun, {"key right", "frames 1", "away", "frames 30"}), true, Case::Lane::Kept},
        {"a swipe held across the trip, Continue", 15,
         with(kToRun, {"pointer down 540 900", "frames 1", "pointer move 700 900", "away", "frames 20",
                       "pointer up 900 900", "frames 30", "click UI/Run/PausePopUp/ContinueBtn", "frames 60"}),
         false, Case::Lane::Kept},
        {"a swipe, no trip", 16, with(kToRun, {"pointer down 540 900", "frames 1", "pointer up 900 900", "frames 60"}), false,
         Case::Lane::Changed},
        {"away at a question, Continue at once", 17,
         with(kToRun, {"until Gameplay.QustionTime == true max 60", "frames 20", "away", "frames 1",
                       "click UI/Run/PausePopUp/ContinueBtn", "frames 30"}),
         false},
        {"Run again tapped as the player went, behind another window", 18,
         with(kToRun, with(kToReport, {"click UI/Run/LoseScreenPopUp/RestartBtn", "away", "behind 240", "frames 5"})), true},
        {"Run again tapped as the player went, back at once", 19,
         with(kToRun, with(kToReport, {"click UI/Run/LoseScreenPopUp/RestartBtn", "away", "frames 240"})), false},
        {"Escape pauses, a trip away, Escape goes on", 21,
         with(kToRun, {"key esc", "frames 30", "away", "frames 10", "key esc", "frames 60"}), false},
        {"Escape twice at once, then after a second", 22,
         with(kToRun, {"key esc", "key esc", "frames 60", "key esc", "frames 60"}), false},
        {"an arrow answers the question", 23,
         with(kToRun, {"until Gameplay.QustionTime == true max 60", "frames 30", "key left", "frames 120"}), false},
        {"away under the advertisement, watched through behind another window", 20,
         with(kToRun, {"until MainPlayer.RunOver == true max 90", "seconds 3", "away", "behind 20", "ads finish", "behind 60"}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        state::resetAll();
        std::ostringstream out, err;
        sim::Options o;
        o.scene = "city";
        o.seed = c.seed;
        o.saveDir = dir.path.string();
        std::string live;
        sim::Replay recorded;
        bool paused = false;
        float lateral = 0;  // where the runner stood across its street once under way
        {
            sim::Simulator s(o, out, err);
            s.startRecording();
            Session session{s, {}, err};
            // As the window does: a key that taps a control is written into the replay.
            session.keys.tapped = [&s](platform::KeySwipes::Key k) { s.noteKey(platform::KeySwipes::letter(k)); };
            // The runner's first street runs along x: its lanes lie across it.
            auto across = [&] {
                engine::Object* runner = s.engine().findComponent<Gameplay>()->runner();
                return runner->position().z;
            };
            for (const std::string& l : c.lines) {
                if (l == "frames 200") lateral = across();
                session.line(l);
                if (l == "frames 200") lateral = across();
                if (HasFatalFailure()) return;
            }
            live = sim::stateHash(s.engine());
            paused = state::Gameplay.Paused;
            if (c.lane != Case::Lane::Unasked)
                EXPECT_EQ(std::abs(across() - lateral) > 1, c.lane == Case::Lane::Changed) << across() << " from " << lateral;
            recorded = s.replay();
            // What the trip saved is what a relaunch reads: the best and the coins kept.
            const int best = static_cast<int>(state::Gameplay.HighScore);
            const auto coins = state::Btns.MyCoins;
            ASSERT_EQ(s.runLine("relaunch", 0), -1) << err.str();
            ASSERT_EQ(s.runLine("frames 1", 0), -1) << err.str();
            engine::Object* shown = s.engine().find("UI/Hud/HighScoreTxt");
            ASSERT_TRUE(shown && shown->get<engine::Text>());
            EXPECT_EQ(shown->get<engine::Text>()->text(), "High score: " + std::to_string(best));
            EXPECT_EQ(state::Btns.MyCoins, coins);
        }
        EXPECT_EQ(paused, c.pausedAtEnd);
        sim::Replay parsed;
        std::string problem;
        ASSERT_TRUE(sim::Replay::parse(recorded.text(), parsed, problem)) << problem;
        EXPECT_EQ(sim::play(parsed).hash, live);
    }
}
