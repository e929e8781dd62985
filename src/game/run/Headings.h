// The heading windows: which way along the road's axes the runner faces, read from its yaw
// (0 up to 360). The first window that holds the yaw decides; the bounds are exclusive and
// a yaw in none of them faces no axis.
#pragma once

enum class Heading { PlusX, MinusX, MinusZ, PlusZ, None };

inline Heading headingOf(float yaw) {
    if (yaw > 80 && yaw < 100) return Heading::PlusX;
    if (yaw > 260 && yaw < 300) return Heading::MinusX;
    if (yaw > 170 && yaw < 200) return Heading::MinusZ;
    if (yaw > 350 || yaw < 50) return Heading::PlusZ;
    return Heading::None;
}
