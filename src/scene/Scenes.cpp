#include "scene/Scenes.h"

namespace scene {

void buildStraight(engine::Engine& e);

namespace {
const std::vector<engine::SceneDef>& all() {
    static const std::vector<engine::SceneDef> scenes = {
        {"straight", buildStraight},
    };
    return scenes;
}
}  // namespace

const engine::SceneDef* find(const std::string& name) {
    for (auto& s : all())
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& s : all()) out.push_back(s.name);
    return out;
}

const std::string& defaultName() {
    static const std::string name = "straight";
    return name;
}

}  // namespace scene
