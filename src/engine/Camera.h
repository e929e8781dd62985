// A camera of the scene; the renderer draws from the one that is shown. How a camera
// follows something is scene content (a game camera is a child of its avatar).
#pragma once

#include "engine/Object.h"

namespace engine {

class Camera : public Component {
public:
    Camera() : Component(Kind::Camera) {}
    float fieldOfView = 60.0f;  // vertical, degrees
};

}  // namespace engine
