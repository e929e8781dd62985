// numberstreet [--scene NAME] [--save-dir DIR] [--seed N] [--settings FILE] [--script FILE]
// The game in a window: GLFW with OpenGL ES 2, the mouse as the pointer, the arrow keys and
// space as swipes, Escape to pause, OpenAL for the sound. With a script it runs the
// simulator's commands on the real window and clock, and `screenshot FILE` too.
// Layer 6, an app on top: includes anything below; no other app includes it.
// (scripts/layers.sh checks every include against the layers.)
#include <GLES2/gl2.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/Ui.h"
#include "game/run/Gameplay.h"
#include "platform/Background.h"
#include "platform/FileSaveStore.h"
#include "platform/FrameClock.h"
#include "platform/KeySwipes.h"
#include "platform/Links.h"
#include "platform/Paths.h"
#include "platform/Signals.h"
#include "platform/sound/Sound.h"
#include "render/Renderer.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Simulator.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Window {
    GLFWwindow* glfw = nullptr;
    render::Renderer renderer;
    platform::Sound sound;
    engine::Engine* engine = nullptr;  // the one being shown
    platform::KeySwipes keys;
    // The game's steps of 1/60 s for the display's frames, and the pointer's events for them.
    platform::FrameClock clock;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    // What the window has done: frames drawn, their real time, the draw calls of the last.
    long frames = 0;
    double seconds = 0;
    int mostDrawCalls = 0;
    // This thread's CPU time in the frames, in microseconds: all of it but the swap, the
    // game's steps alone, and the renderer's GL calls.
    double cpuMicros = 0, gameMicros = 0, glMicros = 0, prepareMicros = 0;
    // The window was minimised or lost the focus: the game goes to the background, as a
    // phone's game does when another app comes up: its progress is saved and a run is
    // paused (a window left behind another runs on with no one watching it).
    bool wentToBackground = false;
    // Whether the window has the focus now, and whether it lost it since the last frame.
    bool focused = true, lostFocus = false;
    // Minimised: the game runs no steps, as a phone's game gets no frames in the background
    // (a pop-up that keeps the pause away, the last chance or an advertisement, must not
    // let the run play on with no one there).
    bool iconified = false;

    // The window's size in screen units and its framebuffer's in pixels, as the window
    // system last said (asking it is a round trip to the display server, about 70 us on X11:
    // more than the game's steps of a frame).
    int ww = 1, wh = 1, fw = 1, fh = 1;

    void pixelsOf(double cx, double cy, float& x, float& y) const {
        x = static_cast<float>(cx * fw / std::max(1, ww));
        y = static_cast<float>(fh - cy * fh / std::max(1, wh));  // origin at the bottom left
    }
};

Window* current = nullptr;

// This thread's CPU time, in microseconds: what the frame costs the machine, whatever else runs.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The display clock the frame clock and the pointer's events are timed on.
double displayNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
sim::Simulator* playing = nullptr;  // the session being recorded, in free play

void onMouse(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || !current || !current->engine) return;
    double cx, cy;
    glfwGetCursorPos(w, &cx, &cy);
    float x, y;
    current->pixelsOf(cx, cy, x, y);
    engine::Engine& e = *current->engine;
    if (e.suspended()) {  // the house advertisement's own controls
        const auto& ad = current->renderer.adControls();
        if (action == GLFW_RELEASE && ad.shown) {
            if (e.ads().player.closable() && ad.close.contains(x, y)) {
                if (playing) playing->noteAd('f');
                e.ads().player.finish();
            } else if (ad.skip.contains(x, y)) {
                if (playing) playing->noteAd('s');
                e.ads().player.skip();
            }
        }
        return;
    }
    current->clock.queue({action == GLFW_PRESS ? engine::PointerEvent::Down : engine::PointerEvent::Up, x, y},
                         displayNow());
}

void onMove(GLFWwindow*, double cx, double cy) {
    if (!current || !current->engine) return;
    float x, y;
    current->pixelsOf(cx, cy, x, y);
    current->clock.queue({engine::PointerEvent::Move, x, y}, displayNow());
}

void onKey(GLFWwindow*, int key, int, int action, int) {
    if (action != GLFW_PRESS || !current || !current->engine) return;
    using K = platform::KeySwipes::Key;
    K k;
    switch (key) {
        case GLFW_KEY_ESCAPE: k = K::Escape; break;
        case GLFW_KEY_LEFT: k = K::Left; break;
        case GLFW_KEY_RIGHT: k = K::Right; break;
        case GLFW_KEY_UP: k = K::Up; break;
        case GLFW_KEY_SPACE: k = K::Space; break;
        default: return;
    }
    current->keys.press(*current->engine, k);
}

void onIconify(GLFWwindow*, int iconified) {
    if (!current) return;
    if (iconified) current->wentToBackground = true;
    current->iconified = iconified;
}

