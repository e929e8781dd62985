// The game's sound on OpenAL: every named clip synthesized in code at start, the scene's
// audio sources followed each frame (new voices start, stopped ones end, volumes and
// switching as the sources say). It keeps its own list of the sources on objects shown,
// brought up to date with what was shown, hidden, made or removed, so a frame looks at those
// sources only. Without a sound device the game runs silent (the list is kept all the same).
// Layer 4, beside the other services: the sound includes only the engine.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneFollower.h"

namespace platform {

class Sound : private engine::SceneFollower {
public:
    ~Sound() override;
    // False when there is no sound device; the reason goes to standard error once.
    bool open();
    void follow(engine::Engine& e);
    // The sources the last follow() looked at (those on objects shown), and the components
    // it looked at again because their objects were made, shown or hidden.
    int sourcesWalked() const { return walked_; }
    // The sources it keeps: those on objects shown, with a sound device or without.
    int sourcesFollowed() const { return static_cast<int>(sources_.size()); }
    int changesLookedAt() const { return lookedAt(); }

    // The samples of a clip by its name (mono, 22050 Hz), made in code.
    static std::vector<std::int16_t> synthesize(const std::string& name, double length);
    static constexpr int kRate = 22050;

private:
    bool wants(engine::Component::Kind kind) const override { return kind == engine::Component::Kind::AudioSource; }
    void sync(engine::Object& o) override;
    void forget(engine::Component& c) override;
    void clear() override { sources_.clear(); }
    struct Source {
        const engine::AudioSource* source;
        std::uint64_t order;
    };
    std::vector<Source> sources_;  // on objects shown, in creation order
    int walked_ = 0;
    std::uint64_t pass_ = 0;  // counts the follow() calls: a voice still sounding was seen in this one

    unsigned buffer(const engine::AudioClip& clip);
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;
    struct Playing {
        unsigned source;
        const engine::AudioSource* owner;
        std::uint64_t seen;
    };
    std::map<std::uint64_t, Playing> playing_;  // by voice id
    std::uint64_t scene_ = 0;
};

}  // namespace platform
