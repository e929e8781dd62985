// The game in the browser: the same engine, scene and renderer on WebGL 1 through
// emscripten's GLFW, touches as the pointer, OpenAL on Web Audio, and the save file in the
// browser's persistent storage (IndexedDB under /save).
// Layer 6, an app on top: includes anything below; no other app includes it.
// (scripts/layers.sh checks every include against the layers.)
#include <GLES2/gl2.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Ui.h"
#include "game/state/Preferences.h"
#include "game/state/StateFields.h"
#include "platform/FilePrefsStore.h"
#include "platform/WallClock.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeRecord.h"
#include "platform/Background.h"
#include "platform/FileSaveStore.h"
#include "platform/FrameClock.h"
#include "platform/KeySwipes.h"
#include "platform/sound/Sound.h"
#include "render/Renderer.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Names.h"
#include "shared/Replay.h"

namespace {

// The browser's storage (IndexedDB) is read into /save once, before the game starts, and
// brought up to date after each write, later, when the browser says so. If that first read
// failed (a blocked or private storage, a passing error), nothing is ever written back in
// this session: bringing the storage up to date from an empty /save would delete the
// progress it holds. The page keeps what happened in Module.nsStorage.
EM_JS(int, ns_storage_failed, (char* out, int size), {
    const s = Module.nsStorage || {};
    if (!s.loadError) return 0;
    stringToUTF8(s.loadError, out, size);
    return 1;
});
// Brings the browser's storage up to date with /save (the save, the preferences, the
// replay): one sync at a time, each ending within a bounded time (web/storage.js).
EM_JS(void, ns_storage_sync, (), { Module.nsStorageSync(); });
// Another tab held the storage: 1 once this tab has taken it over (the other has gone and
// what it stored is in /save), 0 while it waits.
EM_JS(int, ns_storage_take_over, (), { return Module.nsStorageTakeOver(); });
// The outcome of the syncs finished since the last call: 0 none, 1 all lasted, 2 one failed
// (its reason in `out`).
EM_JS(int, ns_storage_outcome, (char* out, int size), {
    const s = Module.nsStorage || {};
    if (!s.syncDone) return 0;
    s.syncDone = 0;
    if (!s.syncError) return 1;
    stringToUTF8(s.syncError, out, size);
    return 2;
});

std::string storageLoadError() {
    char buf[256];
    return ns_storage_failed(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Why this page may read the progress but never write it (another tab of the game holds
// the storage), or empty; kept by the page in Module.nsStorage.heldElsewhere.
EM_JS(int, ns_storage_held_elsewhere, (char* out, int size), {
    const s = Module.nsStorage || {};
    if (!s.heldElsewhere) return 0;
    stringToUTF8(s.heldElsewhere, out, size);
    return 1;
});

std::string storageHeldElsewhere() {
    char buf[256];
    return ns_storage_held_elsewhere(buf, sizeof buf) ? std::string(buf) : std::string();
}

class BrowserSaveStore : public platform::FileSaveStore {
public:
    using FileSaveStore::FileSaveStore;
    engine::SaveRead read() override {
        // The record may be whole in the browser and merely out of reach this time.
        std::string failed = storageLoadError();
        if (!failed.empty()) return engine::SaveRead::couldNotRead(failed);
        engine::SaveRead r = FileSaveStore::read();
        if (r.readOnly.empty()) r.readOnly = storageHeldElsewhere();
        return r;
    }
    engine::SaveWrite write(const std::string& text) override {
        std::string failed = storageLoadError();
        if (failed.empty()) failed = storageHeldElsewhere();
        if (!failed.empty()) return engine::SaveWrite::failed(failed);
        engine::SaveWrite ok = FileSaveStore::write(text);
        if (ok.ok) ns_storage_sync();
        return ok;
    }
    bool takeOver() override {
        if (!storageLoadError().empty() || !ns_storage_take_over()) return false;
        return FileSaveStore::takeOver();
    }
};

// The preferences beside the save, in the same storage.
class BrowserPrefsStore : public platform::FilePrefsStore {
public:
    using FilePrefsStore::FilePrefsStore;
    bool write(const std::string& text) override {
        if (!storageLoadError().empty() || !storageHeldElsewhere().empty()) return false;
        bool ok = FilePrefsStore::write(text);
        if (ok) ns_storage_sync();
        return ok;
    }
};

// The game's debug log on the browser's console, while the page's Module.nsEcho is true.
EM_JS(void, ns_echo_log, (const char* line), {
    if (Module.nsEcho) console.log('log: ' + UTF8ToString(line));
});

// A buzz of the phone where the browser offers one.
EM_JS(void, ns_vibrate, (int ms), {
    if (navigator.vibrate) try { navigator.vibrate(ms); } catch (e) {}
});

// A file the player asked for (the report as CSV), handed to the browser as a download.
EM_JS(void, ns_download, (const char* name, const char* text), {
    try {
        const blob = new Blob([UTF8ToString(text)], {type: 'text/csv'});
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = UTF8ToString(name);
        document.body.appendChild(a);
        a.click();
        setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    } catch (e) {}
});

struct Game {
    GLFWwindow* window = nullptr;
    std::unique_ptr<engine::SaveSystem> saves;
    std::unique_ptr<engine::RecordFile> practice;
    std::unique_ptr<BrowserPrefsStore> prefs;
    std::unique_ptr<engine::Engine> engine;
    render::Renderer renderer;
    platform::Sound sound;
    // The game's steps of 1/60 s for the page's animation frames, and the pointer's events
    // for them, timed on the page's clock.
    platform::FrameClock clock;
    int touchId = -1;
    bool endShown = false;
    // The session written down, as on the desktop, beside the save data.
    sim::Replay replay;
    sim::ReplayWriter replayWriter{"/save"};
    engine::Insets recordedSafe;
    char pendingAd = 0;
    char pendingAway = 0;  // a trip away before the next frame, for the replay
    std::string pendingKeys;  // the keys that tapped a control before the next frame
    int recordedW = 0, recordedH = 0;
    bool mouseDown = false;
    platform::KeySwipes keys;
    // The browser took the GL context back: nothing is drawn and the game waits until it
    // gives one back.
    bool contextLost = false;
    // The game's steps held by the page's tests, so that two pictures show one moment.
    bool held = false;
} game;

// The page's safe area in canvas pixels (left, bottom, right, top), kept by the page in
// Module.nsSafe from the CSS safe-area insets.
EM_JS(void, ns_read_safe_area, (float* out), {
    const s = Module.nsSafe || [ 0, 0, 0, 0 ];
    for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +s[i] || 0;
});

// A link in a new tab that cannot reach back to the game's page.
EM_JS(void, ns_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

void canvasSize(int& w, int& h) {
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0) {
        w = 1080;
        h = 1920;
    }
}

// The session's replay, as far as it has come, into the browser's storage; only the frames
// since the last time are written.
void keepReplay() {
    if (!storageLoadError().empty() || !storageHeldElsewhere().empty() || (game.saves && game.saves->blocked())) return;
    game.replayWriter.write(game.replay);
    ns_storage_sync();
}

void closeAd(bool watched) {
    game.pendingAd = watched ? 'f' : 's';
    if (watched) {
        game.engine->ads().player.finish();
    } else {
        game.engine->ads().player.skip();
    }
}

// A position in CSS pixels of the canvas (from its top left) in canvas pixels from the bottom
// left, the game's screen pixels.
void canvasPixels(double cssX, double cssY, float& x, float& y) {
    int w, h;
    canvasSize(w, h);
    double cw, ch;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    x = static_cast<float>(cssX * w / std::max(1.0, cw));
    y = static_cast<float>(h - cssY * h / std::max(1.0, ch));
}

void pointerAt(engine::PointerEvent::Kind kind, float x, float y) {
    engine::Engine& en = *game.engine;
    // Nothing is to be seen while the GL context is lost: a press then would tap a control the
    // player cannot see. A press begun before goes on and ends.
    if (game.contextLost && kind == engine::PointerEvent::Down) return;
    if (en.suspended()) {  // the house advertisement's controls
        const auto& ad = game.renderer.adControls();
        if (kind == engine::PointerEvent::Up && ad.shown) {
            if (en.ads().player.closable() && ad.close.contains(x, y)) closeAd(true);
            else if (ad.skip.contains(x, y)) closeAd(false);
        }
        return;
    }
    game.clock.queue({kind, x, y}, emscripten_get_now() / 1000.0);
}

// The page keeps the browser's own handling of a touch (scrolling, a mouse click made up
// after it) away from the canvas, and cancels only the events that may be cancelled: a
// touch the browser has begun to scroll with cannot be, and saying so is an error on the
// console. So the game takes the touches here without cancelling them.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!game.engine) return EM_FALSE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && game.touchId < 0 && !game.contextLost) game.touchId = t.identifier;
        if (t.identifier != game.touchId) continue;  // the first touch is the pointer
        float x, y;
        canvasPixels(t.targetX, t.targetY, x, y);
        auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? engine::PointerEvent::Down
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::PointerEvent::Move
                                                         : engine::PointerEvent::Up;
        pointerAt(kind, x, y);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) game.touchId = -1;
    }
    return EM_FALSE;
}

// The mouse of a desktop browser. The press is the canvas's; moves and the release are the
// whole document's, so a drag that ends outside the canvas still ends. The canvas fills the
// page from its top left corner, so page and canvas positions are the same.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!game.engine || e->button != 0) return EM_FALSE;
    float x, y;
    canvasPixels(e->clientX, e->clientY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (game.contextLost) return EM_TRUE;
        game.mouseDown = true;
        pointerAt(engine::PointerEvent::Down, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && game.mouseDown) {
        game.mouseDown = false;
        pointerAt(engine::PointerEvent::Up, x, y);
    }
    return EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    if (!game.engine || !game.mouseDown || game.engine->suspended()) return EM_FALSE;
    float x, y;
    canvasPixels(e->clientX, e->clientY, x, y);
    game.clock.queue({engine::PointerEvent::Move, x, y}, emscripten_get_now() / 1000.0);
    return EM_FALSE;
}

// The arrow keys and space swipe, Escape pauses, as in the desktop window.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!game.engine || game.contextLost || e->repeat || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    using K = platform::KeySwipes::Key;
    std::string key = e->key;
    K k;
    if (key == "ArrowLeft") k = K::Left;
    else if (key == "ArrowRight") k = K::Right;
    else if (key == "ArrowUp") k = K::Up;
    else if (key == " " || key == "Spacebar") k = K::Space;
    else if (key == "Escape") k = K::Escape;
    else return EM_FALSE;
    game.keys.press(*game.engine, k);
    return EM_TRUE;  // no scrolling of the page
}

