/*
 * Adds up frame time and, in each frame after the sum passes the drawn limit, switches the
 * animator off.
 */
#include "game/street/RagDoll.h"

#include "engine/Animator.h"
#include "engine/Engine.h"

void RagDoll::onFirstFrame() { time = engine().random().range(1.0f, 4.0f); }

void RagDoll::onFrame() {
    counter += static_cast<float>(engine().frameTime());
    if (counter > time)
        if (auto* a = object().get<engine::Animator>()) a->setEnabled(false);
}
