/*
 * Hands the animator one pose number at the start; a scene value of 12 is kept, though draws stop
 * at 11.
 */
#include "game/street/poses.h"

#include "engine/Animator.h"
#include "engine/Engine.h"

void poses::onFirstFrame() {
    if (pose <= 0) pose = engine().random().range(1, 12);
    if (pose >= 13) pose = engine().random().range(1, 12);
    if (auto* a = object().get<engine::Animator>()) a->setInteger("pose", pose);
}