// One animation frame of the page: the game's steps for the time that passed, each a frame
// of the replay, then one drawing.
void frame() {
    // While the GL context is lost the game waits, as a phone's does in the background. The
    // browser tells of a loss in a task of its own, after the next animation frame maybe:
    // the context is asked first, so that the game takes no step in a frame it cannot draw.
    if (!game.contextLost && emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()))
        game.contextLost = true;
    int steps = game.clock.beginFrame(emscripten_get_now() / 1000.0, !game.contextLost && !game.held);
    engine::Engine& e = *game.engine;
    // The page may have resized the canvas (a turned phone, an address bar, a window): the
    // game draws and reads the pointer at its size now, clear of the insets.
    int w, h;
    canvasSize(w, h);
    e.setScreenSize(w, h);
    float safe[4];
    ns_read_safe_area(safe);
    e.setSafeArea({safe[0], safe[1], safe[2], safe[3]});
    if (e.suspended() && !game.contextLost && !game.held) e.ads().player.tick(std::max(game.clock.frameSeconds(), 1e-4));
    for (int i = 0; i < steps; ++i) {
        game.keys.beforeFrame(e);
        game.clock.deliver(e.pointer(), i);
        sim::Replay::Frame f;
        f.dt = platform::FrameClock::kStep;
        f.events = e.pointer().pending();
        f.ad = game.pendingAd;
        game.pendingAd = 0;
        f.away = game.pendingAway;
        game.pendingAway = 0;
        f.keys = game.pendingKeys;
        game.pendingKeys.clear();
        if (w != game.recordedW || h != game.recordedH) {
            f.width = game.recordedW = w;
            f.height = game.recordedH = h;
        }
        engine::Insets s = e.safeArea(), was = game.recordedSafe;
        if (s.left != was.left || s.bottom != was.bottom || s.right != was.right || s.top != was.top) {
            f.safeChanged = true;
            f.safe = game.recordedSafe = s;
        }
        game.replay.add(std::move(f));  // bounded: a page left open for hours stops recording
        e.frame(platform::FrameClock::kStep);
    }
    for (int ms : e.vibrator().take()) ns_vibrate(ms);
    // A write the browser's storage finished later and failed (full storage, an error): the
    // save is kept pending and the menu says so until a later save lasts.
    char problem[256];
    if (ns_storage_outcome(problem, sizeof problem) == 2 && game.saves) {
        game.saves->writeFailedLater(e, problem);
        if (game.practice) game.practice->writeFailedLater(e, problem);
    }
    // The end of a run is written to the browser's storage at once: a page may be closed
    // at any moment.
    engine::Object* lose = e.find("UI/Run/LoseScreenPopUp");
    bool end = lose && lose->active();
    if (end && !game.endShown) {
        e.background();
        keepReplay();
    }
    game.endShown = end;
    game.sound.follow(e);
    if (!game.contextLost) game.renderer.draw(e, w, h);
}

