// The game on screen, under Xvfb: the window opens, a run reaches a question and the end
// screen, and each screenshot shows what must be there, read from its pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "game/state/State.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"

namespace {

constexpr int kW = 540, kH = 960;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool load(const std::string& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        px.assign(data, data + w * h * 4);
        stbi_image_free(data);
        return true;
    }
    // Pixels of a screen rectangle (origin bottom left) for which `is` holds, as a share.
    template <class F>
    double share(engine::ScreenRect r, F is) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.y0) + 2; y < static_cast<int>(r.y1) - 2; ++y)
            for (int x = static_cast<int>(r.x0) + 2; x < static_cast<int>(r.x1) - 2; ++x) {
                const unsigned char* p = &px[((h - 1 - y) * w + x) * 4];
                hits += is(p[0], p[1], p[2]);
                ++all;
            }
        return all ? double(hits) / all : 0;
    }
    double variety() const {
        std::set<int> colours;
        for (std::size_t i = 0; i < px.size(); i += 4 * 37) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        return static_cast<double>(colours.size());
    }
};

// Where the layout puts a widget on a window of w x h (540 x 960 unless said), asked of the
// scene itself.
engine::ScreenRect where(const std::string& path, int w = kW, int h = kH) {
    state::resetAll();
    engine::Engine e(engine::EngineConfig{1, w, h});
    e.load(*scene::find("city-calm"));
    engine::Object* o = e.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? engine::UiEvents::screenRect(*o, w, h) : engine::ScreenRect{};
}

bool white(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool amber(int r, int g, int b) { return r > 200 && g > 140 && g < 215 && b < 60; }
bool ink(int r, int g, int b) { return r < 90 && g < 90 && b < 110; }
bool panel(int r, int g, int b) { return r < 60 && g < 60 && b > 35 && b < 110; }

}  // namespace

TEST(Window, ARunOnScreenShowsWhatTheLayoutPromises) {
    scene::GameSettings s;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem));
    scene::setSettings(s);
    auto dir = std::filesystem::temp_directory_path() / ("ns-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string cmd = "cd " + dir.string() + " && xvfb-run -a -s '-screen 0 1024x1280x24' " + NS_GAME +
                      " --scene city-calm --seed 1 --save-dir " + (dir / "save").string() + " --script " +
                      NS_SCRIPT + " >out.txt 2>err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game did not run its script; see " << dir;

    Picture menu, amberShot, run, question, end;
    ASSERT_TRUE(menu.load((dir / "menu.png").string()));
    ASSERT_TRUE(amberShot.load((dir / "amber.png").string()));
    ASSERT_TRUE(run.load((dir / "run.png").string()));
    ASSERT_TRUE(question.load((dir / "question.png").string()));
    ASSERT_TRUE(end.load((dir / "end.png").string()));
    for (Picture* p : {&menu, &amberShot, &run, &question, &end}) {
        EXPECT_EQ(p->w, kW);
        EXPECT_EQ(p->h, kH);
        EXPECT_GT(p->variety(), 40) << "a blank picture";
    }
    // The menu: the play button, white with its dark label.
    engine::ScreenRect play = where("UI/Menu/MainMenuBtns/PlayBtn");
    EXPECT_GT(menu.share(play, white), 0.6);
    EXPECT_GT(menu.share(play, ink), 0.01);
    // The chosen kind of questions wears the amber.
    EXPECT_GT(amberShot.share(where("UI/DifficultyPopUp/MixBtn"), amber), 0.5);
    EXPECT_LT(amberShot.share(where("UI/DifficultyPopUp/PlusAndMinusBtn"), amber), 0.05);
    // The run: the menu is gone, the street is drawn.
    EXPECT_LT(run.share(play, white), 0.3);
    // The question: both answer panels where the layout puts them, with their sums in ink.
    for (const char* side : {"UI/Run/QustionPopUp/LeftAnswerBtn", "UI/Run/QustionPopUp/RightAnswerBtn"}) {
        engine::ScreenRect r = where(side);
        EXPECT_GT(question.share(r, white), 0.5) << side;
        EXPECT_GT(question.share(r, ink), 0.02) << side;
    }
    // The end screen's panel.
    EXPECT_GT(end.share(where("UI/Run/LoseScreenPopUp/EndGameScore"), panel), 0.3);
    std::filesystem::remove_all(dir);
    state::resetAll();
}

