// What a frame's drawing and sound look at: their own lists, kept by the scene's changes, must
// hold exactly what is shown (checked against a walk of the whole scene, which only the test
// makes), and a frame must look at those and at the objects that changed, never at every
// component. No GL context is needed: the renderer's preparation is tested alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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
    // The interface's widgets are walked unless nothing in the interface changed.
    ASSERT_EQ(n.walked, x.moving + x.cameras + (n.interfaceKept ? 0 : x.widgets));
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

// What the models' draws put on the screen: each triangle placed somewhere, in the order drawn,
// as its three corners (the vertex, without its part's number in its draw) and where each
// corner's part is. A place kept empty for a removed model draws nothing and leaves nothing here.
std::vector<float> drawnModels(const render::Renderer& r) {
    std::vector<float> out;
    const auto& posed = r.posedVertices();
    const auto& placed = r.placements();
    for (const auto& b : r.posedBatches())
        for (std::size_t t = b.first; t + 2 < b.first + b.count; t += 3) {
            bool somewhere = false;
            for (int k = 0; k < 3; ++k) {
                const float* p = placed.data() + (b.firstPart + static_cast<std::size_t>(posed[t + k].part + 0.5f)) * 12;
                for (int i = 0; i < 12; ++i) somewhere = somewhere || p[i] != 0;
            }
            if (!somewhere) continue;
            for (int k = 0; k < 3; ++k) {
                const auto& v = posed[t + k];
                float raw[sizeof v.v / sizeof(float)];
                std::memcpy(raw, &v.v, sizeof raw);
                out.insert(out.end(), std::begin(raw), std::end(raw));
                const float* p = placed.data() + (b.firstPart + static_cast<std::size_t>(v.part + 0.5f)) * 12;
                out.insert(out.end(), p, p + 12);
            }
        }
    return out;
}

// What a renderer made this frame, against one made for this frame alone: a model, a text's
// glyphs or a layout of the models kept from an earlier frame must be what the frame would
// make afresh.
void sameAsFresh(engine::Engine& e, const render::Renderer& kept, long frame, int width = 540, int height = 960) {
    render::Renderer fresh;
    std::string problem;
    ASSERT_TRUE(fresh.loadFont(problem, kFont)) << problem;
    fresh.prepare(e, width, height);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<float> a = drawnModels(kept), b = drawnModels(fresh);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_TRUE(a == b) << "the models differ";
    ASSERT_EQ(kept.counts().models, fresh.counts().models);
    // A place kept empty where a model was removed takes room in a draw, no more than its parts.
    ASSERT_GE(kept.counts().posedDraws, fresh.counts().posedDraws);
    const auto& u = kept.interfaceVertices();
    const auto& v = fresh.interfaceVertices();
    ASSERT_EQ(u.size(), v.size());
    ASSERT_TRUE(u.empty() || std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0) << "the interface differs";
}

