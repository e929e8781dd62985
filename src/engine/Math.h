// Small vector and rotation maths for the scene: positions in scene units with y up,
// rotations as Euler angles in degrees (yaw 0 faces +z, yaw 90 faces +x).
#pragma once

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Sine and cosine of degrees, exact at multiples of 90 so that a runner facing +x does
// not drift sideways by the rounding of cos(90°).
double sinDeg(double degrees);
double cosDeg(double degrees);

// An angle in degrees brought into [0, 360).
float normalizeDegrees(float degrees);

// A rotation matrix (row-major, column vectors). Euler angles follow the usual engine
// order: roll about z first, then pitch about x, then yaw about y (R = Ry * Rx * Rz).
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat3 fromEuler(Vec3 degrees);
    Vec3 toEuler() const;  // each angle in [0, 360)
    Mat3 operator*(const Mat3& o) const;
    // Inline: the renderer turns every vertex of a character with it.
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    constexpr bool operator==(const Mat3& o) const {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (m[i][j] != o.m[i][j]) return false;
        return true;
    }
    Mat3 transposed() const;
    bool isIdentity() const;
};

}  // namespace engine
