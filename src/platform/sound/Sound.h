// The game's sound on OpenAL: every named clip synthesized in code at start, the scene's
// audio sources followed each frame (new voices start, stopped ones end, volumes and
// switching as the sources say). Without a sound device the game runs silent.
// Layer 4, beside the other services: the sound includes only the engine.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace platform {

class Sound {
public:
    ~Sound();
    // False when there is no sound device; the reason goes to standard error once.
    bool open();
    void follow(engine::Engine& e);

    // The samples of a clip by its name (mono, 22050 Hz), made in code.
    static std::vector<std::int16_t> synthesize(const std::string& name, double length);
    static constexpr int kRate = 22050;

private:
    unsigned buffer(const engine::AudioClip& clip);
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;
    struct Playing {
        unsigned source;
        const engine::AudioSource* owner;
    };
    std::map<std::uint64_t, Playing> playing_;  // by voice id
    std::uint64_t scene_ = 0;
};

}  // namespace platform
