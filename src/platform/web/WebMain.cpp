// The game in the browser: the same engine, scene and renderer on WebGL 1 through
// emscripten's GLFW, touches as the pointer, OpenAL on Web Audio, and the save file in the
// browser's persistent storage (IndexedDB under /save).
#include <GLES2/gl2.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Ui.h"
#include "game/state/StateFields.h"
#include "platform/FileSaveStore.h"
#include "platform/desktop/Sound.h"
#include "render/Renderer.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "sim/Replay.h"

namespace {

// The file store, and after each write the browser's storage is brought up to date.
class BrowserSaveStore : public platform::FileSaveStore {
public:
    using FileSaveStore::FileSaveStore;
    engine::SaveWrite write(const std::string& text) override {
        engine::SaveWrite ok = FileSaveStore::write(text);
        EM_ASM(FS.syncfs(false, function(err) { if (err) console.warn('saving to the browser failed', err); }););
        return ok;
    }
};

struct Game {
    GLFWwindow* window = nullptr;
    std::unique_ptr<engine::SaveSystem> saves;
    std::unique_ptr<engine::Engine> engine;
    render::Renderer renderer;
    platform::Sound sound;
    double last = 0;
    int touchId = -1;
    bool endShown = false;
    // The session written down, as on the desktop, beside the save data.
    sim::Replay replay;
    char pendingAd = 0;
    int recordedW = 0, recordedH = 0;
} game;

void keepReplay() {
    sim::keepReplay("/save", game.replay);
    EM_ASM(FS.syncfs(false, function(err) {}););
}

void closeAd(bool watched) {
    game.pendingAd = watched ? 'f' : 's';
    if (watched) {
        game.engine->ads().player.finish();
    } else {
        game.engine->ads().player.skip();
    }
}

void canvasPixels(double cssX, double cssY, float& x, float& y) {
    int w, h;
    glfwGetFramebufferSize(game.window, &w, &h);
    double cw, ch;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    x = static_cast<float>(cssX * w / std::max(1.0, cw));
    y = static_cast<float>(h - cssY * h / std::max(1.0, ch));
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && game.touchId < 0) game.touchId = t.identifier;
        if (t.identifier != game.touchId) continue;  // the first touch is the pointer
        float x, y;
        canvasPixels(t.targetX, t.targetY, x, y);
        engine::Engine& en = *game.engine;
        if (en.suspended()) {  // the house advertisement's controls
            const auto& ad = game.renderer.adControls();
            if (type == EMSCRIPTEN_EVENT_TOUCHEND && ad.shown) {
                if (en.ads().player.closable() && ad.close.contains(x, y)) closeAd(true);
                else if (ad.skip.contains(x, y)) closeAd(false);
            }
        } else {
            auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? engine::PointerEvent::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::PointerEvent::Move
                                                             : engine::PointerEvent::Up;
            en.pointer().queue({kind, x, y});
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) game.touchId = -1;
    }
    return EM_TRUE;
}

void onMouse(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double cx, cy;
    glfwGetCursorPos(w, &cx, &cy);
    float x, y;
    canvasPixels(cx, cy, x, y);
    engine::Engine& en = *game.engine;
    if (en.suspended()) {
        const auto& ad = game.renderer.adControls();
        if (action == GLFW_RELEASE && ad.shown) {
            if (en.ads().player.closable() && ad.close.contains(x, y)) closeAd(true);
            else if (ad.skip.contains(x, y)) closeAd(false);
        }
        return;
    }
    en.pointer().queue({action == GLFW_PRESS ? engine::PointerEvent::Down : engine::PointerEvent::Up, x, y});
}

void onMove(GLFWwindow*, double cx, double cy) {
    float x, y;
    canvasPixels(cx, cy, x, y);
    game.engine->pointer().queue({engine::PointerEvent::Move, x, y});
}

void frame() {
    double now = emscripten_get_now() / 1000.0;
    double dt = std::clamp(now - game.last, 1e-4, 0.1);
    game.last = now;
    engine::Engine& e = *game.engine;
    int w, h;
    glfwGetFramebufferSize(game.window, &w, &h);
    e.setScreenSize(w, h);
    if (e.suspended()) e.ads().player.tick(dt);
    sim::Replay::Frame f;
    f.dt = dt;
    f.events = e.pointer().pending();
    f.ad = game.pendingAd;
    game.pendingAd = 0;
    if (w != game.recordedW || h != game.recordedH) {
        f.width = game.recordedW = w;
        f.height = game.recordedH = h;
    }
    game.replay.frames.push_back(std::move(f));
    e.frame(dt);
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
    game.renderer.draw(e, w, h);
}

}  // namespace

// The page calls this when it is hidden: the progress is saved as when a phone's game goes
// to the background.
extern "C" EMSCRIPTEN_KEEPALIVE void ns_background() {
    if (!game.engine) return;
    game.engine->background();
    keepReplay();
}

// How the page knows the game is up, for its tests and its loading indicator.
extern "C" EMSCRIPTEN_KEEPALIVE int ns_ready() { return game.engine ? 1 : 0; }
// A field by the name the simulator uses, printed as it prints it; for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_print(const char* name) {
    static std::string out;
    out.clear();
    if (!game.engine) return "";
    std::string n = name;
    for (const auto& f : state::fieldTable())
        if (f.name == n) out = engine::formatValue(f.get());
    // A scene object by its path: shown or hidden, or the text it shows.
    if (out.empty())
        if (engine::Object* o = game.engine->find(n)) {
            if (auto* t = o->get<engine::Text>()) out = engine::jsonQuote(t->text);
            else out = o->active() ? "shown" : "hidden";
        }
    return out.c_str();
}

// Where a button lies on the canvas, in canvas pixels from the bottom left: "x0 y0 x1 y1".
extern "C" EMSCRIPTEN_KEEPALIVE const char* ns_button_rect(const char* path) {
    static std::string out;
    out.clear();
    if (!game.engine) return "";
    if (engine::Object* o = game.engine->find(path)) {
        engine::ScreenRect r = engine::UiEvents::screenRect(*o, game.engine->screenWidth(), game.engine->screenHeight());
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", r.x0, r.y0, r.x1, r.y1);
        out = buf;
    }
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
    if (!game.renderer.init(problem, "/font.ttf")) {
        std::fprintf(stderr, "numberstreet: %s\n", problem.c_str());
        return 3;
    }
    game.sound.open();
    glfwSetMouseButtonCallback(game.window, onMouse);
    glfwSetCursorPosCallback(game.window, onMove);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, onTouch);

    engine::EngineConfig config;
    config.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000);
    game.engine = std::make_unique<engine::Engine>(config);
    game.saves = std::make_unique<engine::SaveSystem>(std::make_unique<BrowserSaveStore>("/save"));
    game.engine->setSaveSystem(game.saves.get());
    game.engine->ads().settings.loadDelay = settings.adLoadDelay;
    game.saves->open(*game.engine);
    game.engine->load(*scene::find(sceneName));
    game.replay.save = game.saves->openedText();
    game.replay.scene = sceneName;
    game.replay.seed = config.seed;
    int fw, fh;
    glfwGetFramebufferSize(game.window, &fw, &fh);
    game.replay.width = game.recordedW = fw;
    game.replay.height = game.recordedH = fh;
    game.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
