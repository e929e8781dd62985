// The objects every scene of the game shares, and every binding between them: the menu
// camera, the sounds, the menu and run screens, the 18 avatars with their runners, the
// swipe input, the menu controller and the run controller. A scene adds its street.
#pragma once

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "scene/Kit.h"

class Btns;
class Gameplay;
class MainPlayer;
class MovmentBtns;

namespace scene {

struct GameOptions {
    // Where avatar i stands at load (its lobby place) and the menu camera's placement.
    std::function<engine::Vec3(int)> avatarAt = [](int) { return engine::Vec3{}; };
    float avatarYaw = 0;
    engine::Vec3 menuCameraAt{-6, 3, 0};
    engine::Vec3 menuCameraAngles{10, 90, 0};
};

struct MenuUi {
    engine::Object* root = nullptr;
    engine::Object* mainMenuBtns = nullptr;
    engine::Object* playPopUp = nullptr;
    engine::Button* startButton = nullptr;
};

struct GameObjects {
    engine::Object* mainCamera = nullptr;
    engine::Object* questionMarkers = nullptr;  // QustionCollidersSet
    engine::PoolList<engine::Object*> avatars;
    RunSounds sounds;
    RunUi run;
    MenuUi menu;
    Btns* btns = nullptr;
    Gameplay* gameplay = nullptr;
    MovmentBtns* swipe = nullptr;
};

GameObjects buildGame(engine::Engine& e, const GameOptions& options);

}  // namespace scene