// Every text on every screen a child meets reads at 4.5:1 or more against what lies around
// its glyphs in the drawn frame: the menu and the run each at three moments of the moving
// city, every pop-up. A text's glyphs are the pixels of its rectangle in its own colour;
// what lies around them is the ring of other pixels within two of them, its middle value
// taken (the edge of an antialiased glyph is a blend of both).
namespace contrast {

double luminance(int r, int g, int b) {
    auto lin = [](int v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Seen {
    int x0, y0, x1, y1, r, g, b;
    std::string path;
};

// The ratio for one text, or 0 when too few of its glyphs are drawn to judge.
double of(const Picture& p, const Seen& t) {
    const int x0 = std::max(0, t.x0), x1 = std::min(p.w - 1, t.x1);
    const int y0 = std::max(0, t.y0), y1 = std::min(p.h - 1, t.y1);
    auto at = [&](int x, int y) { return &p.px[((p.h - 1 - y) * p.w + x) * 4]; };
    auto glyph = [&](int x, int y) {
        const unsigned char* q = at(x, y);
        return std::abs(q[0] - t.r) <= 24 && std::abs(q[1] - t.g) <= 24 && std::abs(q[2] - t.b) <= 24;
    };
    std::vector<double> around;
    int glyphs = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (glyph(x, y)) {
                ++glyphs;
                continue;
            }
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    near = nx >= x0 && nx <= x1 && ny >= y0 && ny <= y1 && glyph(nx, ny);
                }
            if (!near) continue;
            const unsigned char* q = at(x, y);
            around.push_back(luminance(q[0], q[1], q[2]));
        }
    if (glyphs < 6 || around.empty()) return 0;
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    return ratio(luminance(t.r, t.g, t.b), around[around.size() / 2]);
}

}  // namespace contrast

TEST(Window, EveryTextOnEveryScreenReadsAtFourAndAHalfToOne) {
    scene::GameSettings s;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem));
    auto dir = std::filesystem::temp_directory_path() / ("ns-contrast-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string cmd = "cd " + dir.string() + " && xvfb-run -a -s '-screen 0 1024x1280x24' " + NS_GAME +
                      " --scene city-calm --seed 1 --save-dir " + (dir / "save").string() + " --script " +
                      NS_CONTRAST_SCRIPT + " >out.txt 2>err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game did not run its script; see " << dir;
    int judged = 0;
    for (const char* screen : {"menu-1", "menu-2", "menu-3", "settings", "gate", "stats", "shop", "mix", "kinds",
                               "play", "run-1", "run-2", "run-3", "question", "pause", "last", "end"}) {
        SCOPED_TRACE(screen);
        Picture p;
        ASSERT_TRUE(p.load((dir / (std::string(screen) + ".png")).string()));
        std::ifstream in(dir / (std::string(screen) + ".txt"));
        ASSERT_TRUE(in);
        contrast::Seen t;
        int texts = 0;
        while (in >> t.x0 >> t.y0 >> t.x1 >> t.y1 >> t.r >> t.g >> t.b >> t.path) {
            ++texts;
            double r = contrast::of(p, t);
            if (r == 0) continue;  // nothing of it drawn in its own colour (an empty number)
            ++judged;
            EXPECT_GE(r, 4.5) << t.path;
        }
        EXPECT_GT(texts, 0);
    }
    EXPECT_GT(judged, 100);
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// The desktop game asked to quit from outside (a kill, the end of a session) saves as when
// its window is closed: coins set by a script are there at the next launch.
TEST(Window, ASignalToQuitSavesTheProgress) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ns-window-signal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream s(dir / "coins.nss");
        s << "set Btns.MyCoins 4321\nprint Btns.MyCoins\nseconds 30\n";
        std::ofstream t(dir / "read.nss");
        t << "print Btns.MyCoins\n";
    }
    auto launch = [&](const char* script) {
        return "xvfb-run -a -s '-screen 0 1024x1280x24' sh -c '" + std::string(NS_GAME) +
               " --scene city-calm --seed 1 --save-dir " + (dir / "save").string() + " --script " +
               (dir / script).string() + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string() +
               " & echo $! >" + (dir / "pid").string() + "; wait $!'";
    };
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(dir / "save");
        fs::remove(dir / "pid");
        fs::remove(dir / "out.txt");
        pid_t runner = fork();
        ASSERT_GE(runner, 0);
        if (runner == 0) {
            std::string cmd = launch("coins.nss");
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the script has set the coins and waits, the game is asked to quit.
        bool ready = false;
        for (int i = 0; i < 600 && !ready; ++i) {
            std::ifstream out(dir / "out.txt");
            std::string line;
            ready = std::getline(out, line) && line == "Btns.MyCoins=4321" && fs::exists(dir / "pid");
            if (!ready) usleep(100000);
        }
        ASSERT_TRUE(ready) << "the game did not start its script; see " << dir;
        pid_t game = 0;
        std::ifstream(dir / "pid") >> game;
        ASSERT_GT(game, 0);
        usleep(300000);
        ASSERT_EQ(kill(game, sig), 0);
        int status = 0;
        waitpid(runner, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << sig;
        std::string cmd = launch("read.nss");
        ASSERT_EQ(std::system(cmd.c_str()), 0) << sig;
        std::ifstream out(dir / "out.txt");
        std::string line;
        std::getline(out, line);
        EXPECT_EQ(line, "Btns.MyCoins=4321") << "signal " << sig;
    }
    fs::remove_all(dir);
}

