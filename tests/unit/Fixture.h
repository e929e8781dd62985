// Small fixture scenes for the tests: an engine, a builder given as a lambda, and helpers
// to step frames at a chosen rate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/state/State.h"

namespace fixture {

struct World {
    engine::Engine engine;
    double dt = 1.0 / 60;

    explicit World(std::function<void(engine::Engine&)> build = {}, std::uint64_t seed = 1)
        : engine(engine::EngineConfig{seed}) {
        state::resetAll();
        engine.load({"fixture", std::move(build)});
    }
    ~World() { state::resetAll(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    void seconds(double s) { frames(static_cast<int>(s / dt + 0.5)); }
};

// A component that records what the engine calls, in order, into a shared journal.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string name = "rec")
        : journal_(journal), name_(std::move(name)) {}
    std::function<void(Recorder&)> onFrameDo;
    void note(const std::string& what) {
        journal_->push_back(name_ + ":" + what + "@" + std::to_string(engine().frameCount()));
    }

protected:
    void onCreate() override { note("create"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        note("frame");
        if (onFrameDo) onFrameDo(*this);
    }
    void onTriggerEntered(engine::Object& other) override { note("trigger " + other.name()); }
    void onCollision(engine::Object& other) override { note("collision " + other.name()); }
    void onRemove() override { note("remove"); }

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

}  // namespace fixture
