// What an object looks like, as data the renderer draws: a simple shape with a size, an
// offset from the object and a colour, and a style name for shapes the renderer builds
// in code (road, building, cone, coin, ...). Objects without a look are not drawn.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Look : public Component {
public:
    enum class Shape { Box, Cylinder, Cone, Sphere, Coin };

    Look() : Component(Kind::Look) {}
    Look(std::string style_, Shape shape_, Vec3 size_, Color color_, Vec3 offset_ = {})
        : Component(Kind::Look), style(std::move(style_)), shape(shape_), size(size_), offset(offset_), color(color_) {}

    std::string style;  // "road", "building", "barrier", "cone", "crate", "hurdle", "coin", ...
    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset;
    Color color;
    bool stands = true;  // never moves: the renderer may batch it
};

}  // namespace engine