void onWindowSize(GLFWwindow*, int width, int height) {
    if (!current) return;
    current->ww = width;
    current->wh = height;
}

void onFramebufferSize(GLFWwindow*, int width, int height) {
    if (!current) return;
    current->fw = width;
    current->fh = height;
}

void onFocus(GLFWwindow*, int focused) {
    if (!current) return;
    current->focused = focused;
    if (!focused) current->lostFocus = true;
}

// One frame of the window: events, the engine on the real clock in steps of 1/60 s (or one
// frame of the script's time), drawing.
void windowFrame(Window& w, engine::Engine& e, bool realClock, double fixedDt) {
    w.engine = &e;
    // The links open in the desktop's own handler (a new engine after a relaunch too).
    if (!e.linkOpener)
        e.linkOpener = [](const std::string& url) { return platform::openWithHandler(platform::urlHandler(), url); };
    glfwPollEvents();
    // The focus lost and given back within the same events (the window system settling as
    // the window comes up) is no trip to the background: no one went away.
    if (w.lostFocus && !w.focused) w.wentToBackground = true;
    w.lostFocus = false;
    if (w.wentToBackground) {
        w.wentToBackground = false;
        w.clock.dropWaiting();
        platform::goToBackground(e);
        if (playing) playing->noteAway('g');
    } else if (!w.focused) {
        // Behind another window the frames go on: a run that could not be paused as the
        // player went (its scene reloading) is paused as soon as it can be.
        platform::stillAway(e);
        if (playing) playing->noteAway('w');
    }
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - w.last).count();
    // The game asks for 60 frames a second: where the display does not wait, we do, never
    // longer than a frame (a clock that steps back must not put the window to sleep), and a
    // signal to quit ends the wait.
    double target = 1.0 / std::max(1, e.targetFrameRate() > 0 ? e.targetFrameRate() : 60);
    if (double wait = platform::FrameClock::waitBefore(dt, target); wait > 0) {
        platform::sleepUnlessSignalled(wait);
        now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - w.last).count();
    }
    w.last = now;
    const double cpu0 = threadMicros();
    int steps = w.clock.beginFrame(std::chrono::duration<double>(now.time_since_epoch()).count(), !w.iconified);
    dt = std::clamp(dt, 1e-4, 0.1);
    if (e.suspended()) e.ads().player.tick(dt);
    e.setScreenSize(w.fw, w.fh);
    const double game0 = threadMicros();
    if (realClock) {
        // Each step is a frame of the game and of its replay.
        for (int i = 0; i < steps; ++i) {
            w.keys.beforeFrame(e);
            w.clock.deliver(e.pointer(), i);
            if (playing) playing->recordFrame(platform::FrameClock::kStep);
            e.frame(platform::FrameClock::kStep);
        }
    } else {
        // A script's frame is the script's: its time, one game frame, drawn.
        w.keys.beforeFrame(e);
        w.clock.deliverNext(e.pointer());
        e.frame(fixedDt);
    }
    w.gameMicros += threadMicros() - game0;
    w.sound.follow(e);
    w.renderer.draw(e, w.fw, w.fh);
    w.glMicros += w.renderer.glMicroseconds();
    w.prepareMicros += w.renderer.prepareMicroseconds();
    w.cpuMicros += threadMicros() - cpu0;
    glfwSwapBuffers(w.glfw);
    ++w.frames;
    w.seconds += dt;
    w.mostDrawCalls = std::max(w.mostDrawCalls, w.renderer.drawCalls());
}

bool screenshot(Window& w, const std::string& file) {
    int fw, fh;
    glfwGetFramebufferSize(w.glfw, &fw, &fh);
    std::vector<unsigned char> px(static_cast<std::size_t>(fw) * fh * 4);
    glReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<unsigned char> flipped(px.size());
    for (int y = 0; y < fh; ++y)
        std::copy_n(&px[static_cast<std::size_t>(fh - 1 - y) * fw * 4], fw * 4, &flipped[static_cast<std::size_t>(y) * fw * 4]);
    return stbi_write_png(file.c_str(), fw, fh, 4, flipped.data(), fw * 4) != 0;
}

