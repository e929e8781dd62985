// What a frame's drawing and sound look at: their own lists, kept by the scene's changes, must
// hold exactly what is shown (checked against a walk of the whole scene, which only the test
// makes), and a frame must look at those and at the objects that changed, never at every
// component. No GL context is needed: the renderer's preparation is tested alone.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/Animator.h"
#include "engine/ArtPack.h"
#include "engine/Camera.h"
#include "engine/Look.h"
#include "game/state/State.h"
#include "platform/sound/Sound.h"
#include "render/Renderer.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Bot.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What the lists must hold, worked out the slow way: every component of the scene asked
// what it is.
struct Expected {
    int moving = 0, cameras = 0, widgets = 0, standing = 0, standingShown = 0, sources = 0;
};

Expected walkEverything(const engine::Engine& e) {
    Expected x;
    for (engine::Component* c : e.components()) {
        const bool on = c->object().active();
        if (auto* l = dynamic_cast<engine::Look*>(c)) {
            if (l->stands) {
                ++x.standing;
                x.standingShown += on;
            } else {
                x.moving += on;
            }
        }
        if (dynamic_cast<engine::Appearance*>(c)) x.moving += on;
        if (dynamic_cast<engine::Camera*>(c)) x.cameras += on;
        if (dynamic_cast<engine::AudioSource*>(c)) x.sources += on;
    }
    // The interface: objects shown with a place on the screen, and the first widget of each
    // kind on them.
    for (const auto& o : e.objects()) {
        if (!o->active() || !o->get<engine::Rect>()) continue;
        x.widgets += (o->get<engine::Modal>() != nullptr) + (o->get<engine::Image>() != nullptr) +
                     (o->get<engine::Button>() != nullptr) + (o->get<engine::Icon>() != nullptr) +
                     (o->get<engine::Slider>() != nullptr) + (o->get<engine::Text>() != nullptr);
    }
    return x;
}

// Counts the components of the objects that were made, shown or hidden: all a frame may
// look at beyond what it draws.
struct ChangeCounter : engine::SceneWatcher {
    std::set<const engine::Object*> objects;
    int added = 0;
    void componentAdded(engine::Component& c) override {
        ++added;
        objects.insert(&c.object());
    }
    void activeChanged(engine::Object& o) override { objects.insert(&o); }
    void componentRemoved(engine::Component& c) override { objects.erase(&c.object()); }
    void sceneCleared() override { objects.clear(); }
    void engineGone() override {}
    int components() const {
        int n = 0;
        for (const engine::Object* o : objects) n += static_cast<int>(o->components().size());
        return n;
    }
};

void settings() {
    scene::GameSettings s;
    std::string problem;
    ASSERT_TRUE(scene::loadSettings(NS_SETTINGS_FILE, s, problem));
    scene::setSettings(s);
}

void checkFrame(const engine::Engine& e, const render::Renderer& r, const platform::Sound& sound,
                const ChangeCounter& changes, long frame) {
    Expected x = walkEverything(e);
    const auto& n = r.counts();
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(n.walked, x.moving + x.cameras + x.widgets);
    ASSERT_EQ(n.standing, x.standing);
    ASSERT_EQ(n.standingShown, x.standingShown);
    ASSERT_EQ(sound.sourcesFollowed(), x.sources);
    // What it walked is what it draws: every moving shape and character, the camera in use,
    // and the widgets shown (a clear one, or an empty text, may give nothing).
    ASSERT_LE(n.walked - n.drawn, x.cameras - 1 + 40);
    // Beyond that, only the objects that changed are looked at.
    ASSERT_LE(n.changed, changes.components());
    ASSERT_LE(sound.changesLookedAt(), changes.components());
}

}  // namespace

// A minute of play in a street five times as crowded: runs, restarts (the bot
// loses now and then, and the end screen's restart reloads the scene), pedestrians made and
// removed, the corner pieces shown and hidden.
TEST(DrawLists, AFrameLooksAtWhatItDrawsAndAtWhatChanged) {
    settings();
    state::resetAll();
    engine::Engine e;
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    platform::Sound sound;  // never opened: no device, the lists are kept all the same
    ChangeCounter changes;
    e.addWatcher(changes);
    e.load(scene::crowded(*scene::find("city"), 5));
    sim::Bot bot;
    bot.on = true;
    bot.delay = 0.3;
    e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
    long looked = 0, components = 0, restarts = 0, quietFrames = 0;
    std::uint64_t scene = 0;
    for (long f = 0; f < 60 * 60; ++f) {
        if (e.suspended()) e.ads().player.finish();
        if (engine::Object* last = e.find("UI/Run/LastChancePopUp"); last && last->active())
            e.find("UI/Run/LastChancePopUp/GiveUpBtn")->get<engine::Button>()->invoke();
        if (engine::Object* lose = e.find("UI/Run/LoseScreenPopUp"); lose && lose->active()) {
            e.find("UI/Run/LoseScreenPopUp/RestartBtn")->get<engine::Button>()->invoke();
            ++restarts;
        }
        // Now and then the bot thinks too long, and a run ends.
        bot.delay = f >= 600 && f < 1800 ? 30 : 0.3;
        bot.beforeFrame(e);
        e.frame(1.0 / 60);
        const int standingBefore = renderer.counts().standingShown;
        renderer.prepare(e, 540, 960);
        sound.follow(e);
        if (scene == e.sceneGeneration()) {
            ASSERT_NO_FATAL_FAILURE(checkFrame(e, renderer, sound, changes, f));
            // No piece that never moves was shown or hidden: nothing of the static buffer
            // is written again.
            if (renderer.counts().standingShown == standingBefore && renderer.counts().changed == 0) {
                ASSERT_EQ(renderer.counts().staticVerticesWritten, 0u) << "frame " << f;
                ++quietFrames;
            }
            looked += renderer.counts().walked + renderer.counts().changed;
            components += static_cast<long>(e.components().size());
        }
        scene = e.sceneGeneration();
        changes.objects.clear();
    }
    e.removeWatcher(changes);
    EXPECT_GE(restarts, 1);
    EXPECT_GT(quietFrames, 1000);
    std::printf("frames checked: %ld without a change to what never moves; %ld restarts\n", quietFrames, restarts);
    // A walk of every component in a frame would look at all of them.
    EXPECT_LT(looked * 4, components) << looked << " looked at, of " << components;
}