// What the renderer left out of the camera's view (placed nowhere: its parts' placements all
// zero) would draw nothing: posed as if it were in view, every triangle of it lies wholly
// outside one side of the view. Returns the models left out.
int leftOutDrawsNothing(engine::Engine& e, const render::Renderer& kept, int width = 540, int height = 960) {
    render::Renderer all;
    std::string problem;
    EXPECT_TRUE(all.loadFont(problem, kFont)) << problem;
    all.leaveOutUnseen(false);
    all.prepare(e, width, height);
    EXPECT_EQ(all.counts().unseen, 0);
    const auto& posed = all.posedVertices();
    const auto& placed = all.placements();
    const auto& keptPlaced = kept.placements();
    // The same models in the same order; the kept renderer's may lie further on, after places
    // kept empty for models removed.
    const std::vector<std::size_t> allFirst = all.modelFirstParts(), keptFirst = kept.modelFirstParts();
    EXPECT_EQ(allFirst.size(), keptFirst.size());
    if (allFirst.size() != keptFirst.size()) return 0;
    const float* vp = all.viewProjection();
    auto nowhere = [&](std::size_t part) {
        const std::size_t model = static_cast<std::size_t>(std::upper_bound(allFirst.begin(), allFirst.end(), part) - allFirst.begin()) - 1;
        const std::size_t there = keptFirst[model] + (part - allFirst[model]);
        for (int i = 0; i < 12; ++i)
            if (keptPlaced[there * 12 + i] != 0) return false;
        return true;
    };
    int trianglesLeftOut = 0;
    for (const auto& b : all.posedBatches())
        for (std::size_t t = b.first; t + 2 < b.first + b.count; t += 3) {
            const std::size_t part = b.firstPart + static_cast<std::size_t>(posed[t].part + 0.5f);
            if (!nowhere(part)) continue;
            ++trianglesLeftOut;
            // Each corner in the view's clip space, as the vertex shader works it out.
            float clip[3][4];
            for (int k = 0; k < 3; ++k) {
                const auto& v = posed[t + static_cast<std::size_t>(k)];
                const float* r = placed.data() + (b.firstPart + static_cast<std::size_t>(v.part + 0.5f)) * 12;
                const float w[3] = {r[0] * v.v.x + r[1] * v.v.y + r[2] * v.v.z + r[3], r[4] * v.v.x + r[5] * v.v.y + r[6] * v.v.z + r[7],
                                    r[8] * v.v.x + r[9] * v.v.y + r[10] * v.v.z + r[11]};
                for (int row = 0; row < 4; ++row) clip[k][row] = vp[row] * w[0] + vp[4 + row] * w[1] + vp[8 + row] * w[2] + vp[12 + row];
            }
            bool outside = false;
            for (int axis = 0; axis < 3 && !outside; ++axis)
                for (float side : {-1.0f, 1.0f}) {
                    bool all3 = true;
                    for (int k = 0; k < 3; ++k) all3 = all3 && side * clip[k][axis] > clip[k][3];
                    outside = outside || all3;
                }
            if (!outside) {
                ADD_FAILURE() << "a triangle of a model left out of view would be seen";
                return 0;
            }
        }
    return trianglesLeftOut > 0 ? kept.counts().unseen : 0;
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
    long compared = 0, quiet = 0, restarts = 0, leftOut = 0;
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
        if (f % 97 == 0) {
            SCOPED_TRACE("frame " + std::to_string(f));
            leftOut += leftOutDrawsNothing(e, renderer);
            ASSERT_FALSE(testing::Test::HasFailure());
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
    EXPECT_GT(leftOut, 0);  // the street reaches beyond the view, in the lobby and in a run
    // Five parts a character, 36 a draw: a few draws for a street's whole crowd.
    EXPECT_LE(mostDraws, (mostModels * 5 + 35) / 36 + 1);
    std::printf("frames compared with a fresh renderer: %ld; frames making no model: %ld; restarts %ld; at most %d models in %d draws; "
                "%ld models left out of view\n",
                compared, quiet, restarts, mostModels, mostDraws, leftOut);
}

// A walker crossing the view and back, the camera turned away and back and a second camera
// shown and hidden: what is out of view is placed nowhere and what comes back is posed again,
// each frame as a renderer new to it places them, and what was left out would draw nothing.
TEST(DrawLists, WhatLeavesTheViewIsLeftOutAndComesBack) {
    state::resetAll();
    engine::Engine e;
    engine::Object *cam = nullptr, *walker = nullptr, *coin = nullptr, *cam2 = nullptr, *giant = nullptr;
    e.load({"view", [&](engine::Engine& en) {
                cam = &en.create("Camera");
                cam->add<engine::Camera>();
                cam->setPosition({0, 2, -10});
                walker = &en.create("Walker");
                walker->add<engine::Appearance>().height = 1.9f;
                walker->add<engine::Animator>().play("TTB_walk1");
                coin = &en.create("Coin");
                coin->add<engine::Look>("coin", engine::Look::Shape::Coin, engine::Vec3{1, 1, 0.2f}, engine::Color{1, 1, 0, 1})
                    .stands = false;
                cam2 = &en.create("Camera2");
                cam2->add<engine::Camera>();
                cam2->setPosition({0, 2, 40});
                cam2->setEulerAngles({0, 180, 0});
                cam2->setShown(false);
                // A tall runner beside the view, turned across it: falling over, leaning out or
                // waving, its head and hands reach much further from its feet than a walker's.
                giant = &en.create("Giant");
                giant->add<engine::Appearance>().height = 3.4f;
                giant->add<engine::Animator>();
                giant->setPosition({-40, 0, 20});
                giant->setEulerAngles({0, 90, 0});
            }});
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    struct Step {
        const char* what;
        int frames;
        std::function<void(int)> move;  // at each of its frames
        int width = 540, height = 960;  // the screen's size in those frames
        int every = 6;                  // compared with a fresh renderer every so many frames
    };
    auto* lens = cam->get<engine::Camera>();
    auto* giantMoves = giant->get<engine::Animator>();
    const Step steps[] = {
        {"the walker crosses the view and leaves it on the right", 45, [&](int i) { walker->setPosition({-30.0f + i * 1.4f, 0, 20}); }},
        {"it walks back into the view", 30, [&](int i) { walker->setPosition({33.0f - i * 1.2f, 0, 20}); }},
        {"it walks behind the camera", 20, [&](int i) { walker->setPosition({0, 0, 20.0f - i * 2.0f}); }},
        {"the camera turns round to it", 18, [&](int i) { cam->setEulerAngles({0, i * 10.0f, 0}); }},
        {"the camera turns back", 18, [&](int i) { cam->setEulerAngles({0, 180 - i * 10.0f, 0}); }},
        {"a second camera, facing the other way, in use", 10, [&](int i) {
             cam2->setShown(true);
             walker->setPosition({i * 1.0f, 0, 45});
         }},
        {"the second camera hidden again", 10, [&](int i) {
             cam2->setShown(false);
             walker->setPosition({i * 1.0f, 0, 20});
             coin->setPosition({0, 1, -30.0f + i * 2.0f});
         }},
        // The screen's size and the lens change while the camera stands still: the walker at
        // the side is seen on a wide screen only, the view is worked out again for each.
        {"the walker stands at the side, the camera ahead", 4, [&](int) {
             cam->setEulerAngles({0, 0, 0});
             walker->setPosition({-16, 0, 20});
         }},
        {"the window widened", 4, [&](int) {}, 2400, 600},
        {"a landscape phone", 4, [&](int) {}, 960, 540},
        {"the window narrowed to a strip", 4, [&](int) {}, 300, 1600},
        {"a narrow window, the lens widened", 7, [&](int i) { lens->fieldOfView = 60.0f + i * 10.0f; }, 300, 1600},
        {"the lens back on a wide window", 4, [&](int) { lens->fieldOfView = 60; }, 1400, 960},
        // The camera moves away from what stands still, as a run's start and a revival carry it.
        {"the camera draws back until the walker at the side is in view", 20, [&](int i) { cam->setPosition({0, 2, -10.0f - i * 2.0f}); }},
        {"the camera back", 1, [&](int) { cam->setPosition({0, 2, -10}); }},
        // The tall runner falls over on its back into the view from its left side, its head in
        // view before its feet (every other frame compared), then leans and waves.
        {"a tall runner falling over into the view from its left side", 20, [&](int i) {
             if (i == 0) {
                 giant->setEulerAngles({0, -90, 0});
                 giantMoves->play("fallbackFLY");
             }
             giant->setPosition({-16.0f + i * 0.4f, 0, 20});
         }, 540, 960, 2},
        {"leaning out", 20, [&](int i) {
             if (i == 0) {
                 giant->setEulerAngles({0, 90, 0});
                 giantMoves->play("TTB_IP_runOUT");
             }
             giant->setPosition({-8.0f - i * 0.3f, 0, 20});
         }},
        {"waving", 20, [&](int i) {
             if (i == 0) giantMoves->play("TTB_wave");
             giant->setPosition({-14.0f + i * 0.3f, 0, 20});
         }},
    };
    int changes = 0, wasUnseen = -1, leftOut = 0;
    long f = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (int i = 0; i < step.frames; ++i, ++f) {
            step.move(i);
            e.frame(1.0 / 60);
            renderer.prepare(e, step.width, step.height);
            const int unseen = renderer.counts().unseen;
            const bool changed = wasUnseen >= 0 && unseen != wasUnseen;
            changes += changed;
            wasUnseen = unseen;
            // Every sixth frame, and each frame in which something left or came back (a fresh
            // renderer bakes its font: the check is the test's cost).
            if (i % step.every != 0 && !changed) continue;
            ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f, step.width, step.height));
            leftOut += leftOutDrawsNothing(e, renderer, step.width, step.height);
            ASSERT_FALSE(testing::Test::HasFailure()) << "frame " << f;
        }
    }
    // Out and in again: the walker left and came back, the camera's turn took both away and
    // back, the second camera saw the other way.
    EXPECT_GE(changes, 6);
    EXPECT_GT(leftOut, 0);
}