// Every text a player can read now (button labels and check marks included), one line each:
// its rectangle in the window's pixels (origin at the bottom left), its colour (0 to 255)
// and its path, for a check of its contrast against the drawn frame.
bool writeTexts(engine::Engine& e, const std::string& file) {
    std::ofstream out(file);
    if (!out) return false;
    auto line = [&](engine::ScreenRect r, engine::Color c, const std::string& path) {
        auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        out << static_cast<int>(r.x0) << ' ' << static_cast<int>(r.y0) << ' ' << static_cast<int>(r.x1) << ' '
            << static_cast<int>(r.y1) << ' ' << byte(c.r) << ' ' << byte(c.g) << ' ' << byte(c.b) << ' ' << path << '\n';
    };
    for (const engine::UiEvents::SeenText& t : engine::UiEvents::visibleTexts(e)) {
        if (const engine::Text* text = t.object->get<engine::Text>(); text && text->text() == t.text) {
            line(t.rect, text->color(), t.path);
        } else {
            line(t.rect, engine::Button::kLabelInk, t.path);
            for (const engine::Object* c : t.object->children())
                if (const engine::Icon* icon = c->get<engine::Icon>(); icon && c->active())
                    line(engine::UiEvents::screenRect(*c), icon->color(), c->path());
        }
    }
    return static_cast<bool>(out);
}

// The session's replay, after each save point: only the frames since the last one are
// added. A second copy of the game on the same folder leaves its files to the first one
// until it takes the folder over.
struct SessionReplay {
    sim::ReplayWriter writer;
    std::uint64_t savePoints = 0;
    void keep(sim::Simulator& game) {
        engine::SaveSystem* saves = game.engine().saveSystem();
        if (!saves || saves->blocked() || saves->savePoints() == savePoints) return;
        savePoints = saves->savePoints();
        writer.write(game.replay());
    }
};