// A phone's browser takes a page's GL context back when memory runs short or the page was
// long in the background. No GL call is made from then on, and the default is prevented, so
// that the browser may give a context back (else it never does); the game's state, its run
// and the saved progress are not touched.
EM_BOOL onContextLost(int, const void*, void*) {
    game.contextLost = true;
    return EM_TRUE;
}

// A context given back holds none of the old one's shaders, buffers or textures: the
// renderer makes them again and draws the whole scene anew at the next frame, and the game
// goes on where it waited. A context lost again meanwhile waits for the next restore; one
// in which the shaders cannot be made is told on the page, as a browser without WebGL is.
EM_BOOL onContextRestored(int, const void*, void*) {
    std::string problem;
    if (game.renderer.restoreContext(problem)) {
        game.contextLost = false;
    } else if (!emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) {
        std::fprintf(stderr, "numberstreet: WebGL came back, but the picture cannot be drawn again: %s\n", problem.c_str());
    }
    return EM_TRUE;
}

}  // namespace

// The page calls this when it is hidden: the progress is saved as when a phone's game goes
// to the background, and a run under way is paused.
extern "C" EMSCRIPTEN_KEEPALIVE void ns_background() {
    if (!game.engine) return;
    game.clock.dropWaiting();
    platform::goToBackground(*game.engine);
    game.pendingAway = 'g';
    keepReplay();
}

