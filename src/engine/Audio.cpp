/*
 * Tracks the clips a source is sounding by their start times; finished ones are dropped only when
 * the source is next played or asked what sounds.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
std::uint64_t nextVoiceId = 1;
}

void AudioSource::play(const AudioClip* clip) {
    if (!clip || !enabled() || !object().active()) return;
    prune();
    if (voices_.capacity() == 0) voices_.reserve(8);
    voices_.push_back({clip, engine().time(), nextVoiceId++});
    if (started_.empty()) started_.reserve(257);
    started_.push_back(clip);
    // At 257 entries the oldest 128 go, leaving 129, so counts cover recent starts only.
    if (started_.size() > 256) started_.erase(started_.begin(), started_.begin() + 128);
}

void AudioSource::stop() { voices_.clear(); }

void AudioSource::stop(const AudioClip* clip) {
    std::erase_if(voices_, [clip](const Voice& v) { return v.clip == clip; });
}

void AudioSource::prune() const {
    double now = engine().time();
    // The slack absorbs rounding in the subtraction: a 2 second clip begun at 10 is dropped at 12.
    std::erase_if(voices_, [now](const Voice& v) { return now - v.start >= v.clip->length - 1e-9; });
}

bool AudioSource::isPlaying() const {
    if (!enabled()) return false;
    prune();
    return !voices_.empty();
}

int AudioSource::playCount(const std::string& clipName) const {
    return static_cast<int>(
        std::count_if(started_.begin(), started_.end(), [&](const AudioClip* c) { return c->name == clipName; }));
}

}  // namespace engine
