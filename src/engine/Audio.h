// Stand-in for the engine's audio: clips with a length, and sources that play them once.
// A source is playing while one of its clips has not yet run its length in game time.
// The platform's sound output reads the sources; the game never talks to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct AudioClip {
    std::string name;
    double length = 0;  // seconds
    bool loops = false; // a hint for the sound output; playing state still follows length
};

class AudioSource : public Component {
public:
    struct Voice {
        const AudioClip* clip;
        double start;
        std::uint64_t id;
    };

    AudioSource() : Component(Kind::AudioSource) {}
    float volume = 1.0f;

    // Plays the clip once. A switched-off source, or no clip, plays nothing.
    void play(const AudioClip* clip);
    void stop();
    // Stops the voices of that clip only; the others sound on.
    void stop(const AudioClip* clip);
    bool isPlaying() const;
    // The clips sounding now.
    const PoolList<Voice>& voices() const {
        prune();
        return voices_;
    }
    // How many times each clip has been started on this source.
    int playCount(const std::string& clipName) const;
    int playCount() const { return static_cast<int>(started_.size()); }

private:
    void prune() const;
    // From the pool, as the source itself: a scene built again takes the last one's room.
    mutable PoolList<Voice> voices_;
    PoolList<const AudioClip*> started_;  // the clips begun lately, the scene's own
};

}  // namespace engine