int usage() {
    std::cerr << "usage: numberstreet [--scene NAME] [--save-dir DIR] [--seed N] [--settings FILE] [--script FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    options.program = "numberstreet";
    options.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::string script, settingsFile = platform::executableDir() + "/settings.json";
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--scene") {
            if (!value(options.scene) || !scene::find(options.scene)) return usage();
        } else if (a == "--save-dir") {
            if (!value(options.saveDir)) return usage();
            if (options.saveDir.empty()) {
                std::cerr << "numberstreet: --save-dir needs a folder, not an empty name\n";
                return 2;
            }
        } else if (a == "--seed") {
            if (!value(v)) return usage();
            // A seed that is no number, or too large, is refused as the simulator refuses it.
            auto r = std::from_chars(v.data(), v.data() + v.size(), options.seed);
            if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                std::cerr << "numberstreet: bad seed '" << v << "'\n";
                return 2;
            }
        } else if (a == "--settings") {
            if (!value(settingsFile)) return usage();
        } else if (a == "--script") {
            if (!value(script)) return usage();
        } else if (a == "--replay") {
            if (!value(v)) return usage();
            scene::GameSettings st;
            std::string why;
            sim::Replay r;
            if (!scene::loadSettings(settingsFile, st, why)) {
                std::cerr << "numberstreet: the settings file " << settingsFile << " " << why << "\n";
                return 2;
            }
            if (!sim::Replay::readFile(v, r, why)) {
                std::cerr << "numberstreet: the replay " << v << " " << why << "\n";
                return 2;
            }
            scene::setSettings(st);
            sim::Playback p = sim::play(r);
            std::cout << "replay_frames=" << p.frames << "\nreplay_hash=" << p.hash << "\n";
            return 0;
        } else if (a == "--size") {
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) return usage();
        } else {
            return usage();
        }
    }
    scene::GameSettings settings;
    std::string problem;
    if (!scene::loadSettings(settingsFile, settings, problem)) {
        std::cerr << "numberstreet: the settings file " << settingsFile << " " << problem << "\n";
        return 2;
    }
    scene::setSettings(settings);

    if (!glfwInit()) {
        std::cerr << "numberstreet: no display to open a window on\n";
        return 3;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    Window w;
    current = &w;
    w.keys.sink = [&w](const engine::PointerEvent& ev) { w.clock.queue(ev); };
    // A key that taps a control is written into the session's replay (its swipes are pointer events).
    w.keys.tapped = [](platform::KeySwipes::Key k) {
        if (playing) playing->noteKey(platform::KeySwipes::letter(k));
    };
    w.glfw = glfwCreateWindow(width, height, "Number Street", nullptr, nullptr);
    if (!w.glfw) {
        std::cerr << "numberstreet: the window could not be opened (OpenGL ES 2 is needed)\n";
        glfwTerminate();
        return 3;
    }
    glfwMakeContextCurrent(w.glfw);
    glfwSwapInterval(1);
    glfwSetMouseButtonCallback(w.glfw, onMouse);
    glfwSetCursorPosCallback(w.glfw, onMove);
    glfwSetKeyCallback(w.glfw, onKey);
    glfwSetWindowIconifyCallback(w.glfw, onIconify);
    glfwSetWindowFocusCallback(w.glfw, onFocus);
    glfwGetWindowSize(w.glfw, &w.ww, &w.wh);
    glfwGetFramebufferSize(w.glfw, &w.fw, &w.fh);
    glfwSetWindowSizeCallback(w.glfw, onWindowSize);
    glfwSetFramebufferSizeCallback(w.glfw, onFramebufferSize);
    if (!w.renderer.init(problem, kFont)) {
        std::cerr << "numberstreet: " << problem << "\n";
        return 3;
    }
    w.sound.open();

    // The game runs through the simulator's engine, so a script drives the same game.
    sim::Simulator game(options, std::cout, std::cerr);
    // SIGTERM, SIGINT and SIGHUP end the session as closing the window does: saved.
    game.stopFlag = platform::quitSignals();
    game.frameDriver = [&](engine::Engine& e, double dt) { windowFrame(w, e, false, dt); };
    // The window's own verbs, after the simulator's.
    game.addVerb({.name = "screenshot",
                  .usage = "screenshot FILE",
                  .effect = "the window as a PNG",
                  .least = 1,
                  .most = 1,
                  .run = [&](const sim::Call& c) {
                      if (!screenshot(w, c.words[1])) return c.fail(sim::Simulator::kError, "cannot write " + c.words[1]);
                      return -1;
                  }});
    game.addVerb({.name = "window texts",
                  .usage = "window texts FILE",
                  .effect = "every text, label and check mark on the screen: its rectangle, colour and path",
                  .least = 1,
                  .most = 1,
                  .run = [&](const sim::Call& c) {
                      if (!writeTexts(c.sim.engine(), c.words[2]))
                          return c.fail(sim::Simulator::kError, "cannot write " + c.words[2]);
                      return -1;
                  }});
    game.addVerb({.name = "window size",
                  .usage = "window size WIDTH HEIGHT",
                  .effect = "the window resized to WIDTH x HEIGHT (100 to 4000 each), as a player drags it or turns the phone",
                  .least = 2,
                  .most = 2,
                  .run = [&](const sim::Call& c) {
                      int width = 0, height = 0;
                      auto number = [](const std::string& s, int& v) {
                          auto r = std::from_chars(s.data(), s.data() + s.size(), v);
                          return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 100 && v <= 4000;
                      };
                      if (!number(c.words[2], width) || !number(c.words[3], height)) return c.usage();
                      glfwSetWindowSize(w.glfw, width, height);
                      // The window system says so when it has done it: the sizes come with its events.
                      for (int i = 0; i < 40 && (w.ww != width || w.wh != height); ++i) glfwWaitEventsTimeout(0.05);
                      if (w.ww != width || w.wh != height)
                          return c.fail(sim::Simulator::kError, "the window stayed " + std::to_string(w.ww) + " x " +
                                                                    std::to_string(w.wh));
                      // The game lays out at the new size from now on: a click or the buttons
                      // printed at once aim where the controls now stand, not where they stood,
                      // and the picture is drawn again at it (a new framebuffer holds none), so
                      // a screenshot at once shows it. Drawing runs no game time.
                      game.engine().setScreenSize(w.fw, w.fh);
                      w.renderer.draw(game.engine(), w.fw, w.fh);
                      return -1;
                  }});
    game.addVerb({.name = "window stats",
                  .usage = "window stats",
                  .effect = "frames, frames per second and draw calls so far",
                  .run = [&](const sim::Call&) {
                      std::printf("window_frames=%ld\nwindow_fps=%.1f\nwindow_draw_calls_max=%d\n", w.frames,
                                  w.seconds > 0 ? w.frames / w.seconds : 0.0, w.mostDrawCalls);
                      // Per frame drawn, in microseconds of the window's thread: the whole frame
                      // but the swap, and within it the game's steps, the GL calls and the
                      // renderer's preparation of what they draw.
                      double n = static_cast<double>(std::max(1L, w.frames));
                      std::printf("window_cpu_us_per_frame=%.1f\nwindow_game_us_per_frame=%.1f\nwindow_gl_us_per_frame=%.1f\n"
                                  "window_draw_prep_us_per_frame=%.1f\n",
                                  w.cpuMicros / n, w.gameMicros / n, w.glMicros / n, w.prepareMicros / n);
                      std::fflush(stdout);
                      return -1;
                  }});
    int status = 0;
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "numberstreet: cannot read '" << script << "'\n";
            return 2;
        }
        status = game.run(in);
    } else {
        // Every session is written down, so a bug a player meets can be played again. The
        // replay is written with the progress, at every save point: a window killed outright
        // keeps its session as far as the last one.
        playing = &game;
        game.startRecording();
        SessionReplay replay{sim::ReplayWriter(game.saveDir())};
        while (!glfwWindowShouldClose(w.glfw) && !game.stopRequested()) {
            windowFrame(w, game.engine(), true, 0);
            replay.keep(game);
        }
        game.quit();  // closing the window quits as the game quits: the progress is saved
        replay.keep(game);
    }
    game.quit();
    glfwDestroyWindow(w.glfw);
    glfwTerminate();
    return status;
}
