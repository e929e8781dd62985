// The straight road with its runner in run mode, plus helpers to place markers and open
// questions. Shared by the runner's tests.
#pragma once

#include "Fixture.h"
#include "engine/Contacts.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "scene/Scenes.h"

namespace fixture {

struct RunnerRoad {
    World world;
    Gameplay* g;
    MainPlayer* p;

    explicit RunnerRoad(std::uint64_t seed = 1, bool started = true)
        : world(scene::find("straight")->build, seed) {
        g = world.engine.findComponent<Gameplay>();
        p = g->runner()->get<MainPlayer>();
        if (started) {
            state::MainPlayer.GameStarted = true;
            state::MainPlayer.GameStartedStartLevelCoroutine = true;
            g->cameraToPlayMode();
            world.frames(1);
        }
    }
    engine::Object& runner() { return *g->runner(); }
    std::uint64_t frame() { return world.engine.frameCount(); }

    // A volume with a tag where the runner stands now; it is met in the next frame.
    engine::Object& markerHere(const std::string& tag, bool trigger = true) {
        engine::Object& m = world.engine.create(tag + "Marker");
        m.tag = tag;
        m.setPosition(runner().position());
        // Across the runner's way, as a question marker lies across its road.
        float yaw = runner().yaw();
        bool alongX = (yaw > 45 && yaw < 135) || (yaw > 225 && yaw < 315);
        m.add<engine::Volume>(alongX ? engine::Vec3{0.5f, 3, 6} : engine::Vec3{6, 3, 0.5f}, trigger, false);
        return m;
    }
    // Opens a question in the next frame, as a question marker does; returns that frame.
    std::uint64_t openQuestion() {
        state::MainPlayer.ActivateQustions = true;
        markerHere("QustionTime");
        world.frames(1);
        return frame();
    }
    engine::AudioSource& source(const std::string& name) {
        return *world.engine.find("Audio/" + name)->get<engine::AudioSource>();
    }
    int effects(const std::string& clip) { return source("ClockAndObjAudioSource").playCount(clip); }
};

}  // namespace fixture