// A small scene whose drawn things come and go in every way: made shown or hidden, shown and
// hidden again, a parent hidden, removed, a piece that never moves made after the scene,
// a character whose animator comes later, a second camera.
TEST(DrawLists, ShownHiddenMadeAndRemovedInEveryOrder) {
    state::resetAll();
    engine::Engine e;
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    platform::Sound sound;
    ChangeCounter changes;
    engine::Object *parent = nullptr, *coin = nullptr, *wall = nullptr, *walker = nullptr, *cam2 = nullptr, *label = nullptr;
    e.load({"lists", [&](engine::Engine& en) {
                en.create("Camera").add<engine::Camera>();
                parent = &en.create("Parent");
                coin = &en.create("Coin", parent);
                coin->add<engine::Look>("coin", engine::Look::Shape::Coin, engine::Vec3{1, 1, 0.2f}, engine::Color{1, 1, 0, 1})
                    .stands = false;
                wall = &en.create("Wall");
                wall->add<engine::Look>("building", engine::Look::Shape::Box, engine::Vec3{4, 8, 4}, engine::Color{1, 1, 1, 1});
                wall->setShown(false);
                walker = &en.create("Walker");
                walker->add<engine::Appearance>();
                walker->add<engine::AudioSource>();
                label = &en.create("Label");
                label->add<engine::Rect>();
                label->add<engine::Text>("hello");
            }});
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        e.frame(1.0 / 60);
        renderer.prepare(e, 540, 960);
        sound.follow(e);
        ASSERT_NO_FATAL_FAILURE(checkFrame(e, renderer, sound, changes, static_cast<long>(e.frameCount())));
        changes.objects.clear();
    };
    renderer.prepare(e, 540, 960);  // the first look at an engine takes in its whole scene
    sound.follow(e);
    e.addWatcher(changes);
    ASSERT_NO_FATAL_FAILURE(check("built"));
    wall->setShown(true);
    ASSERT_NO_FATAL_FAILURE(check("a hidden piece shown"));
    EXPECT_GT(renderer.counts().staticVerticesWritten, 0u);
    parent->setShown(false);
    ASSERT_NO_FATAL_FAILURE(check("a parent hidden"));
    parent->setShown(true);
    coin->setShown(false);
    ASSERT_NO_FATAL_FAILURE(check("the parent shown, its child hidden"));
    walker->add<engine::Animator>().play("TTB_wave");
    walker->setShown(false);
    walker->setShown(true);
    ASSERT_NO_FATAL_FAILURE(check("an animator added, hidden and shown in one frame"));
    engine::Object& late = e.create("Late");
    late.add<engine::Look>("crate", engine::Look::Shape::Box, engine::Vec3{1, 1, 1}, engine::Color{0.5f, 0.3f, 0.1f, 1});
    label->add<engine::Image>(engine::Color{0, 0, 0, 0.5f});
    ASSERT_NO_FATAL_FAILURE(check("a piece made after the scene, a widget added"));
    cam2 = &e.create("Camera2");
    cam2->add<engine::Camera>();
    e.remove(*wall);
    e.remove(*coin);
    ASSERT_NO_FATAL_FAILURE(check("a second camera, two removed"));
    e.remove(*walker);
    e.remove(late);
    e.remove(*label);
    cam2->setShown(false);
    ASSERT_NO_FATAL_FAILURE(check("the rest removed, the new camera hidden"));
    EXPECT_EQ(renderer.counts().standing, 0);
    e.removeWatcher(changes);
}

