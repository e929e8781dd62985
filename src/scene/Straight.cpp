// `straight`: the game's menu, run controller and avatars on an endless straight road
// along +x, with no markers, obstacles or coins. A test bed for motion, speed, score, the
// runner's fate and the menu.
#include "engine/Engine.h"
#include "scene/Game.h"

namespace scene {

void buildStraight(engine::Engine& e) {
    e.create("Road");
    buildGame(e, GameOptions{});
}

}  // namespace scene