// A window dragged to another size or a phone turned on its side: the picture and the
// interface follow at once, from the window system's word (the window does not ask for its
// size every frame).
TEST(Window, AResizedWindowIsDrawnAndLaidOutAtItsNewSize) {
    namespace fs = std::filesystem;
    scene::GameSettings st;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, st, problem));
    scene::setSettings(st);
    fs::path dir = fs::temp_directory_path() / ("ns-window-size-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{844, 390}, {360, 640}, {kW, kH}};
    {
        std::ofstream s(dir / "sizes.nss");
        s << "frames 5\n";
        for (const Size& z : sizes) {
            std::string name = std::to_string(z.w) + "x" + std::to_string(z.h);
            // The buttons and the picture at once: a click right after the resize aims at the
            // new layout, and a screenshot shows the screen at its new size.
            s << "window size " << z.w << ' ' << z.h << "\nprint buttons\nscreenshot " << name
              << "-at-once.png\nframes 3\nscreenshot " << name << ".png\nwindow texts " << name
              << ".txt\n";
        }
        s << "window size 99 500\n";  // refused: the script stops with a usage message
    }
    std::string cmd = "cd " + dir.string() + " && xvfb-run -a -s '-screen 0 1024x1280x24' " + NS_GAME +
                      " --scene city-calm --seed 1 --save-dir " + (dir / "save").string() + " --script " +
                      (dir / "sizes.nss").string() + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << "a size under 100 was taken";
    std::ifstream printed(dir / "out.txt");
    for (const Size& z : sizes) {
        std::string name = std::to_string(z.w) + "x" + std::to_string(z.h);
        SCOPED_TRACE(name);
        Picture p;
        ASSERT_TRUE(p.load((dir / (name + ".png")).string())) << "see " << dir;
        EXPECT_EQ(p.w, z.w);
        EXPECT_EQ(p.h, z.h);
        engine::ScreenRect play = where("UI/Menu/MainMenuBtns/PlayBtn", z.w, z.h);
        EXPECT_GT(p.share(play, white), 0.6);
        Picture atOnce;
        ASSERT_TRUE(atOnce.load((dir / (name + "-at-once.png")).string()));
        EXPECT_GT(atOnce.variety(), 40) << "a blank picture";
        EXPECT_GT(atOnce.share(play, white), 0.6);
        for (std::string word, path; printed >> word;)
            if (word == "button" && printed >> path && path == "UI/Menu/MainMenuBtns/PlayBtn") {
                float x0, y0, x1, y1;
                ASSERT_TRUE(printed >> x0 >> y0 >> x1 >> y1);
                EXPECT_NEAR(x0, play.x0, 1);
                EXPECT_NEAR(y1, play.y1, 1);
                break;
            }
        // The play control's label stands where the layout puts it at this size.
        std::ifstream in(dir / (name + ".txt"));
        contrast::Seen t;
        bool found = false;
        while (in >> t.x0 >> t.y0 >> t.x1 >> t.y1 >> t.r >> t.g >> t.b >> t.path)
            if (t.path == "UI/Menu/MainMenuBtns/PlayBtn") {
                found = true;
                EXPECT_NEAR(t.x0, play.x0, 1);
                EXPECT_NEAR(t.y0, play.y0, 1);
                EXPECT_NEAR(t.x1, play.x1, 1);
                EXPECT_NEAR(t.y1, play.y1, 1);
            }
        EXPECT_TRUE(found);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    state::resetAll();
}

// As the window comes up the window system takes its focus away and gives it back at once
// (Xvfb does so in the first frames): a run started then is not paused as if the player had
// gone to another window.
TEST(Window, AFocusGivenBackAtOnceDoesNotPauseTheRun) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ns-window-focus-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "focus.nss") << "bot on 1\nstart\nseconds 1\nexpect Gameplay.PausePopUp == hidden\n";
    std::string cmd = "cd " + dir.string() + " && xvfb-run -a -s '-screen 0 1024x1280x24' " + NS_GAME +
                      " --scene city --seed 2 --save-dir " + (dir / "save").string() + " --script " +
                      (dir / "focus.nss").string() + " >out.txt 2>err.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the run was paused; see " << dir;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Numbers on the command line that are no seed: refused with a message, never an abort.
TEST(Window, ASeedThatIsNoNumberIsRefused) {
    for (const char* seed : {"abc", "99999999999999999999999", "-5", "12x", ""}) {
        std::string cmd = std::string(NS_GAME) + " --seed '" + seed + "' --replay /nonexistent >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << seed;
        EXPECT_EQ(WEXITSTATUS(status), 2) << seed;
    }
    std::string cmd = std::string(NS_GAME) + " --seed abc 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    std::string said = std::fgets(buf, sizeof buf, p) ? buf : "";
    ::pclose(p);
    EXPECT_EQ(said, "numberstreet: bad seed 'abc'\n");
}
