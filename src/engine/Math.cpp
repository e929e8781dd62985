/*
 * Turns Euler angles into rotation matrices and back, working in double precision and storing
 * floats. Matrices are built from sines that are exact at quarter turns, and angles read back from
 * a matrix are snapped to a whole degree when they lie very near one, which keeps rounding from
 * piling up over repeated conversions. No function here keeps any state.
 */
#include "engine/Math.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Snaps values that are a rounding error away from a whole number of degrees.
float snapDegrees(double v) {
    // The input runs from -180 to 180, as asin and atan2 give it: -90.00002 snaps to -90 and is
    // returned as 270.
    double r = std::round(v);
    if (std::fabs(v - r) < 1e-4) v = r;
    return normalizeDegrees(static_cast<float>(v));
}
}  // namespace

double sinDeg(double degrees) {
    // fmod leaves a value from 0 up to 360 as it is.
    double d = degrees >= 0.0 && degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 becomes 270 here and meets the exact case below.
    if (d < 0) d += 360.0;
    if (d == 0.0 || d == 180.0) return 0.0;
    if (d == 90.0) return 1.0;
    if (d == 270.0) return -1.0;
    return std::sin(d * kPi / 180.0);
}

double cosDeg(double degrees) { return sinDeg(degrees + 90.0); }

float normalizeDegrees(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;  // as fmod would leave it
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added, which is
    // outside the range.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

Mat3 Mat3::fromEuler(Vec3 e) {
    double sx = sinDeg(e.x), cx = cosDeg(e.x);
    double sy = sinDeg(e.y), cy = cosDeg(e.y);
    double sz = sinDeg(e.z), cz = cosDeg(e.z);
    Mat3 r;
    r.m[0][0] = float(cy * cz + sy * sx * sz);
    r.m[0][1] = float(-cy * sz + sy * sx * cz);
    r.m[0][2] = float(sy * cx);
    r.m[1][0] = float(cx * sz);
    r.m[1][1] = float(cx * cz);
    r.m[1][2] = float(-sx);
    r.m[2][0] = float(-sy * cz + cy * sx * sz);
    r.m[2][1] = float(sy * sz + cy * sx * cz);
    r.m[2][2] = float(cy * cx);
    return r;
}

Vec3 Mat3::toEuler() const {
    double sx = -m[1][2];
    // Rounding can push the sine just past 1, where asin would give NaN.
    if (sx > 1) sx = 1;
    if (sx < -1) sx = -1;
    double x = std::asin(sx) * 180.0 / kPi;
    double y, z;
    if (std::fabs(sx) < 0.99999) {
        y = std::atan2(m[0][2], m[2][2]) * 180.0 / kPi;
        z = std::atan2(m[1][0], m[1][1]) * 180.0 / kPi;
    } else {  // looking straight up or down: put all the turn into the yaw
        // Yaw and roll turn about the same axis here, so only their combination can be recovered:
        // pitch 90, yaw 30, roll 10 reads back as yaw 20, roll 0.
        y = std::atan2(-m[2][0], m[0][0]) * 180.0 / kPi;
        z = 0;
    }
    return {snapDegrees(x), snapDegrees(y), snapDegrees(z)};
}

Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

// For a pure rotation this is also the inverse.
Mat3 Mat3::transposed() const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

bool Mat3::isIdentity() const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    return true;
}

}  // namespace engine