// Holds the game's steps (1) or lets them go on (0), the frames still drawn: the page's tests
// compare two pictures of one moment.
extern "C" EMSCRIPTEN_KEEPALIVE void ns_hold(int on) { game.held = on != 0; }

// How the page knows the game is up, for its tests and its loading indicator.
extern "C" EMSCRIPTEN_KEEPALIVE int ns_ready() { return game.engine ? 1 : 0; }
// A field by the name the simulator uses, printed as it prints it; for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_print(const char* name) {
    static std::string out;
    out.clear();
    if (!game.engine) return "";
    std::string n = name;
    // The simulator's names: class-wide fields, fields of the scene's components, the runner.
    static sim::Names names([] { return game.engine.get(); });
    if (const engine::FieldAccess* f = names.field(n)) out = engine::formatValue(f->get());
    // The draw calls of the last frame drawn, for the page's figures.
    if (out.empty() && n == "renderer.draw_calls") out = std::to_string(game.renderer.drawCalls());
    // A scene object by its path: shown or hidden, or the text it shows.
    if (out.empty())
        if (engine::Object* o = game.engine->find(n)) {
            if (auto* t = o->get<engine::Text>()) out = engine::jsonQuote(t->text());
            else out = o->active() ? "shown" : "hidden";
        }
    return out.c_str();
}

// Where a button lies on the canvas, in canvas pixels from the bottom left, and the colour
// its face is drawn in (0 to 255): "x0 y0 x1 y1 r g b"; for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_button_rect(const char* path) {
    static std::string out;
    out.clear();
    if (!game.engine) return "";
    if (engine::Object* o = game.engine->find(path)) {
        engine::ScreenRect r = engine::UiEvents::screenRect(*o);
        engine::Color c{0, 0, 0, 0};
        if (auto* b = o->get<engine::Button>()) {
            float k = b->interactable() ? 1.0f : 0.6f;
            c = {b->color().r * k, b->color().g * k, b->color().b * k, 1};
        }
        auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f %d %d %d", r.x0, r.y0, r.x1, r.y1, byte(c.r), byte(c.g),
                      byte(c.b));
        out = buf;
    }
    return out.c_str();
}

// The screen as the game sees it: "width height scale x0 y0 x1 y1" (canvas pixels, the
// interface's area from the bottom left), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_screen() {
    static std::string out;
    out.clear();
    if (!game.engine) return "";
    engine::UiArea a = game.engine->uiArea();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %d %.4f %.1f %.1f %.1f %.1f", game.engine->screenWidth(),
                  game.engine->screenHeight(), a.scale, a.rect.x0, a.rect.y0, a.rect.x1, a.rect.y1);
    out = buf;
    return out.c_str();
}