// A renderer and a sound that outlive their engine, and one engine followed after another.
TEST(DrawLists, AnEngineGoneOrReplacedLeavesNothingBehind) {
    state::resetAll();
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    platform::Sound sound;
    auto build = [](engine::Engine& en) {
        en.create("Camera").add<engine::Camera>();
        en.create("Walker").add<engine::Appearance>();
    };
    {
        engine::Engine first;
        first.load({"one", build});
        first.frame(1.0 / 60);
        renderer.prepare(first, 100, 100);
        sound.follow(first);
        EXPECT_EQ(renderer.counts().walked, 2);
    }
    engine::Engine second;
    second.load({"two", build});
    second.create("Another").add<engine::Appearance>();
    second.frame(1.0 / 60);
    renderer.prepare(second, 100, 100);
    sound.follow(second);
    EXPECT_EQ(renderer.counts().walked, 3);
    second.load({"two", build});  // a reload: every object new
    second.frame(1.0 / 60);
    renderer.prepare(second, 100, 100);
    EXPECT_EQ(renderer.counts().walked, 2);
}

namespace {

// What a renderer made this frame, against one made for this frame alone: a model, a text's
// glyphs or a layout of the models kept from an earlier frame must be what the frame would
// make afresh.
void sameAsFresh(engine::Engine& e, const render::Renderer& kept, long frame) {
    render::Renderer fresh;
    std::string problem;
    ASSERT_TRUE(fresh.loadFont(problem, kFont)) << problem;
    fresh.prepare(e, 540, 960);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const auto& a = kept.posedVertices();
    const auto& b = fresh.posedVertices();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_TRUE(std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0) << "the models differ";
    ASSERT_EQ(kept.placements(), fresh.placements());
    ASSERT_EQ(kept.counts().posedDraws, fresh.counts().posedDraws);
    const auto& u = kept.interfaceVertices();
    const auto& v = fresh.interfaceVertices();
    ASSERT_EQ(u.size(), v.size());
    ASSERT_TRUE(std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0) << "the interface differs";
}

}  // namespace

// The characters are posed by where their parts are, their models kept: in a crowded street,
// the lobby with the shop's avatars changed, then runs with restarts, every kept model, text
// and layout is what a renderer new to the frame makes, and a frame in which nothing was made,
// shown or hidden makes no model anew (a walker costs its parts' places, not its vertices).
TEST(DrawLists, KeptModelsAndTextsAreWhatTheFrameWouldMake) {
    settings();
    state::resetAll();
    engine::Engine e;
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    e.load(scene::crowded(*scene::find("city"), 3));
    sim::Bot bot;
    bot.on = true;
    long compared = 0, quiet = 0, restarts = 0;
    int mostModels = 0, mostDraws = 0;
    std::uint64_t scene = 0;
    for (long f = 0; f < 2400; ++f) {
        // The lobby: the shop opened, its avatars stepped through (the lobby's character
        // changes its look), closed; then runs.
        if (f == 60) e.find("UI/Menu/MainMenuBtns/ShopBtn")->get<engine::Button>()->invoke();
        if (f > 60 && f < 200 && f % 20 == 0) e.find("UI/ShopPopUp/RightArrowBtn")->get<engine::Button>()->invoke();
        if (f == 200) e.find("UI/ShopPopUp/CloseBtn")->get<engine::Button>()->invoke();
        if (f == 240) {
            e.find("UI/Menu/MainMenuBtns/PlayBtn")->get<engine::Button>()->invoke();
            e.find("UI/PlayPopUp/StartBtn")->get<engine::Button>()->invoke();
        }
        if (e.suspended()) e.ads().player.finish();
        if (engine::Object* last = e.find("UI/Run/LastChancePopUp"); last && last->active())
            e.find("UI/Run/LastChancePopUp/GiveUpBtn")->get<engine::Button>()->invoke();
        if (engine::Object* lose = e.find("UI/Run/LoseScreenPopUp"); lose && lose->active()) {
            e.find("UI/Run/LoseScreenPopUp/RestartBtn")->get<engine::Button>()->invoke();
            ++restarts;
        }
        bot.delay = f >= 400 && f < 1600 ? 30 : 0.3;  // a question left to run out
        if (f > 240) bot.beforeFrame(e);
        e.frame(1.0 / 60);
        renderer.prepare(e, 540, 960);
        const auto& n = renderer.counts();
        mostModels = std::max(mostModels, n.models);
        mostDraws = std::max(mostDraws, n.posedDraws);
        if (f % 13 == 0 || (f > 60 && f < 220)) {
            ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f));
            ++compared;
        }
        if (f > 240 && scene == e.sceneGeneration() && n.changed == 0) {
            ASSERT_EQ(n.modelsMade, 0) << "frame " << f;
            ASSERT_EQ(n.reused, n.models) << "frame " << f;
            ++quiet;
        }
        scene = e.sceneGeneration();
    }
    EXPECT_GE(restarts, 1);
    EXPECT_GT(quiet, 500);
    // Five parts a character, 36 a draw: a few draws for a street's whole crowd.
    EXPECT_LE(mostDraws, (mostModels * 5 + 35) / 36 + 1);
    std::printf("frames compared with a fresh renderer: %ld; frames making no model: %ld; restarts %ld; at most %d models in %d draws\n",
                compared, quiet, restarts, mostModels, mostDraws);
}
