// The built-in player: answers every question on the true side a set delay after it
// opens, and swipes to change lanes or jump past obstacles, reading the scene as a player
// reads the screen. It acts through the same controls a player uses (the answer buttons,
// the pointer). One per simulator.
#pragma once

#include <cstdint>

#include <vector>

#include "engine/Contacts.h"
#include "engine/Engine.h"

class Gameplay;
class MovmentBtns;

namespace sim {

class Bot {
public:
    double delay = 1.0;  // seconds from a question opening to the answer
    bool on = false;

    // Before each frame: decides and queues the player's input for it.
    void beforeFrame(engine::Engine& e);
    // The engine it played in has gone (a relaunch): what it knew of that engine's scene,
    // its finger and its clocks go with it. A new engine counts its scenes from the start
    // again, so the bot cannot tell a new scene from the one it knew by its number alone.
    void forget();
    int answered() const { return answered_; }
    // Whether its finger is down: a tap or a swipe it pressed and has not released yet.
    bool fingerDown() const { return on && pendingRelease_ > 0; }

    // An obstacle's extent seen from the runner: along its facing (ahead) and to its right.
    struct Span {
        float aheadMin, aheadMax, sideMin, sideMax;
    };

private:
    void avoidObstacles(engine::Engine& e, engine::Object& runner);
    void swipe(engine::Engine& e, float dx, float dy);

    double questionSince_ = -1;
    int answered_ = 0;
    int pendingRelease_ = 0;  // frames until the queued swipe's release
    float releaseDx_ = 0, releaseDy_ = 0;
    bool releaseAt_ = false;  // the release is a tap's, at (releaseX_, releaseY_)
    float releaseX_ = 0, releaseY_ = 0;
    double cooldownUntil_ = -1;  // game time until which the bot rests after a swipe
    std::uint64_t scene_ = 0;
    std::vector<engine::Volume*> obstacles_;  // every obstacle of the scene, shown or not
    std::vector<Span> shown_;                 // those shown now, seen from the runner, near it
    ::Gameplay* gameplay_ = nullptr;
    ::MovmentBtns* swipeInput_ = nullptr;
    void look(engine::Engine& e);
};

}  // namespace sim