// What a player can tap and read now, for the page's tests: a JSON list of the buttons that
// take a tap and the texts that can be read, each with its rectangle in canvas pixels from
// the bottom left and, for a text, its size in canvas pixels as the renderer draws it (a
// text's own size, a button's label by its height).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_layout() {
    static std::string out;
    out = "[";
    if (!game.engine) return "[]";
    engine::Engine& e = *game.engine;
    const float scale = e.uiArea().scale;
    auto item = [&](const char* kind, const std::string& path, float px, const engine::ScreenRect& r) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "{\"kind\":\"%s\",\"px\":%.2f,\"x0\":%.1f,\"y0\":%.1f,\"x1\":%.1f,\"y1\":%.1f,\"path\":", kind,
                      px, r.x0, r.y0, r.x1, r.y1);
        if (out.size() > 1) out += ',';
        out += buf + engine::jsonQuote(path) + "}";
    };
    for (const auto& b : engine::UiEvents::tappableButtons(e)) item("button", b.path, 0, b.rect);
    for (const auto& t : engine::UiEvents::visibleTexts(e)) {
        const auto* text = t.object->get<engine::Text>();
        float px = text && text->text() == t.text ? text->fontSize() * scale : std::min((t.rect.y1 - t.rect.y0) * 0.42f, 64 * scale);
        item("text", t.path, px, t.rect);
    }
    out += "]";
    return out.c_str();
}

int main(int argc, char** argv) {
    // The page may name another scene (?scene=city-calm), for its tests.
    std::string sceneName = "city";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--scene" && scene::find(argv[i + 1])) sceneName = argv[i + 1];
    scene::GameSettings settings;
    std::string problem;
    if (!scene::loadSettings("/settings.json", settings, problem)) {
        std::fprintf(stderr, "numberstreet: the settings file /settings.json %s\n", problem.c_str());
        return 2;
    }
    scene::setSettings(settings);
    if (!glfwInit()) return 3;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    game.window = glfwCreateWindow(540, 960, "Number Street", nullptr, nullptr);
    if (!game.window) {
        std::fprintf(stderr, "numberstreet: WebGL is not available\n");
        return 3;
    }
    glfwMakeContextCurrent(game.window);
    // The browser may take the context back at any moment, as the game starts too: heard
    // from before the first GL call, so that it may give the context back.
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, onContextRestored);
    if (!game.renderer.loadFont(problem, "/font.atlas")) {
        std::fprintf(stderr, "numberstreet: %s\n", problem.c_str());
        return 3;
    }
    // The shaders, the buffers and the font's texture in the context made now. A context
    // already lost makes none: the game starts and waits, and they are made when the
    // browser gives a context back.
    if (!game.renderer.restoreContext(problem)) {
        if (!emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) {
            std::fprintf(stderr, "numberstreet: WebGL cannot draw the game: %s\n", problem.c_str());
            return 3;
        }
        game.contextLost = true;
    }
    game.sound.open();
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouseMove);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, onTouch);

    engine::EngineConfig config;
    config.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000);
    game.engine = std::make_unique<engine::Engine>(config);
    game.engine->log().echo = [](const std::string& line) { ns_echo_log(line.c_str()); };
    game.engine->linkOpener = [](const std::string& url) {
        ns_open_tab(url.c_str());
        return true;
    };
    auto saveStore = std::make_unique<BrowserSaveStore>("/save");
    const platform::FileSaveStore* folder = saveStore.get();
    game.saves = std::make_unique<engine::SaveSystem>(std::move(saveStore));
    game.engine->setSaveSystem(game.saves.get());
    // The practice record in the same storage, in a file of its own.
    game.practice = std::make_unique<engine::RecordFile>(
        "practice record", std::make_unique<BrowserSaveStore>("/save", "practice.json", practice::kMaxFileBytes, folder));
    game.engine->addRecordFile(game.practice.get());
    game.engine->wallClock = [] { return platform::localNow(); };
    game.engine->fileExporter = [](const std::string& name, const std::string& text) -> std::string {
        ns_download(name.c_str(), text.c_str());
        return "your downloads";
    };
    game.prefs = std::make_unique<BrowserPrefsStore>("/save");
    game.engine->setPrefsStore(game.prefs.get());
    state::loadPreferences(*game.engine);
    game.engine->ads().settings.loadDelay = settings.adLoadDelay;
    game.saves->open(*game.engine);
    practice::bindFile(*game.engine, *game.practice);
    game.practice->open(*game.engine);
    game.engine->load(*scene::find(sceneName));
    game.replay.save = game.saves->openedText();
    game.replay.scene = sceneName;
    game.replay.seed = config.seed;
    int fw, fh;
    canvasSize(fw, fh);
    game.engine->setScreenSize(fw, fh);
    game.replay.width = game.recordedW = fw;
    game.replay.height = game.recordedH = fh;
    game.keys.sink = [](const engine::PointerEvent& ev) { game.clock.queue(ev); };
    game.keys.tapped = [](platform::KeySwipes::Key k) { game.pendingKeys += platform::KeySwipes::letter(k); };
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