// A street's crowd comes and goes while the others walk on: pedestrians made and removed in the
// same frames, many made at once, the first and the last removed, one's look changed while it is
// out of view and then brought back. Each frame the models, their lay-out and their placements
// kept are what a renderer new to the frame makes, and only the new and the changed are made.
TEST(DrawLists, ACrowdComingAndGoingIsDrawnAsAFreshRendererDrawsIt) {
    state::resetAll();
    engine::Engine e;
    std::vector<engine::Object*> crowd;
    int named = 0;
    auto walker = [&](engine::Engine& en, float x) {
        engine::Object& o = en.create("Walker" + std::to_string(named++));
        auto& a = o.add<engine::Appearance>();
        a.build = named % 3;
        a.shirt = engine::Color{0.1f * static_cast<float>(named % 10), 0.5f, 0.2f, 1};
        o.add<engine::Animator>().play(named % 2 ? "TTB_walk1" : "TTB_wave");
        o.setPosition({x, 0, 20});
        crowd.push_back(&o);
    };
    e.load({"crowd", [&](engine::Engine& en) {
                {
                    engine::Object& cam = en.create("Camera");
                    cam.add<engine::Camera>();
                    cam.setPosition({0, 2, -10});
                }
                for (int i = 0; i < 6; ++i) walker(en, -6.0f + 2.0f * static_cast<float>(i));
            }});
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    e.frame(1.0 / 60);
    renderer.prepare(e, 540, 960);
    ASSERT_EQ(renderer.counts().modelsMade, 6);
    auto drop = [&](std::size_t i) {
        e.remove(*crowd[i]);
        crowd.erase(crowd.begin() + static_cast<long>(i));
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int made;    // models made anew in its frame
        int unseen;  // of them, those out of the camera's view
    };
    const Step steps[] = {
        {"nothing changes", [] {}, 0, 0},
        {"one made at the end and one in the middle removed", [&] { walker(e, 3); drop(2); }, 1, 0},
        {"the first removed", [&] { drop(0); }, 0, 0},
        {"the last removed and two made", [&] { drop(crowd.size() - 1); walker(e, -1); walker(e, 1); }, 2, 0},
        {"eight made at once", [&] { for (int i = 0; i < 8; ++i) walker(e, -8.0f + 2.0f * static_cast<float>(i)); }, 8, 0},
        {"three removed and one made", [&] { drop(1); drop(3); drop(5); walker(e, 0); }, 1, 0},
        {"one walks out of view", [&] { crowd[2]->setPosition({200, 0, 20}); }, 0, 1},
        {"its look changes out of view", [&] { crowd[2]->get<engine::Appearance>()->shirt = engine::Color{1, 0, 0, 1}; }, 1, 1},
        {"it comes back", [&] { crowd[2]->setPosition({2, 0, 20}); }, 0, 0},
        {"all removed but one, one made", [&] { while (crowd.size() > 1) drop(0); walker(e, 0); }, 1, 0},
    };
    long f = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int i = 0; i < 3; ++i, ++f) {
            e.frame(1.0 / 60);
            renderer.prepare(e, 540, 960);
            EXPECT_EQ(renderer.counts().modelsMade, i == 0 ? step.made : 0) << "frame " << i;
            EXPECT_EQ(renderer.counts().models, static_cast<int>(crowd.size()));
            EXPECT_EQ(renderer.counts().unseen, step.unseen);
            ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f));
        }
    }
}

