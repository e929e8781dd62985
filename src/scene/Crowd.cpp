/*
 * Wraps a scene's build so that extra rows of spawners, each with its remover, are added under one
 * object once the base scene stands, and can be hidden along with its street life.
 */
#include "scene/Crowd.h"

#include <string>

#include "engine/Contacts.h"
#include "game/street/SPAWNER.h"
#include "scene/Pedestrians.h"

namespace scene {

engine::SceneDef crowded(const engine::SceneDef& base, int times, bool hidden) {
    // Copied, so the returned scene keeps no reference to base.
    auto build = base.build;
    return {base.name, [build, times, hidden](engine::Engine& e) {
                if (build) build(e);
                engine::Object& crowd = e.create("Crowd");
                // West of the city and north of the lobby street: nothing the runner meets.
                for (int k = 1; k < times; ++k) {
                    engine::Object& sp = e.create("Spawner" + std::to_string(k), &crowd);
                    sp.setPosition({-100.0f, 0, 28.0f + 3.0f * k});
                    sp.setEulerAngles({0, 90, 0});
                    auto& s = sp.add<SPAWNER>();
                    s.characters = pedestrians();
                    s.deviation = 1;
                    crowdRemover(e, &crowd, "Remover" + std::to_string(k), {-83.0f, 0, 28.0f + 3.0f * k},
                                 {1, 3, 2.9f});
                }
                // Comes last because the street life exists only after the base's build; where
                // there is none, just the rows are hidden.
                if (hidden) {
                    crowd.setShown(false);
                    if (engine::Object* life = e.find("City/StreetLife")) life->setShown(false);
                }
            }};
}

}  // namespace scene
