/*
 * Turns the voices reported by the scene's audio sources into OpenAL sources, playing samples
 * computed from each clip's name. sync() and forget() keep sources_ sorted by component order.
 * follow() calls catchUp() first, then starts voices it does not know, marks the ones still
 * reported with the current pass number and ends the unmarked. Until open() succeeds device_ is
 * null, and follow() stops after catching up. A clip's buffer is made when its first voice starts
 * and is kept until destruction.
 */
#include "platform/sound/Sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace platform {

namespace {
constexpr double kPi = 3.14159265358979;
// Loudness from 0 to 1 at t seconds into a tone: a straight rise over the attack, then a straight
// fall to 0 at len. With len 0.3 and the default attack it is 1 at 0.005 s and 0.5 at 0.1525 s.
// The short rise avoids a click at the start.
double env(double t, double len, double attack = 0.005) {
    if (t < attack) return t / attack;
    return std::max(0.0, 1.0 - (t - attack) / std::max(1e-6, len - attack));
}
// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and -12 gives 220 Hz.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
}  // namespace

std::vector<std::int16_t> Sound::synthesize(const std::string& name, double length) {
    // At least one sample, so a clip of length 0 still yields a buffer that is not empty.
    int n = std::max(1, static_cast<int>(length * kRate));
    std::vector<double> s(n, 0.0);
    // The fixed seed makes a noise clip come out the same each time it is synthesized.
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> u(-1, 1);
    // Adds a tone between two times in seconds onto what is already in s, so overlapping tones
    // mix. A shape above 0 gives a square wave, otherwise a sine with a weaker octave above it.
    // The end is cut to the clip's length, but the envelope still follows the full to - from.
    auto tone = [&](double from, double to, double f, double amp, double shape = 0) {
        int a = static_cast<int>(from * kRate), b = std::min(n, static_cast<int>(to * kRate));
        for (int i = a; i < b; ++i) {
            double t = (i - a) / double(kRate);
            double ph = 2 * kPi * f * t;
            double v = shape > 0 ? (std::sin(ph) > 0 ? 1.0 : -1.0) * 0.6 : std::sin(ph) + 0.3 * std::sin(2 * ph);
            s[i] += amp * v * env(t, to - from);
        }
    };
    if (name == "click") {
        tone(0, 0.06, 1800, 0.5);
    } else if (name == "whoosh") {
        // Half a sine period over the whole clip: the noise swells from silence to the middle and
        // fades again.
        for (int i = 0; i < n; ++i) s[i] = u(noise) * 0.35 * std::sin(kPi * i / n);
    } else if (name == "clock") {
        tone(0, 0.04, 2400, 0.6);
        tone(0.5, 0.54, 1900, 0.5);
    } else if (name == "coin") {
        tone(0, 0.12, note(14), 0.45);
        tone(0.08, 0.3, note(19), 0.45);
    } else if (name == "crash") {
        for (int i = 0; i < n; ++i) s[i] = u(noise) * 0.7 * env(i / double(kRate), length, 0.002);
        tone(0, 0.4, 70, 0.8);
    } else if (name == "lostHeart") {
        // Tones start 0.16 s apart and last 0.2 s, so neighbours overlap by 0.04 s; the pitches
        // fall through 7, 4, 1 and -2 semitones from A4.
        for (int k = 0; k < 4; ++k) tone(k * 0.16, k * 0.16 + 0.2, note(7 - 3 * k), 0.4);
    } else if (name == "backToLife") {
        for (int k = 0; k < 5; ++k) tone(k * 0.15, k * 0.15 + 0.3, note(3 + 3 * k), 0.35);
    } else if (name == "timeOut") {
        tone(0, 0.35, 110, 0.5, 1);
        tone(0.4, 0.78, 98, 0.5, 1);
    } else if (name == "buy") {
        for (int k = 0; k < 3; ++k) tone(k * 0.12, k * 0.12 + 0.2, note(12 + 4 * k), 0.4);
    } else if (name == "right") {
        tone(0, 0.14, note(16), 0.4);
        tone(0.11, 0.42, note(23), 0.4);
    } else if (name == "cantBuy") {
        tone(0, 0.15, 150, 0.45, 1);
        tone(0.2, 0.35, 130, 0.45, 1);
    } else if (name == "lobbyMusic" || name == "runMusic") {
        bool run = name == "runMusic";
        const int melody[] = {0, 4, 7, 9, 7, 4, 2, 4, 0, 4, 7, 12, 9, 7, 4, 2};
        double beat = run ? 0.25 : 0.5;
        for (int i = 0; i * beat < length; ++i) {
            double t0 = i * beat;
            tone(t0, std::min(length, t0 + beat * 0.9), note(melody[i % 16] + (run ? 3 : 0)), 0.16);
            // The bass sounds on even beats, two octaves down, and steps through the same melody
            // at a quarter of the speed: beats 0 and 2 take entry 0, beats 4 and 6 entry 1. Each
            // bass note lasts 1.8 beats, nearly until the next.
            if (i % 2 == 0) tone(t0, std::min(length, t0 + beat * 1.8), note(melody[(i / 4) % 16] - 24 + (run ? 3 : 0)), 0.14);
        }
    } else {
        tone(0, length, 660, 0.3);
    }
    std::vector<std::int16_t> out(n);
    // Mixed tones can add up beyond 1, so the sum is clamped before scaling; without that the
    // conversion to 16 bits could overflow.
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(s[i], -1.0, 1.0) * 30000);
    return out;
}