// Coins and walkers mixed in one street (a coin is one part, a walker many, so a place kept
// empty for either shifts every part after it by another count), some of them on a shelf as
// the shop's avatars are: taken, hidden, shown again, hidden and shown or made and taken in
// one frame, the shelf turned over, more than half gone at once and a newcomer after them. Each
// frame draws what a renderer new to it draws: no ghost, none missing, none with another's look
// or place.
TEST(DrawLists, CoinsAndWalkersComeAndGoAsAFreshRendererDrawsThem) {
    state::resetAll();
    engine::Engine e;
    std::vector<engine::Object*> street;
    engine::Object* shelf[2] = {nullptr, nullptr};
    int named = 0;
    auto coin = [&](engine::Engine& en, float x, engine::Object* parent = nullptr) {
        engine::Object& o = en.create("Coin" + std::to_string(named++), parent);
        auto& l = o.add<engine::Look>("coin", engine::Look::Shape::Coin, engine::Vec3{0.6f, 0.6f, 0.1f},
                                      engine::Color{1, 0.8f, 0.1f, 1});
        l.stands = false;
        o.setPosition({x, 1, 20});
        street.push_back(&o);
    };
    auto walker = [&](engine::Engine& en, float x, engine::Object* parent = nullptr) {
        engine::Object& o = en.create("Walker" + std::to_string(named++), parent);
        auto& a = o.add<engine::Appearance>();
        a.build = named % 3;
        a.shirt = engine::Color{0.1f * static_cast<float>(named % 10), 0.4f, 0.7f, 1};
        o.add<engine::Animator>().play(named % 2 ? "TTB_walk1" : "TTB_wave");
        o.setPosition({x, 0, 20});
        street.push_back(&o);
    };
    e.load({"street", [&](engine::Engine& en) {
                engine::Object& cam = en.create("Camera");
                cam.add<engine::Camera>();
                cam.setPosition({0, 2, -10});
                for (int i = 0; i < 8; ++i) {
                    if (i % 2) coin(en, -7.0f + 2.0f * static_cast<float>(i));
                    else walker(en, -7.0f + 2.0f * static_cast<float>(i));
                }
                for (int s = 0; s < 2; ++s) {
                    shelf[s] = &en.create("Shelf" + std::to_string(s));
                    for (int i = 0; i < 3; ++i) {
                        if (i == 1) coin(en, -3.0f + 3.0f * static_cast<float>(i), shelf[s]);
                        else walker(en, -3.0f + 3.0f * static_cast<float>(i), shelf[s]);
                    }
                }
                shelf[1]->setShown(false);
            }});
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    auto take = [&](std::size_t i) {
        e.remove(*street[i]);
        street.erase(street.begin() + static_cast<long>(i));
    };
    auto shown = [&](std::size_t i, bool on) { street[i]->setShown(on); };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"nothing changes", [] {}},
        {"a coin taken between walkers", [&] { take(1); }},
        {"a walker and a coin hidden", [&] { shown(0, false); shown(2, false); }},
        {"the walker shown again", [&] { shown(0, true); }},
        {"a walker hidden and shown again in one frame", [&] { shown(3, false); shown(3, true); }},
        {"a coin made and taken in one frame", [&] { coin(e, 5); take(street.size() - 1); }},
        {"a coin hidden and taken in one frame", [&] { shown(4, false); take(4); }},
        {"the shelf's models swapped", [&] { shelf[0]->setShown(false); shelf[1]->setShown(true); }},
        {"a walker made after the shelf turned back", [&] { walker(e, 6); shelf[1]->setShown(false); shelf[0]->setShown(true); }},
        {"a walker out of view taken", [&] { street[0]->setPosition({200, 0, 20}); }},
        {"and it goes", [&] { take(0); }},
        {"more than half taken at once", [&] { while (street.size() > 4) take(1); }},
        {"a coin and a walker made after them", [&] { coin(e, -2); walker(e, 2); }},
        {"the hidden coin shown again", [&] { for (engine::Object* o : street) o->setShown(true); }},
        {"a walker made and the oldest taken, over and over", [&] {
             for (int i = 0; i < 40; ++i) {
                 walker(e, 1);
                 take(0);
                 e.frame(1.0 / 60);
                 renderer.prepare(e, 540, 960);
             }
         }},
    };
    long f = 0;
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        for (int i = 0; i < 3; ++i, ++f) {
            e.frame(1.0 / 60);
            renderer.prepare(e, 540, 960);
            ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f));
        }
        // The places kept empty never outnumber the models drawn for long: a street where
        // walkers come and go for an hour does not walk and draw an hour's worth of them.
        render::Renderer fresh;
        ASSERT_TRUE(fresh.loadFont(problem, kFont)) << problem;
        fresh.prepare(e, 540, 960);
        EXPECT_LE(renderer.placements().size(), 3 * fresh.placements().size());
    }
}

