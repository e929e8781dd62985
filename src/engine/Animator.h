// Stand-in for the engine's animator: plays a state by name, holds integer parameters and
// can be switched off, which freezes the motion the renderer draws.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace engine {

class Animator : public Component {
public:
    Animator() : Component(Kind::Animator) {}
    // The states this animator knows; empty means any name is accepted. A list shared by
    // every character of a kind, which must outlive the animator (the street's and the
    // runners' lists are the game's own, kept for the whole process).
    std::span<const std::string> states;
    // On a street character: its walking states carry it forward at the art pack's walk
    // speed while the animator is on.
    bool walks = false;

    // Plays a state; asking for the state that is already playing leaves it playing.
    void play(std::string_view state);
    const std::string& state() const { return named_ ? *named_ : own_; }
    // Game time at which the current state began.
    double stateSince() const { return since_; }
    int plays() const { return plays_; }

    void setInteger(const std::string& name, int value) {
        ints_[name] = value;
        if (name == "pose") pose_ = value;
    }
    int getInteger(const std::string& name) const;
    // The "pose" parameter, which the renderer reads every frame.
    int pose() const { return pose_; }

protected:
    void onFrame() override;

private:
    float walkSpeed_ = 0;  // of the state playing, units per second (next to what a step reads first)
    // The state playing: one of `states` (kept for the whole process, so a play copies no
    // name), or, for an animator that accepts any name, a name of its own.
    const std::string* named_ = nullptr;
    std::string own_;
    double since_ = 0;
    int plays_ = 0;
    int pose_ = 0;
    // From the pool, as the animator itself.
    std::map<std::string, int, std::less<>, PoolAllocator<std::pair<const std::string, int>>> ints_;
};

}  // namespace engine
