// The interface on a screen wider than tall: where each widget lies in the landscape design
// (1920 x 1150 reference pixels, spread across the wider screen) where it does not lie as
// it does upright. Set once when the scene is built; the placement is chosen per frame
// from the screen's shape, so turning the phone needs nothing more.
#pragma once

#include "engine/Engine.h"

namespace scene {

void layOutLandscape(engine::Engine& e);

}  // namespace scene