// The interface's widgets are placed parents first, each from its parent's place: a panel
// moved moves what lies on it (through an object with no place of its own), a text or a
// label changed is drawn anew, a panel kept upright on a screen on its side, the screen
// turned; each frame what is kept is what a renderer new to the frame draws.
TEST(DrawLists, WidgetsFollowTheirParentsAndWhatTheyShow) {
    state::resetAll();
    engine::Engine e;
    engine::Object *panel = nullptr, *group = nullptr, *label = nullptr, *button = nullptr, *bar = nullptr;
    e.load({"widgets", [&](engine::Engine& en) {
                en.create("Camera").add<engine::Camera>();
                panel = &en.create("Panel");
                panel->add<engine::Rect>(0.5f, 0.5f, 0, 0, 800, 900);
                group = &en.create("Group", panel);  // no place of its own: its children lie on the panel
                label = &en.create("Label", group);
                label->add<engine::Rect>(0.3f, 0.8f, 0, 0, 400, 100);
                label->add<engine::Text>("Hello", 60);
                button = &en.create("Button", panel);
                button->add<engine::Rect>(0.5f, 0.2f, 0, 0, 400, 150);
                auto& b = button->add<engine::Button>();
                b.setLabel("Go");
                b.setColor({1, 1, 1, 1});
                bar = &en.create("Bar", button);
                bar->add<engine::Rect>(0, 0, 50, 10, 100, 20);
                bar->add<engine::Slider>(0.5f);
            }});
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    auto* panelRect = panel->get<engine::Rect>();
    auto* text = label->get<engine::Text>();
    auto* btn = button->get<engine::Button>();
    struct Change {
        const char* what;
        std::function<void()> make;
        int width, height;
        bool redraws;  // the interface's vertices differ from the frame before
    };
    const Change changes[] = {
        {"built", [] {}, 540, 960, true},
        {"nothing", [] {}, 540, 960, false},
        {"the panel moved", [&] { panelRect->setOffsetX(panelRect->offsetX() + 40); }, 540, 960, true},
        {"the panel resized", [&] { panelRect->setWidth(700); }, 540, 960, true},
        {"the text changed", [&] { text->setText("Good bye"); }, 540, 960, true},
        {"the text's colour", [&] { text->setColor({1, 0.5f, 0, 1}); }, 540, 960, true},
        {"the button's label", [&] { btn->setLabel("Stop"); }, 540, 960, true},
        {"the button dimmed", [&] { btn->setInteractable(false); }, 540, 960, true},
        {"the slider's value", [&] { bar->get<engine::Slider>()->setValue(0.25f); }, 540, 960, true},
        {"the group hidden", [&] { group->setShown(false); }, 540, 960, true},
        {"the group shown", [&] { group->setShown(true); }, 540, 960, true},
        {"the group hidden and the panel moved meanwhile", [&] {
             group->setShown(false);
             panelRect->setOffsetX(panelRect->offsetX() - 60);
         }, 540, 960, true},
        {"the group shown where the panel is now", [&] { group->setShown(true); }, 540, 960, true},
        {"a label made on the panel as the game runs", [&] {
             engine::Object& late = e.create("Late", panel);
             late.add<engine::Rect>(0.7f, 0.1f, 0, 0, 200, 80);
             late.add<engine::Text>("New", 40);
         }, 540, 960, true},
        {"a notch: the safe area's top and left", [&] { e.setSafeArea({40, 0, 0, 90}); }, 540, 960, true},
        {"the notch on a screen on its side", [] {}, 960, 540, true},
        {"no notch", [&] { e.setSafeArea({}); }, 540, 960, true},
        {"the screen on its side", [] {}, 960, 540, true},
        {"its own placement on its side", [&] { panelRect->setLandscape(engine::Rect::Placement{0.3f, 0.5f, 0, 0, 600, 500}); },
         960, 540, true},
        {"the panel kept upright on its side", [&] { panelRect->setUprightInLandscape(true); }, 960, 540, true},
        {"the panel moved on its side", [&] { panelRect->setOffsetY(panelRect->offsetY() - 30); }, 960, 540, true},
        {"upright again", [&] { panelRect->setUprightInLandscape(false); }, 960, 540, true},
        {"only the slider kept upright", [&] { bar->get<engine::Rect>()->setUprightInLandscape(true); }, 960, 540, true},
        {"the screen upright again", [] {}, 540, 960, true},
        {"nothing again", [] {}, 540, 960, false},
    };
    std::vector<render::UiVertex> before;
    long f = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        e.frame(1.0 / 60);
        renderer.prepare(e, c.width, c.height);
        ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f++, c.width, c.height));
        const auto& now = renderer.interfaceVertices();
        // The slider's back lies where the engine puts the slider (the first of its colour).
        const engine::ScreenRect at = engine::UiEvents::screenRect(*bar, engine::UiArea::of(c.width, c.height, e.safeArea()));
        const engine::Color back = bar->get<engine::Slider>()->back();
        auto first = std::find_if(now.begin(), now.end(), [&](const render::UiVertex& v) {
            return v.r == back.r && v.g == back.g && v.b == back.b && v.a == back.a;
        });
        ASSERT_TRUE(now.end() - first >= 6);
        EXPECT_EQ(first[0].x, at.x0);
        EXPECT_EQ(first[0].y, at.y0);
        EXPECT_EQ(first[2].x, at.x1);
        EXPECT_EQ(first[2].y, at.y1);
        const bool same = now.size() == before.size() && (now.empty() || std::memcmp(now.data(), before.data(), now.size() * sizeof now[0]) == 0);
        EXPECT_EQ(!same, c.redraws);
        before = now;
    }
}

