// The game's scenes by name. `city` is the game; the others serve tests and tools.
// Layer 3: the scenes (scene/) include the game and the engine; never the renderer, the
// platform, the shared runner or an app.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace scene {

const engine::SceneDef* find(const std::string& name);
std::vector<std::string> names();
const std::string& defaultName();

}  // namespace scene
