// The game's scenes by name. `city` is the game; the others serve tests and tools.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace scene {

const engine::SceneDef* find(const std::string& name);
std::vector<std::string> names();
const std::string& defaultName();

}  // namespace scene