// The interface is drawn again only where what it is drawn from changed: each widget's setters
// count a change only when the value is another, a widget is drawn anew when its counts moved
// or its place did (a parent moved), and a frame in which nothing of the interface changed
// leaves it as it was without looking at a widget. Each frame what is kept is what a renderer
// new to the frame draws.
TEST(DrawLists, WidgetsAreDrawnAgainWhenTheirCountsMove) {
    state::resetAll();
    engine::Engine e;
    engine::Object *panel = nullptr, *label = nullptr, *button = nullptr, *check = nullptr, *bar = nullptr, *outside = nullptr;
    e.load({"counts", [&](engine::Engine& en) {
                panel = &en.create("Panel");
                panel->add<engine::Rect>(0.5f, 0.5f, 0, 0, 800, 900);
                panel->add<engine::Modal>();
                panel->add<engine::Image>(engine::Color{0.9f, 0.9f, 1, 1});
                label = &en.create("Label", panel);
                label->add<engine::Rect>(0.5f, 0.8f, 0, 0, 600, 100);
                label->add<engine::Text>("Three and four", 60);
                button = &en.create("Button", panel);
                button->add<engine::Rect>(0.5f, 0.3f, 0, 0, 400, 150);
                auto& b = button->add<engine::Button>();
                b.setLabel("Go");
                b.setColor({1, 1, 1, 1});
                check = &en.create("Check", button);
                check->add<engine::Rect>(1, 1, -20, -20, 40, 40);
                check->add<engine::Icon>();
                bar = &en.create("Bar", panel);
                bar->add<engine::Rect>(0.5f, 0.1f, 0, 0, 500, 30);
                bar->add<engine::Slider>(0.5f);
                outside = &en.create("Score");
                outside->add<engine::Rect>(0.5f, 1, 0, -100, 400, 100);
                outside->add<engine::Text>("0", 60);
            }});
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    auto* words = label->get<engine::Text>();
    auto* btn = button->get<engine::Button>();
    auto* slider = bar->get<engine::Slider>();
    auto* modal = panel->get<engine::Modal>();
    auto* score = outside->get<engine::Text>();
    struct Row {
        const char* what;
        std::function<void()> make;
        int redrawn;  // widgets drawn anew
        bool kept;    // the interface left as it was without a look at its widgets
        int width = 540, height = 960;
    };
    const int all = 7;           // the panel's modal and image, the text, button, icon, slider and the score
    const int onPanel = all - 1;  // all but the score
    const Row rows[] = {
        {"built", [] {}, all, false},
        {"nothing", [] {}, 0, true},
        {"the same words", [&] { words->setText(std::string("Three and four")); }, 0, true},
        {"the same score", [&] { score->setText("0"); }, 0, true},
        {"the same label, colour and state", [&] { btn->setLabel("Go"), btn->setColor({1, 1, 1, 1}), btn->setInteractable(true); }, 0, true},
        {"the same value", [&] { slider->setValue(0.5f); }, 0, true},
        {"a value clamped to the one shown", [&] { slider->setValue(1.5f), slider->setValue(1), slider->setValue(7); }, 1, false},
        {"the same place", [&] { panel->get<engine::Rect>()->setOffset(0, 0), panel->get<engine::Rect>()->setSize(800, 900); }, 0, true},
        {"a pop-up enabled again", [&] { modal->setEnabled(true); }, 0, true},
        {"new words", [&] { words->setText("Five and six"); }, 1, false},
        {"the score", [&] { score->setText("1"); }, 1, false},
        {"the text's size", [&] { words->setFontSize(50); }, 1, false},
        {"the text's colour", [&] { words->setColor({1, 1, 0, 1}); }, 1, false},
        {"the text's outline", [&] { words->setOutline({0, 0, 0, 1}); }, 1, false},
        {"the text's lines", [&] { words->setLines(2); }, 1, false},
        {"the text's smallest size", [&] { words->setSmallest(30); }, 1, false},
        {"the button's label", [&] { btn->setLabel("Stop"); }, 1, false},
        {"the button's colour", [&] { btn->setColor({1, 0.8f, 0.2f, 1}); }, 1, false},
        {"the button dimmed", [&] { btn->setInteractable(false); }, 1, false},
        {"the check's colour", [&] { check->get<engine::Icon>()->setColor({0, 0, 0, 1}); }, 1, false},
        {"the slider's value", [&] { slider->setValue(0.25f); }, 1, false},
        {"the slider's fill", [&] { slider->setFill({1, 0, 0, 1}); }, 1, false},
        {"the slider's back", [&] { slider->setBack({0, 0, 1, 1}); }, 1, false},
        {"the panel's colour", [&] { panel->get<engine::Image>()->setColor({1, 1, 1, 1}); }, 2, false},
        {"the pop-up's dim", [&] { modal->setDim({0, 0, 0, 0.3f}); }, 2, false},
        {"the pop-up's dim disabled", [&] { modal->setEnabled(false); }, 2, false},
        {"the check resized", [&] { check->get<engine::Rect>()->setWidth(60); }, 1, false},
        {"the button moved: its check with it", [&] { button->get<engine::Rect>()->setOffsetY(20); }, 2, false},
        {"the panel moved: all on it with it", [&] { panel->get<engine::Rect>()->setOffsetX(40); }, onPanel, false},
        {"the panel anchored elsewhere", [&] { panel->get<engine::Rect>()->setAnchorY(0.45f); }, onPanel, false},
        {"a placement on its side, upright", [&] { panel->get<engine::Rect>()->setLandscape(engine::Rect::Placement{0.3f, 0.5f, 0, 0, 900, 800}); },
         0, false},
        {"the text hidden", [&] { label->setShown(false); }, 0, false},
        {"the text shown", [&] { label->setShown(true); }, 1, false},
        {"the screen on its side", [] {}, all, false, 960, 540},
        {"nothing on its side", [] {}, 0, true, 960, 540},
        {"the panel kept upright on its side", [&] { panel->get<engine::Rect>()->setUprightInLandscape(true); }, onPanel, false, 960, 540},
        {"the screen upright again", [] {}, all, false},
    };
    long f = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.make();
        e.frame(1.0 / 60);
        renderer.prepare(e, row.width, row.height);
        EXPECT_EQ(renderer.counts().widgetsRedrawn, row.redrawn);
        EXPECT_EQ(renderer.counts().interfaceKept, row.kept);
        ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f++, row.width, row.height));
    }
}

