/*
 * Keeps a fixed table that pairs each scene name with the function that builds it, and answers
 * lookups by searching that table in order. The table is made on first use and is const, so the
 * pointers that find hands out stay good for later calls.
 */
#include "scene/Scenes.h"

#include "scene/City.h"

namespace scene {

// The definition is in Straight.cpp: a signature changed there must change here too, or the link
// fails.
void buildStraight(engine::Engine& e);

namespace {
const std::vector<engine::SceneDef>& all() {
    static const std::vector<engine::SceneDef> scenes = {
        // The options are made once: a city built again makes nothing to choose its shape.
        {"city",
         [](engine::Engine& e) {
             static const CityOptions options{};
             buildCity(e, options);
         }},
        {"city-calm",
         [](engine::Engine& e) {
             static const CityOptions options{false, false};
             buildCity(e, options);
         }},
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
    static const std::string name = "city";
    return name;
}

}  // namespace scene
