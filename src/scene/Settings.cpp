#include "scene/Settings.h"

namespace scene {

namespace {
GameSettings& current() {
    static GameSettings s;
    return s;
}
}  // namespace

const GameSettings& settings() { return current(); }
void setSettings(const GameSettings& s) { current() = s; }

}  // namespace scene
