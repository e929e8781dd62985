// A game process in a test: an engine on a scene with the component save system, whose
// store outlives the process, so a test can quit and launch again on the same "disk".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/SaveSystem.h"
#include "engine/Ui.h"
#include "game/menu/Btns.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "scene/Scenes.h"

namespace fixture {

class DiskStore : public engine::SaveStore {
public:
    explicit DiskStore(std::optional<std::string>& disk, std::optional<std::string>& aside)
        : disk_(disk), aside_(aside) {}
    engine::SaveRead read() override { return disk_ ? engine::SaveRead::ok(*disk_) : engine::SaveRead::missing(); }
    engine::SaveWrite write(const std::string& t) override {
        disk_ = t;
        return engine::SaveWrite::done();
    }
    engine::SaveAside keepAside() override {
        aside_ = disk_;
        disk_.reset();
        return {true, "aside", {}};
    }

private:
    std::optional<std::string>& disk_;
    std::optional<std::string>& aside_;
};

struct GameProcess {
    std::optional<std::string> disk, aside;
    std::unique_ptr<engine::SaveSystem> saves;
    std::unique_ptr<engine::Engine> engine;
    std::string sceneName;

    explicit GameProcess(std::string scene = "straight", std::optional<std::string> onDisk = std::nullopt)
        : disk(std::move(onDisk)), sceneName(std::move(scene)) {
        launch();
    }
    ~GameProcess() {
        if (engine) engine->quit();
        engine.reset();
        state::resetAll();
    }

    void launch() {
        found_ = {};
        state::resetAll();
        engine = std::make_unique<engine::Engine>();
        saves = std::make_unique<engine::SaveSystem>(std::make_unique<DiskStore>(disk, aside));
        engine->setSaveSystem(saves.get());
        saves->open(*engine);
        engine->load(*scene::find(sceneName));
    }
    void relaunch() {
        engine->quit();
        engine.reset();
        launch();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
    }
    // Looked up once a scene: a scene's components last as long as it does (a new scene
    // generation means every object is new). A long test asks for them several times a
    // frame, and a look-up walks the city's thousands of components with a type check each.
    Btns& btns() { return *lookUp(found_.btns); }
    Gameplay& gameplay() { return *lookUp(found_.gameplay); }
    engine::Object& at(const std::string& path) {
        engine::Object* o = engine->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A player's click: only a shown, interactable button reacts.
    bool click(const std::string& path) { return at(path).get<engine::Button>()->click(); }
    // A player's tap at the centre of the control, through the pointer: pressed in one frame,
    // released in the next. False if the control could not be tapped (hidden, covered or not
    // interactable). On a screen that came up less than a quarter of a second ago, which
    // takes no tap (or whose control has just come up), it first waits, as a child who means to tap a new pop-up does.
    bool tap(const std::string& path) {
        auto centre = [&](float& x, float& y) {
            engine::Object& o = at(path);  // looked up again after a wait
            engine::ScreenRect r = engine::UiEvents::screenRect(o, engine->screenWidth(), engine->screenHeight());
            x = (r.x0 + r.x1) / 2;
            y = (r.y0 + r.y1) / 2;
            return engine::UiEvents::hit(*engine, x, y) == o.get<engine::Button>();
        };
        float x, y;
        if (!centre(x, y)) return false;
        auto taken = [&] {
            return engine->uiEvents().takesTapOn(at(path).get<engine::Button>(), engine->time() + 1.0 / 60);
        };
        if (!taken()) {
            // Never for ever: the guard's clock stands while an advertisement is up.
            for (int waited = 0; !taken(); ++waited) {
                if (waited == 600) return false;
                frames(1);
            }
            if (!centre(x, y)) return false;
        }
        engine->pointer().queue({engine::PointerEvent::Down, x, y});
        frames(1);
        engine->pointer().queue({engine::PointerEvent::Up, x, y});
        frames(1);
        return true;
    }
    // Runs frame by frame until `f` holds; false if it did not within the time.
    bool until(const std::function<bool()>& f, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (f()) return true;
            frames(1);
        }
        return f();
    }
    void startRun() {
        click("UI/Menu/MainMenuBtns/PlayBtn");
        click("UI/PlayPopUp/StartBtn");
    }
    std::string text(const std::string& path) { return at(path).get<engine::Text>()->text(); }

private:
    template <class T>
    struct Found {
        std::uint64_t scene = 0;
        T* at = nullptr;
    };
    struct {
        Found<Btns> btns;
        Found<Gameplay> gameplay;
    } found_;  // emptied at each launch: a new engine counts its scenes afresh
    template <class T>
    T* lookUp(Found<T>& f) {
        if (!f.at || f.scene != engine->sceneGeneration()) f = {engine->sceneGeneration(), engine->findComponent<T>()};
        return f.at;
    }
};

}  // namespace fixture