Sound::~Sound() {
    stopFollowing();
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context, so it is destroyed after them, and the device closed last.
    for (auto& [id, p] : playing_) alDeleteSources(1, &p.source);
    for (auto& [n, b] : buffers_) alDeleteBuffers(1, &b);
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool Sound::open() {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        std::fprintf(stderr, "numberstreet: no sound device; the game runs silent\n");
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        std::fprintf(stderr, "numberstreet: the sound device cannot be used; the game runs silent\n");
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return false;
    }
    // Stored only once both steps have worked, so a device_ that is not null means there is a
    // current context.
    device_ = d;
    context_ = c;
    return true;
}

unsigned Sound::buffer(const engine::AudioClip& clip) {
    // The name alone is the key: a later clip with the same name and another length gets the first
    // one's samples.
    auto it = buffers_.find(clip.name);
    if (it != buffers_.end()) return it->second;
    std::vector<std::int16_t> samples = synthesize(clip.name, clip.length);
    unsigned b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), kRate);
    buffers_[clip.name] = b;
    return b;
}

void Sound::sync(engine::Object& o) {
    for (const auto& c : o.components()) {
        looked();
        if (c->kind() != engine::Component::Kind::AudioSource) continue;
        Source entry{static_cast<const engine::AudioSource*>(c.get()), c->order()};
        auto at = std::lower_bound(sources_.begin(), sources_.end(), entry.order,
                                   [](const Source& s, std::uint64_t order) { return s.order < order; });
        // Makes repeated calls harmless: a source already listed is not inserted twice, and one
        // not listed is not erased.
        bool there = at != sources_.end() && at->order == entry.order;
        if (o.active() && !there) sources_.insert(at, entry);
        else if (!o.active() && there) sources_.erase(at);
    }
}

void Sound::forget(engine::Component& c) {
    auto at = std::lower_bound(sources_.begin(), sources_.end(), c.order(),
                               [](const Source& s, std::uint64_t order) { return s.order < order; });
    if (at != sources_.end() && at->order == c.order()) sources_.erase(at);
}

void Sound::follow(engine::Engine& e) {
    // Comes before the device check so that the list stays current in a silent game too.
    catchUp(e);
    walked_ = 0;
    if (!device_) return;
    if (scene_ != e.sceneGeneration()) {  // a new scene: its sources are new
        // Emptying the map also lets a new scene's voice start afresh if its id was used before,
        // instead of only having its volume set.
        for (auto& [id, p] : playing_) {
            alSourceStop(p.source);
            alDeleteSources(1, &p.source);
        }
        playing_.clear();
        scene_ = e.sceneGeneration();
    }
    ++pass_;
    for (const Source& entry : sources_) {
        const engine::AudioSource* src = entry.source;
        ++walked_;
        // A disabled source's voices do not get this pass's number, so the last loop ends them.
        if (!src->enabled()) continue;
        for (const auto& v : src->voices()) {
            auto it = playing_.find(v.id);
            if (it == playing_.end()) {
                unsigned s = 0;
                alGenSources(1, &s);
                alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(*v.clip)));
                alSourcef(s, AL_GAIN, src->volume);
                alSourcePlay(s);
                playing_[v.id] = {s, src, pass_};
            } else {
                // The volume is set again each pass, so a change reaches voices already sounding.
                alSourcef(it->second.source, AL_GAIN, src->volume);
                it->second.seen = pass_;
            }
        }
    }
    // A voice no source plays any more (its source hidden, switched off, stopped or gone)
    // ends, and so does one that has run out.
    for (auto it = playing_.begin(); it != playing_.end();) {
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (it->second.seen != pass_ || state == AL_STOPPED) {
            alSourceStop(it->second.source);
            alDeleteSources(1, &it->second.source);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