// A renderer that forgot all it kept (its GL context was lost and a new one given) makes at
// its next frame what a renderer new to the frame makes, on the menu, in the shop, in a run
// and with the pause pop-up open: every model made anew, every piece that never moves written
// again, the same interface; and it keeps up with the frames after as before.
TEST(DrawLists, AForgettingRendererMakesWhatAFreshOneMakes) {
    settings();
    state::resetAll();
    engine::Engine e;
    render::Renderer renderer;
    std::string problem;
    ASSERT_TRUE(renderer.loadFont(problem, kFont)) << problem;
    e.load(*scene::find("city"));
    // Taps (a button invoked before a frame) and the frames at which the renderer forgets.
    const std::pair<long, const char*> taps[] = {{60, "UI/Menu/MainMenuBtns/ShopBtn"}, {120, "UI/ShopPopUp/CloseBtn"},
                                                 {180, "UI/Menu/MainMenuBtns/PlayBtn"}, {181, "UI/PlayPopUp/StartBtn"},
                                                 {300, "UI/Run/PauseBtn"}, {360, "UI/Run/PausePopUp/ContinueBtn"}};
    const std::pair<long, const char*> forgets[] = {{30, "UI/Menu/MainMenuBtns"}, {90, "UI/ShopPopUp"},
                                                    {150, "UI/Menu/MainMenuBtns"}, {270, "UI/Run/PauseBtn"},
                                                    {330, "UI/Run/PausePopUp"}, {400, "UI/Run/PauseBtn"}};
    int forgot = 0;
    for (long f = 0; f <= 420; ++f) {
        for (const auto& [at, path] : taps)
            if (at == f) e.find(path)->get<engine::Button>()->invoke();
        e.frame(1.0 / 60);
        const char* shown = nullptr;
        for (const auto& [at, path] : forgets)
            if (at == f) shown = path;
        if (!shown) {
            renderer.prepare(e, 540, 960);
            // And it keeps up with the frames after.
            if (f % 20 == 10) {
                ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f));
            }
            continue;
        }
        SCOPED_TRACE(shown);
        ASSERT_TRUE(e.find(shown)->active());
        renderer.forgetAll();
        renderer.prepare(e, 540, 960);
        const auto& n = renderer.counts();
        EXPECT_GT(n.changed, 0);
        EXPECT_EQ(n.modelsMade, n.models);
        render::Renderer fresh;
        ASSERT_TRUE(fresh.loadFont(problem, kFont)) << problem;
        fresh.prepare(e, 540, 960);
        const auto& k = fresh.counts();
        EXPECT_EQ(n.models, k.models);
        EXPECT_EQ(n.standing, k.standing);
        EXPECT_EQ(n.standingShown, k.standingShown);
        EXPECT_EQ(n.staticVertices, k.staticVertices);
        EXPECT_EQ(n.staticVerticesWritten, k.staticVerticesWritten);
        EXPECT_EQ(n.staticVerticesDrawn, k.staticVerticesDrawn);
        ASSERT_NO_FATAL_FAILURE(sameAsFresh(e, renderer, f));
        ++forgot;
    }
    EXPECT_EQ(forgot, 6);
}
