#include "render/Renderer.h"

#include <GLES2/gl2.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Animator.h"
#include "engine/ArtPack.h"
#include "engine/Camera.h"
#include "engine/Look.h"
#include "engine/Ui.h"
#include "render/Font.h"

namespace render {

using engine::Color;
using engine::Mat3;
using engine::Vec3;

namespace {

// --- shaders (GLSL ES 1.00, shared with WebGL 1) -------------------------------------------

const char* kWorldVs = R"(
attribute vec3 aPos; attribute vec3 aNormal; attribute vec4 aColor; attribute float aMaterial;
uniform mat4 uViewProj; uniform vec3 uEye;
varying vec3 vNormal; varying vec4 vColor; varying vec3 vWorld; varying float vMaterial; varying float vFog;
void main() {
  vNormal = aNormal; vColor = aColor; vWorld = aPos; vMaterial = aMaterial;
  vFog = clamp((distance(aPos, uEye) - 45.0) / 90.0, 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// The moving shapes and the characters: their models lie in a buffer as they stand, each vertex
// with the number of the part that moves it, and a draw's uniforms hold where each part is
// this frame (a 3 x 4 matrix in three rows). BONES, the parts of a draw, is set in front.
const char* kPosedVs = R"(
attribute vec3 aPos; attribute vec3 aNormal; attribute vec4 aColor; attribute float aMaterial; attribute float aPart;
uniform mat4 uViewProj; uniform vec3 uEye; uniform vec4 uParts[3 * BONES];
varying vec3 vNormal; varying vec4 vColor; varying vec3 vWorld; varying float vMaterial; varying float vFog;
void main() {
  int i = int(aPart + 0.5) * 3;
  vec4 r0 = uParts[i]; vec4 r1 = uParts[i + 1]; vec4 r2 = uParts[i + 2];
  vec4 p = vec4(aPos, 1.0);
  vec3 w = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vNormal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
  vColor = aColor; vWorld = w; vMaterial = aMaterial;
  vFog = clamp((distance(w, uEye) - 45.0) / 90.0, 0.0, 1.0);
  gl_Position = uViewProj * vec4(w, 1.0);
})";

const char* kWorldFs = R"(
precision mediump float;
varying vec3 vNormal; varying vec4 vColor; varying vec3 vWorld; varying float vMaterial; varying float vFog;
uniform vec3 uSun; uniform vec3 uFogColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  if (vMaterial > 0.5 && vMaterial < 1.5) {          // windows on a building
    vec2 cell = fract(vec2(vWorld.x + vWorld.z, vWorld.y) / vec2(1.8, 2.2));
    float pane = step(0.25, cell.x) * step(cell.x, 0.75) * step(0.3, cell.y) * step(cell.y, 0.8);
    float wall = 1.0 - abs(n.y);
    float lit = step(0.5, fract(sin(dot(floor(vec2(vWorld.x + vWorld.z, vWorld.y) / vec2(1.8, 2.2)), vec2(12.9898, 78.233))) * 43758.5453));
    base = mix(base, mix(vec3(0.25, 0.32, 0.42), vec3(1.0, 0.88, 0.55), lit), pane * wall);
  } else if (vMaterial > 1.5 && vMaterial < 3.5) {   // lane markings on a road
    float across = vMaterial < 2.5 ? vWorld.z : vWorld.x;
    float along = vMaterial < 2.5 ? vWorld.x : vWorld.z;
    float lane = abs(fract((across + 0.99) / 1.98) - 0.5);
    float dash = step(0.5, fract(along / 3.0));
    float top = step(0.9, n.y);
    base = mix(base, vec3(0.92, 0.92, 0.85), top * step(0.47, lane) * dash);
  }
  float light = 0.45 + 0.55 * max(dot(n, uSun), 0.0);
  vec3 c = base * light;
  if (vMaterial > 3.5) c += vec3(0.25) * pow(max(dot(n, normalize(uSun + vec3(0.0, 0.0, -1.0))), 0.0), 8.0) + base * 0.25;
  gl_FragColor = vec4(mix(c, uFogColor, vFog), 1.0);
})";

const char* kUiVs = R"(
attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor;
uniform vec2 uScreen; varying vec2 vUv; varying vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); })";

const char* kUiFs = R"(
precision mediump float;
varying vec2 vUv; varying vec4 vColor; uniform sampler2D uFont;
void main() { gl_FragColor = vec4(vColor.rgb, vColor.a * texture2D(uFont, vUv).a); })";

unsigned compile(unsigned type, const char* src, std::string& problem) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        problem = std::string("a shader did not compile: ") + log;
    }
    return s;
}

unsigned link(const char* vs, const char* fs, const std::vector<const char*>& attributes, std::string& problem) {
    unsigned p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, vs, problem));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, fs, problem));
    for (unsigned i = 0; i < attributes.size(); ++i) glBindAttribLocation(p, i, attributes[i]);
    glLinkProgram(p);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok && problem.empty()) problem = "the shaders did not link";
    return p;
}

// --- meshes made in code --------------------------------------------------------------------

struct Part {
    std::vector<Vertex> v;
};

void quad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color col, float m) {
    auto V = [&](Vec3 p) { return Vertex{p.x, p.y, p.z, n.x, n.y, n.z, col.r, col.g, col.b, col.a, m}; };
    std::size_t at = out.size();
    out.resize(at + 6);
    Vertex* o = out.data() + at;
    o[0] = V(a), o[1] = V(b), o[2] = V(c), o[3] = V(a), o[4] = V(c), o[5] = V(d);
}

void box(std::vector<Vertex>& out, Vec3 c, Vec3 s, Color col, float m = 0) {
    Vec3 h = s * 0.5f;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
    quad(out, p[4], p[5], p[7], p[6], {0, 0, 1}, col, m);
    quad(out, p[1], p[0], p[2], p[3], {0, 0, -1}, col, m);
    quad(out, p[5], p[1], p[3], p[7], {1, 0, 0}, col, m);
    quad(out, p[0], p[4], p[6], p[2], {-1, 0, 0}, col, m);
    quad(out, p[2], p[6], p[7], p[3], {0, 1, 0}, col, m);
    quad(out, p[0], p[1], p[5], p[4], {0, -1, 0}, col, m);
}

// A round shape along y: radius at the bottom and at the top.
void lathe(std::vector<Vertex>& out, Vec3 c, float r0, float r1, float h, Color col, float m = 0, int seg = 12) {
    const float pi2 = 6.2831853f;
    for (int i = 0; i < seg; ++i) {
        float a0 = pi2 * i / seg, a1 = pi2 * (i + 1) / seg;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = c + d0 * r0, b1 = c + d1 * r0, t0 = c + d0 * r1 + Vec3{0, h, 0}, t1 = c + d1 * r1 + Vec3{0, h, 0};
        Vec3 n = (d0 + d1) * 0.5f;
        quad(out, b0, t0, t1, b1, n, col, m);
        if (r1 > 0) quad(out, c + Vec3{0, h, 0}, t1, t0, c + Vec3{0, h, 0}, {0, 1, 0}, col, m);
    }
}

void emit(std::vector<Vertex>& out, const std::vector<Vertex>& local, const Mat3& r, Vec3 p) {
    std::size_t at = out.size();
    out.resize(at + local.size());
    Vertex* o = out.data() + at;
    for (const Vertex& v : local) {
        Vec3 w = r * Vec3{v.x, v.y, v.z} + p;
        Vec3 n = r * Vec3{v.nx, v.ny, v.nz};
        *o++ = {w.x, w.y, w.z, n.x, n.y, n.z, v.r, v.g, v.b, v.a, v.material};
    }
}

void lookMesh(const engine::Look& l, std::vector<Vertex>& out, std::vector<Vertex>& disc) {
    float m = l.style == "building" ? 1.0f : l.style == "road" ? (l.size.x >= l.size.z ? 2.0f : 3.0f) : 0.0f;
    Vec3 c = l.offset;
    switch (l.shape) {
        case engine::Look::Shape::Box:
            if (l.style == "building") c.y += l.size.y / 2;
            if (l.style == "road" || l.style == "junction") c.y += 0.16f;
            box(out, c, l.size, l.color, m);
            if (l.style == "barrier")  // stripes of a closed road
                for (int i = -2; i <= 2; ++i) {
                    Vec3 s = l.size.x > l.size.z ? Vec3{0.5f, 0.25f, l.size.z + 0.02f} : Vec3{l.size.x + 0.02f, 0.25f, 0.5f};
                    Vec3 at = l.size.x > l.size.z ? Vec3{i * 1.3f, 0.85f, 0} : Vec3{0, 0.85f, i * 1.3f};
                    box(out, c + at, s, {0.97f, 0.97f, 0.97f, 1});
                }
            if (l.style == "hurdle") {
                box(out, c + Vec3{-l.size.x / 2, 0, 0}, {0.12f, l.size.y * 2, 0.12f}, {0.8f, 0.1f, 0.1f, 1});
                box(out, c + Vec3{l.size.x / 2, 0, 0}, {0.12f, l.size.y * 2, 0.12f}, {0.8f, 0.1f, 0.1f, 1});
            }
            break;
        case engine::Look::Shape::Cylinder: lathe(out, c - Vec3{0, l.size.y / 2, 0}, l.size.x / 2, l.size.x / 2, l.size.y, l.color); break;
        case engine::Look::Shape::Cone:
            lathe(out, c - Vec3{0, l.size.y / 2, 0}, l.size.x / 2, 0.02f, l.size.y, l.color);
            lathe(out, c - Vec3{0, l.size.y * 0.1f, 0}, l.size.x * 0.36f, l.size.x * 0.3f, l.size.y * 0.15f, {0.97f, 0.97f, 0.97f, 1});
            break;
        case engine::Look::Shape::Sphere: lathe(out, c, l.size.x / 2, l.size.x / 2, 0.01f, l.color); break;
        case engine::Look::Shape::Coin: {
            disc.clear();
            lathe(disc, {0, -l.size.z / 2, 0}, l.size.x / 2, l.size.x / 2, l.size.z, l.color, 4.0f, 14);
            Mat3 stand = Mat3::fromEuler({90, 0, 0});
            emit(out, disc, stand, c);
            break;
        }
    }
}

// A character made of boxes, as it stands before it is posed: the body, and each leg and arm
// hanging from its own joint at the origin, with the part that moves each vertex (0 the body,
// 1 and 2 the left and right leg, 3 and 4 the left and right arm). Its pose is the parts'
// placements (characterParts), worked out each frame and applied by the GPU.
constexpr int kCharacterParts = 5;

void characterModel(const engine::Appearance& a, std::vector<Vertex>& body, std::vector<unsigned char>& parts) {
    float wide = a.build == 0 ? 0.85f : a.build == 2 ? 1.25f : 1.0f;
    body.clear();
    parts.clear();
    auto mark = [&](unsigned char part) { parts.resize(body.size(), part); };
    auto limb = [&](Vec3 size, Color col, unsigned char part) {
        mark(0);
        box(body, {0, -size.y / 2, 0}, size, col);
        mark(part);
    };
    Color trousers = a.trousers, shirt = a.shirt, skin = a.skin;
    limb({0.16f * wide, 0.82f, 0.18f}, trousers, 1);
    limb({0.16f * wide, 0.82f, 0.18f}, trousers, 2);
    box(body, {0, 1.12f, 0}, {0.44f * wide, 0.58f, 0.26f * wide}, shirt, a.shine > 0.5f ? 4.0f : 0.0f);
    limb({0.12f, 0.56f, 0.14f}, shirt, 3);
    limb({0.12f, 0.56f, 0.14f}, shirt, 4);
    box(body, {0, 1.6f, 0}, {0.3f, 0.32f, 0.3f}, skin);
    box(body, {-0.07f, 1.63f, 0.151f}, {0.05f, 0.05f, 0.01f}, {0.1f, 0.1f, 0.1f, 1});
    box(body, {0.07f, 1.63f, 0.151f}, {0.05f, 0.05f, 0.01f}, {0.1f, 0.1f, 0.1f, 1});
    // Hair
    if (a.hairStyle != 4) box(body, {0, 1.78f, -0.01f}, {0.32f, 0.08f, 0.33f}, a.hair);
    if (a.hairStyle == 1) box(body, {0, 1.55f, -0.14f}, {0.32f, 0.42f, 0.06f}, a.hair);
    if (a.hairStyle == 2) box(body, {0, 1.6f, -0.2f}, {0.1f, 0.3f, 0.1f}, a.hair);
    if (a.hairStyle == 3) box(body, {0, 1.86f, -0.05f}, {0.14f, 0.12f, 0.14f}, a.hair);
    // Headwear
    Color hat = a.headwearColor;
    switch (a.hairStyle == 4 ? 1 : a.headwear) {
        case 1: box(body, {0, 1.8f, 0}, {0.33f, 0.1f, 0.33f}, hat); box(body, {0, 1.77f, 0.2f}, {0.3f, 0.03f, 0.16f}, hat); break;
        case 2: box(body, {0, 1.82f, 0}, {0.34f, 0.14f, 0.34f}, hat); box(body, {0, 1.95f, 0}, {0.1f, 0.1f, 0.1f}, {1, 1, 1, 1}); break;
        case 3: box(body, {0, 1.7f, 0}, {0.33f, 0.05f, 0.33f}, hat); break;
        case 4: box(body, {0, 1.76f, 0}, {0.38f, 0.2f, 0.38f}, hat, 4.0f); break;
        case 5: lathe(body, {0, 1.78f, 0}, 0.22f, 0.22f, 0.02f, hat); lathe(body, {0, 1.8f, 0}, 0.13f, 0.13f, 0.28f, hat); break;
        case 6:
            lathe(body, {0, 1.8f, 0}, 0.17f, 0.17f, 0.08f, hat, 4.0f);
            for (int i = 0; i < 5; ++i) {
                float ang = 6.2831853f * i / 5;
                lathe(body, {0.15f * std::cos(ang), 1.88f, 0.15f * std::sin(ang)}, 0.04f, 0.0f, 0.1f, hat, 4.0f, 6);
            }
            break;
        default: break;
    }
    // Accessory
    Color ac = a.accessoryColor;
    switch (a.accessory) {
        case 1: box(body, {0, 1.15f, -0.2f * wide}, {0.34f, 0.4f, 0.14f}, ac); break;
        case 2: box(body, {0, 1.42f, 0}, {0.36f * wide, 0.08f, 0.3f * wide}, ac); break;
        case 3: box(body, {0, 1.63f, 0.16f}, {0.28f, 0.06f, 0.02f}, {0.08f, 0.08f, 0.1f, 1}); break;
        case 4: box(body, {0, 1.0f, -0.17f * wide}, {0.5f * wide, 0.8f, 0.04f}, ac, a.shine > 0.5f ? 4.0f : 0.0f); break;
        case 5:
            for (float side : {-1.0f, 1.0f}) {
                std::vector<Vertex> wing;
                box(wing, {side * 0.35f, 0, 0}, {0.7f, 0.35f, 0.03f}, ac, 4.0f);
                emit(body, wing, Mat3::fromEuler({0, side * 25.0f, side * 20.0f}), {0, 1.3f, -0.18f});
            }
            break;
        case 6:
            lathe(body, {-0.1f, 0.9f, -0.22f}, 0.08f, 0.08f, 0.45f, ac);
            lathe(body, {0.1f, 0.9f, -0.22f}, 0.08f, 0.08f, 0.45f, ac);
            break;
        default: break;
    }
    mark(0);
}

// One part's placement in the world: the rows of a 3 x 4 matrix, turn and scale beside the
// move, as the vertex shader reads them.
void placement(float* out, const Mat3& m, Vec3 t) {
    const float tt[3] = {t.x, t.y, t.z};
    for (int i = 0; i < 3; ++i) {
        out[i * 4 + 0] = m.m[i][0];
        out[i * 4 + 1] = m.m[i][1];
        out[i * 4 + 2] = m.m[i][2];
        out[i * 4 + 3] = tt[i];
    }
}

// A turn of `degrees` about x: Mat3::fromEuler({degrees, 0, 0}) (but for the signs of its
// zeros) with two of its six sines and cosines.
Mat3 aboutX(double s, double c) {
    Mat3 r;
    r.m[1][1] = float(c);
    r.m[1][2] = float(-s);
    r.m[2][1] = float(s);
    r.m[2][2] = float(c);
    return r;
}
Mat3 aboutX(float degrees) { return aboutX(engine::sinDeg(degrees), engine::cosDeg(degrees)); }

// m * aboutX(s, c) without the products by its zeros and ones (the same sums but for the
// sign of a zero).
Mat3 turnedAboutX(const Mat3& m, double s, double c) {
    const float fs = float(s), fc = float(c);
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = m.m[i][0];
        r.m[i][1] = m.m[i][1] * fc + m.m[i][2] * fs;
        r.m[i][2] = m.m[i][1] * -fs + m.m[i][2] * fc;
    }
    return r;
}

}  // namespace

// How an animator's state moves a character, worked out once for each state it enters.
Renderer::Gait Renderer::gaitOf(const std::string& state) {
    if (state.rfind("TTB_IP_run", 0) == 0 && state != "TTB_IP_runOUT" && state != "TTB_IP_runjumpFLY")
        return state == "TTB_IP_run Slow" ? Gait::RunSlow : Gait::Run;
    if (state.find("walk") != std::string::npos) return Gait::Walk;
    if (state == "TTB_IP_runjumpFLY") return Gait::Jump;
    if (state == "fallbackFLY") return Gait::Fall;
    if (state == "TTB_IP_runOUT") return Gait::Out;
    if (state == "TTB_wave") return Gait::Wave;
    return Gait::Still;
}

namespace {

// Where a character's limb hangs from (1 and 2 the legs, 3 and 4 the arms), before its
// height scales it.
Vec3 limbJoint(int part, float wide) {
    switch (part) {
        case 1: return {-0.1f * wide, 0.84f, 0};
        case 2: return {0.1f * wide, 0.84f, 0};
        case 3: return {-0.3f * wide, 1.38f, 0};
        default: return {0.3f * wide, 1.38f, 0};
    }
}

float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// How far a model reaches from its object's place in any pose: a limb turns about its joint,
// the whole body leans and falls about its feet (the object's place), so no vertex lies
// further than its joint's distance and its own from the joint.
float reachOf(const std::vector<Vertex>& vertices, const std::vector<unsigned char>& parts, float wide) {
    float reach = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const int part = parts.empty() ? 0 : parts[i];
        reach = std::max(reach, length({v.x, v.y, v.z}) + (part == 0 ? 0.0f : length(limbJoint(part, wide))));
    }
    return reach;
}

// The six planes of a view (its near and far ones too), each as (a, b, c, d) with a point p
// inside it when a p.x + b p.y + c p.z + d >= 0, scaled so that (a, b, c) has length 1.
struct Frustum {
    float plane[6][4];
    Frustum() = default;
    explicit Frustum(const float* m) {  // a view and projection, by columns as GL reads them
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            float n = 0;
            for (int c = 0; c < 4; ++c) {
                plane[i][c] = m[c * 4 + 3] + sign * m[c * 4 + row];
                if (c < 3) n += plane[i][c] * plane[i][c];
            }
            n = std::sqrt(n);
            for (float& v : plane[i]) v = n > 0 ? v / n : v;
        }
    }
    // Whether any of a ball at `c` of radius `r` may be in view (a little wider, so that
    // rounding never leaves out what is at its edge).
    bool sees(Vec3 c, float r) const {
        const float margin = r * 1.02f + 0.05f;
        for (const auto& p : plane)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -margin) return false;
        return true;
    }
};

// The placements of a character's five parts, posed by its animator's state (its gait), in
// the world of its object (`r`, `p`): 5 x 12 floats.
void characterParts(const engine::Appearance& a, const engine::Animator* anim, Renderer::Gait gait, double now, const Mat3& r,
                    Vec3 p, float* out) {
    using Gait = Renderer::Gait;
    float k = a.height / 1.7f;
    float wide = a.build == 0 ? 0.85f : a.build == 2 ? 1.25f : 1.0f;
    double t = anim && anim->enabled() ? now - anim->stateSince() : 0.0;
    float swing = 0, armLift = 0, lean = 0, fall = 0, wave = 0;
    if (gait == Gait::Run || gait == Gait::RunSlow) {
        bool slow = gait == Gait::RunSlow;
        swing = static_cast<float>(std::sin(t * (slow ? 4 : 13))) * (slow ? 0.15f : 0.75f);
        lean = slow ? 0 : 0.12f;
    } else if (gait == Gait::Walk) {
        swing = static_cast<float>(std::sin(t * 7)) * 0.45f;
    } else if (gait == Gait::Jump) {
        swing = 0.6f;
        armLift = 2.4f;
    } else if (gait == Gait::Fall) {
        fall = std::min(1.3f, static_cast<float>(t) * 4);
    } else if (gait == Gait::Out) {
        lean = 0.35f;
    } else if (gait == Gait::Wave) {
        wave = 1;
    }
    int pose = anim ? anim->pose() : 0;
    bool jump = gait == Gait::Jump;
    float poseArm = pose ? (pose % 4) * 0.8f : 0;
    // The whole body: scaled to its height, leant or fallen about its feet, then placed.
    Mat3 whole = r;
    if (lean - fall != 0) whole = r * aboutX((lean - fall) * 57.2958f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) whole.m[i][j] *= k;
    placement(out, whole, p);
    // A walker's limbs swing by the same angle one way or the other: each angle is turned once,
    // and the other way from the same sine and cosine.
    float angles[4];
    double sines[4], cosines[4];
    Mat3 turns[4];
    int turned = 0;
    auto limb = [&](int part, Vec3 pivot, float angle) {
        const float degrees = angle * 57.2958f;
        int i = 0;
        while (i < turned && !(angles[i] == degrees && std::signbit(angles[i]) == std::signbit(degrees))) ++i;
        if (i == turned) {
            int j = 0;
            while (j < turned && !(angles[j] == -degrees && degrees != 0)) ++j;
            angles[i] = degrees;
            if (j < turned) sines[i] = -sines[j], cosines[i] = cosines[j];
            else sines[i] = engine::sinDeg(degrees), cosines[i] = engine::cosDeg(degrees);
            turns[i] = turnedAboutX(whole, sines[i], cosines[i]);
            ++turned;
        }
        placement(out + part * 12, turns[i], whole * pivot + p);
    };
    limb(1, limbJoint(1, wide), jump ? -swing : swing);
    limb(2, limbJoint(2, wide), jump ? -swing * 0.5f : -swing);
    limb(3, limbJoint(3, wide), -swing - armLift - poseArm);
    limb(4, limbJoint(4, wide),
         wave ? 3.0f + 0.3f * static_cast<float>(std::sin(now * 8)) : swing - armLift - (pose ? (pose % 3) * 0.9f : 0));
}

struct Mat4 {
    float m[16] = {0};
};

// This thread's CPU time, in microseconds.
double threadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

Mat4 viewProj(const engine::Object& cam, float fovDeg, float aspect) {
    Mat3 r = cam.rotation();
    Vec3 p = cam.position();
    // View: into the camera's frame (its +z is ahead), then -z ahead as the projection wants.
    Mat3 rt = r.transposed();
    float v[16] = {0};
    for (int i = 0; i < 3; ++i) {
        float s = i == 2 ? -1.0f : 1.0f;
        v[0 + i] = s * rt.m[i][0];
        v[4 + i] = s * rt.m[i][1];
        v[8 + i] = s * rt.m[i][2];
        v[12 + i] = -s * (rt.m[i][0] * p.x + rt.m[i][1] * p.y + rt.m[i][2] * p.z);
    }
    v[15] = 1;
    float f = 1.0f / std::tan(fovDeg * 3.14159265f / 360.0f);
    float n = 0.1f, fa = 400.0f;
    float pr[16] = {0};
    pr[0] = f / aspect;
    pr[5] = f;
    pr[10] = (fa + n) / (n - fa);
    pr[11] = -1;
    pr[14] = 2 * fa * n / (n - fa);
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float sum = 0;
            for (int k2 = 0; k2 < 4; ++k2) sum += pr[k2 * 4 + rr] * v[c * 4 + k2];
            out.m[c * 4 + rr] = sum;
        }
    return out;
}

void bindWorld(unsigned buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(40));
}

}  // namespace

Renderer::Renderer() : font_(new Font) {}
Renderer::~Renderer() {
    stopFollowing();
    delete font_;
}

bool Renderer::loadFont(std::string& problem, const std::string& fontFile) { return font_->load(fontFile, problem); }

bool Renderer::init(std::string& problem, const std::string& fontFile) {
    return loadFont(problem, fontFile) && makeGlObjects(problem);
}

bool Renderer::restoreContext(std::string& problem) {
    forgetAll();
    return makeGlObjects(problem);
}

void Renderer::forgetAll() {
    stopFollowing();  // the lists emptied: the next frame follows the whole scene again
    banner_ = Widget{};
    uiSeen_ = {};
    bannerLaid_ = false;
    static_.clear();
    gaps_.clear();
    staticRuns_.clear();
    holes_ = 0;
    staticRunsFor_ = staticVerticesDrawn_ = 0;
    standingShown_ = 0;
    posed_.clear();
    batches_.clear();
    placements_.clear();
    posedUpload_ = false;
    posedFrom_ = 0;
    ui_.clear();
    adUi_.clear();
    uiDirtyFrom_ = uiDirtyTo_ = 0;
    // Buffers of no room: each is written whole at its next use.
    staticCapacity_ = posedCapacity_ = uiCapacity_ = 0;
}

bool Renderer::makeGlObjects(std::string& problem) {
    worldProgram_ = link(kWorldVs, kWorldFs, {"aPos", "aNormal", "aColor", "aMaterial"}, problem);
    // A draw's parts within what every GL ES 2 and WebGL 1 holds (128 vectors of vertex
    // uniforms at the least): three vectors a part, and room for the view and the eye.
    int vectors = 128;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    partsPerDraw_ = std::clamp((vectors - 8) / 3, kCharacterParts, 36);
    posedLaidOut_ = false;
    posedCapacity_ = 0;
    const std::string posedVs = "#define BONES " + std::to_string(partsPerDraw_) + "\n" + kPosedVs;
    posedProgram_ = link(posedVs.c_str(), kWorldFs, {"aPos", "aNormal", "aColor", "aMaterial", "aPart"}, problem);
    uiProgram_ = link(kUiVs, kUiFs, {"aPos", "aUv", "aColor"}, problem);
    if (!problem.empty()) return false;
    unsigned b[4];
    glGenBuffers(4, b);
    staticBuffer_ = b[0];
    posedBuffer_ = b[1];
    uiBuffer_ = b[2];
    adBuffer_ = b[3];
    uiCapacity_ = 0;
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, font_->atlasWidth(), font_->atlasHeight(), 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, font_->atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// --- the lists ----------------------------------------------------------------------------

namespace {

template <class List, class Key>
auto placeOf(List& list, Key key) {
    return std::lower_bound(list.begin(), list.end(), key, [](const auto& entry, Key k) { return entry.order < k; });
}

// Puts `entry` in its place of an ordered list, or takes the one with its key out.
template <class List, class Entry>
void keep(List& list, const Entry& entry, bool in) {
    auto at = placeOf(list, entry.order);
    bool there = at != list.end() && at->order == entry.order;
    if (in && there) *at = entry;
    else if (in) list.insert(at, entry);
    else if (there) list.erase(at);
}

// The ground, in tiles: the fog is worked out at the corners of what is drawn, so one big
// square would be fogged all over, as far as its far corners, and look like sky.
void ground(std::vector<Vertex>& out) {
    const float tile = 10, half = 300, cx = -40, cz = 30;
    for (float x = cx - half; x < cx + half; x += tile)
        for (float z = cz - half; z < cz + half; z += tile)
            quad(out, {x, -0.01f, z}, {x, -0.01f, z + tile}, {x + tile, -0.01f, z + tile}, {x + tile, -0.01f, z}, {0, 1, 0},
                 {0.42f, 0.58f, 0.38f, 1}, 0);
}

}  // namespace

bool Renderer::wants(engine::Component::Kind kind) const {
    using K = engine::Component::Kind;
    switch (kind) {
        case K::Look: case K::Appearance: case K::Camera: case K::Animator: case K::Rect: case K::Modal:
        case K::Image: case K::Button: case K::Icon: case K::Slider: case K::Text: return true;
        default: return false;
    }
}

void Renderer::sync(engine::Object& o) {
    using K = engine::Component::Kind;
    const bool on = o.active();
    const engine::Animator* animator = nullptr;
    Widget w{&o, o.id(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, 0};
    for (const auto& up : o.components()) {
        if (up->kind() == K::Animator && !animator) animator = static_cast<const engine::Animator*>(up.get());
    }
    for (const auto& up : o.components()) {
        const engine::Component& c = *up;
        looked();
        switch (c.kind()) {
            case K::Look: {
                const auto& l = static_cast<const engine::Look&>(c);
                if (l.stands) syncStanding(l, on);
                else keepMoving(Moving{&c, c.order(), nullptr}, on);
                break;
            }
            case K::Appearance: keepMoving(Moving{&c, c.order(), animator}, on); break;
            case K::Camera: keep(cameras_, Viewpoint{static_cast<const engine::Camera*>(&c), c.order()}, on); break;
            case K::Rect: if (!w.rect) w.rect = static_cast<const engine::Rect*>(&c); break;
            case K::Modal: if (!w.modal) w.modal = static_cast<const engine::Modal*>(&c), ++w.widgets; break;
            case K::Image: if (!w.image) w.image = static_cast<const engine::Image*>(&c), ++w.widgets; break;
            case K::Button: if (!w.button) w.button = static_cast<const engine::Button*>(&c), ++w.widgets; break;
            case K::Icon: if (!w.icon) w.icon = static_cast<const engine::Icon*>(&c), ++w.widgets; break;
            case K::Slider: if (!w.slider) w.slider = static_cast<const engine::Slider*>(&c), ++w.widgets; break;
            case K::Text: if (!w.text) w.text = static_cast<const engine::Text*>(&c), ++w.widgets; break;
            default: break;
        }
    }
    if (w.rect || w.widgets > 0) {
        w.banner = o.name() == "BannerPlace";
        if (w.banner && !bannerPlace_ && o.path() == "UI/Hud/BannerPlace") bannerPlace_ = &o;
        // Keyed by the object's creation order, as the interface is drawn. An object with a
        // place and nothing drawn is kept too: those under it are placed from it.
        auto at = std::lower_bound(widgets_.begin(), widgets_.end(), w.id, [](const Widget& x, std::uint32_t id) { return x.id < id; });
        bool there = at != widgets_.end() && at->id == w.id;
        bool in = on && w.rect;
        if (in && there) *at = w;
        else if (in) widgets_.insert(at, w);
        else if (there) widgets_.erase(at);
        widgetsLinked_ = false;
    }
}

void Renderer::syncStanding(const engine::Look& l, bool shown) {
    auto at = placeOf(standing_, l.order());
    if (at == standing_.end() || at->order != l.order()) {
        // A new piece: its place comes after those of every older piece.
        bool last = at == standing_.end();
        at = standing_.insert(at, Standing{&l, l.order(), static_.size(), 0, shown});
        if (!last) staticWhole_ = true;  // not made after the others: the buffer is laid out anew
        writeStanding(static_cast<std::size_t>(at - standing_.begin()));
        return;
    }
    if (at->shown == shown) return;
    at->shown = shown;
    writeStanding(static_cast<std::size_t>(at - standing_.begin()));
}

// Writes a piece's vertices in its place, as it stands now, or nothing (all at one point)
// while it is hidden; a piece whose shape needs another number of vertices than its place
// holds has the buffer laid out anew.
void Renderer::writeStanding(std::size_t slot) {
    Standing& s = standing_[slot];
    staticRunsStale_ = true;
    if (staticWhole_) return;
    scratch_.clear();
    lookMesh(*s.look, scratch_, part_);
    if (s.first == static_.size() && s.count == 0) {  // the newest piece: its place is made now
        s.count = scratch_.size();
        static_.resize(static_.size() + s.count);
    } else if (scratch_.size() != s.count) {
        staticWhole_ = true;
        return;
    }
    Vertex* out = static_.data() + s.first;
    if (s.shown) {
        const Mat3 r = s.look->object().rotation();
        const Vec3 p = s.look->object().position();
        for (const Vertex& v : scratch_) {
            Vec3 w = r * Vec3{v.x, v.y, v.z} + p;
            Vec3 n = r * Vec3{v.nx, v.ny, v.nz};
            *out++ = {w.x, w.y, w.z, n.x, n.y, n.z, v.r, v.g, v.b, v.a, v.material};
        }
    } else {
        std::fill(out, out + s.count, Vertex{});
    }
    if (dirtyFrom_ == dirtyTo_) {
        dirtyFrom_ = s.first;
        dirtyTo_ = s.first + s.count;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, s.first);
        dirtyTo_ = std::max(dirtyTo_, s.first + s.count);
    }
    counts_.staticVerticesWritten += s.count;
}

// The whole static buffer: the ground, then every standing piece in creation order.
void Renderer::rebuildStatic() {
    staticWhole_ = false;
    static_.clear();
    ground(static_);
    holes_ = 0;
    for (std::size_t i = 0; i < standing_.size(); ++i) {
        standing_[i].first = static_.size();
        standing_[i].count = 0;
        writeStanding(i);
    }
    dirtyFrom_ = 0;
    dirtyTo_ = static_.size();
    staticCapacity_ = 0;  // the GL buffer is made anew
}

void Renderer::forget(engine::Component& c) {
    using K = engine::Component::Kind;
    switch (c.kind()) {
        case K::Look: {
            auto at = placeOf(standing_, c.order());
            if (at != standing_.end() && at->order == c.order()) {
                std::fill(static_.begin() + static_cast<long>(at->first), static_.begin() + static_cast<long>(at->first + at->count),
                          Vertex{});
                dirtyFrom_ = dirtyFrom_ == dirtyTo_ ? at->first : std::min(dirtyFrom_, at->first);
                dirtyTo_ = std::max(dirtyTo_, at->first + at->count);
                holes_ += at->count;
                standing_.erase(at);
                staticRunsStale_ = true;
                // Many pieces gone: the buffer is laid out anew without their places.
                if (holes_ > static_.size() / 2) staticWhole_ = true;
            } else {
                keepMoving(Moving{&c, c.order(), nullptr}, false);
            }
            break;
        }
        case K::Appearance: keepMoving(Moving{&c, c.order(), nullptr}, false); break;
        case K::Camera: keep(cameras_, Viewpoint{nullptr, c.order()}, false); break;
        case K::Animator: break;  // its object goes with it, and so does what it posed
        default: {
            const engine::Object& o = c.object();
            if (&o == bannerPlace_) bannerPlace_ = nullptr;
            auto at = std::lower_bound(widgets_.begin(), widgets_.end(), o.id(), [](const Widget& x, std::uint32_t id) { return x.id < id; });
            if (at != widgets_.end() && at->id == o.id()) widgets_.erase(at);
            widgetsLinked_ = false;
            break;
        }
    }
}

// A moving shape or character in or out of the list: the models are laid out anew.
// One gone leaves its place empty; one made after all the others takes a place at the end; one
// made before another or shown again has the list compacted and laid out anew.
void Renderer::keepMoving(const Moving& m, bool in) {
    auto at = placeOf(moving_, m.order);
    const bool there = at != moving_.end() && at->order == m.order;
    if (!in) {
        if (!there || at->gone) return;
        at->gone = true;
        at->zeroed = false;
        at->component = nullptr;
        at->animator = nullptr;
        ++movingGone_;
        return;
    }
    Moving kept = m;
    kept.look = m.component->kind() == engine::Component::Kind::Look;
    if (there || at != moving_.end()) {
        if (there) *at = kept;
        else moving_.insert(at, kept);
        compactMoving();
    } else {
        moving_.push_back(kept);
    }
    posedLaidOut_ = false;
    placementsLaidOut_ = false;
}

std::vector<std::size_t> Renderer::modelFirstParts() const {
    std::vector<std::size_t> out;
    std::size_t part = 0;
    for (const Moving& m : moving_) {
        if (!m.gone) out.push_back(part);
        part += m.look ? 1 : kCharacterParts;
    }
    return out;
}

void Renderer::compactMoving() {
    if (movingGone_ == 0) return;
    std::erase_if(moving_, [](const Moving& x) { return x.gone; });
    movingGone_ = 0;
    posedLaidOut_ = false;
    placementsLaidOut_ = false;
}

void Renderer::clear() {
    standing_.clear();
    moving_.clear();
    movingGone_ = 0;
    posedLaidOut_ = false;
    placementsLaidOut_ = false;
    cameras_.clear();
    widgets_.clear();
    widgetsLinked_ = false;
    bannerPlace_ = nullptr;
    staticWhole_ = true;
    staticRunsStale_ = true;
    dirtyFrom_ = dirtyTo_ = 0;
}

// --- a frame --------------------------------------------------------------------------------

void Renderer::prepare(engine::Engine& e, int width, int height) {
    counts_ = {};
    catchUp(e);
    counts_.changed = lookedAt();
    if (staticWhole_) rebuildStatic();
    prepareWorld(e, width, height);
    prepareUi(e, width, height);
    prepareAd(e, width, height);
    counts_.standing = static_cast<int>(standing_.size());
    counts_.staticVertices = static_.size();
    // Worked out again only when a piece was shown, hidden, made or removed.
    if (staticRunsStale_ || staticRunsFor_ != static_.size()) {
        standingShown_ = 0;
        for (const Standing& s : standing_) standingShown_ += s.shown ? 1 : 0;
        findStaticRuns();
        staticRunsStale_ = false;
        staticRunsFor_ = static_.size();
    }
    counts_.standingShown = standingShown_;
    counts_.staticVerticesDrawn = staticVerticesDrawn_;
}

// The static buffer is drawn in at most 17 runs that leave out its longest stretches of hidden
// pieces (and of places left by removed ones): what lies in them would be drawn as nothing.
void Renderer::findStaticRuns() {
    constexpr std::size_t kMostRuns = 16;
    std::size_t groundEnd = standing_.empty() ? static_.size() : standing_.front().first;
    // The gaps between shown vertices, as [from, to).
    gaps_.clear();
    std::size_t shownEnd = groundEnd;  // where the vertices drawn so far end
    for (const Standing& s : standing_) {
        if (!s.shown) continue;
        if (s.first > shownEnd) gaps_.push_back({shownEnd, s.first});
        shownEnd = s.first + s.count;
    }
    if (static_.size() > shownEnd) gaps_.push_back({shownEnd, static_.size()});
    // The longest gaps are left out; the trailing one always is.
    std::sort(gaps_.begin(), gaps_.end(), [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
    if (gaps_.size() > kMostRuns) gaps_.resize(kMostRuns);
    std::sort(gaps_.begin(), gaps_.end());
    staticRuns_.clear();
    std::size_t from = 0;
    for (const auto& [a, b] : gaps_) {
        if (a > from) staticRuns_.push_back({from, a});
        from = b;
    }
    if (static_.size() > from) staticRuns_.push_back({from, static_.size()});
    staticVerticesDrawn_ = 0;
    for (const auto& [a, b] : staticRuns_) staticVerticesDrawn_ += b - a;
}

void Renderer::draw(engine::Engine& e, int width, int height) {
    double p0 = threadMicroseconds();
    prepare(e, width, height);
    double t0 = threadMicroseconds();
    prepareMicroseconds_ = t0 - p0;
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.75f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    submitWorld();
    if (!ui_.empty()) {
        useUi(width, height);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
        if (ui_.size() > uiCapacity_) {
            // Room for a few more, so that what the interface gains later is only written in.
            uiCapacity_ = ui_.size() + ui_.size() / 4;
            glBufferData(GL_ARRAY_BUFFER, static_cast<long>(uiCapacity_ * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
            uiDirtyFrom_ = 0;
            uiDirtyTo_ = ui_.size();
        }
        uiDirtyTo_ = std::min(uiDirtyTo_, ui_.size());
        if (uiDirtyTo_ > uiDirtyFrom_)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<long>(uiDirtyFrom_ * sizeof(UiVertex)),
                            static_cast<long>((uiDirtyTo_ - uiDirtyFrom_) * sizeof(UiVertex)), ui_.data() + uiDirtyFrom_);
        uiDirtyFrom_ = uiDirtyTo_ = 0;
        drawUi(ui_.size());
    }
    if (!adUi_.empty()) {
        useUi(width, height);
        glBindBuffer(GL_ARRAY_BUFFER, adBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<long>(adUi_.size() * sizeof(UiVertex)), adUi_.data(), GL_STREAM_DRAW);
        drawUi(adUi_.size());
    }
    glMicroseconds_ = threadMicroseconds() - t0;
}

// `out` is room kept from model to model: what the other kind of model reads is set back too,
// so that what the last one left there cannot tell two same models apart.
void Renderer::modelOf(const Moving& m, Model& out) const {
    if (m.component->kind() == engine::Component::Kind::Look) {
        const auto& l = static_cast<const engine::Look&>(*m.component);
        out.kind = out.hairStyle = out.build = out.headwear = out.accessory = 0;
        out.skin = out.hair = out.shirt = out.trousers = out.headwearColor = out.accessoryColor = Color{};
        out.shine = 0;
        out.style = l.style;
        out.shape = static_cast<int>(l.shape);
        out.size = l.size;
        out.offset = l.offset;
        out.color = l.color;
        return;
    }
    const auto& a = static_cast<const engine::Appearance&>(*m.component);
    out.style.clear();
    out.shape = 0;
    out.size = out.offset = Vec3{};
    out.color = Color{};
    out.kind = static_cast<int>(a.kind);
    out.hairStyle = a.hairStyle;
    out.build = a.build;
    out.headwear = a.headwear;
    out.accessory = a.accessory;
    out.skin = a.skin;
    out.hair = a.hair;
    out.shirt = a.shirt;
    out.trousers = a.trousers;
    out.headwearColor = a.headwearColor;
    out.accessoryColor = a.accessoryColor;
    out.shine = a.shine;
}

// What modelOf() would make is what `m` holds, asked without making it.
bool Renderer::sameModel(const Moving& m) const {
    if (!m.made) return false;
    const Model& x = m.model;
    if (m.look) {
        const auto& l = static_cast<const engine::Look&>(*m.component);
        return x.style == l.style && x.shape == static_cast<int>(l.shape) && x.size == l.size && x.offset == l.offset &&
               x.color == l.color;
    }
    const auto& a = static_cast<const engine::Appearance&>(*m.component);
    // The colours and the shine compared by their bits, without a branch for each channel: a
    // look whose bits differ where its values do not (a zero's sign) is only made again.
    auto differ = [](const auto& p, const auto& q) {
        static_assert(sizeof p % 4 == 0 && sizeof p <= 16);
        std::uint32_t u[4] = {}, v[4] = {};
        std::memcpy(u, &p, sizeof p);
        std::memcpy(v, &q, sizeof q);
        return (u[0] ^ v[0]) | (u[1] ^ v[1]) | (u[2] ^ v[2]) | (u[3] ^ v[3]);
    };
    const std::uint32_t colours = differ(x.skin, a.skin) | differ(x.hair, a.hair) | differ(x.shirt, a.shirt) |
                                  differ(x.trousers, a.trousers) | differ(x.headwearColor, a.headwearColor) |
                                  differ(x.accessoryColor, a.accessoryColor) | differ(x.shine, a.shine);
    return colours == 0 && x.kind == static_cast<int>(a.kind) && x.hairStyle == a.hairStyle && x.build == a.build &&
           x.headwear == a.headwear && x.accessory == a.accessory;
}

// The models one after another, in draws of as many whole models as their parts allow.
// Written over the last lay-out: what comes before the first model that changed (often all but
// the newest pedestrian, or the coins after one picked up) is not handed to the GPU again.
void Renderer::layOutPosed() {
    const std::size_t before = posed_.size();
    std::size_t at = 0, firstChanged = std::string::npos;
    batches_.clear();
    Batch b;
    for (Moving& m : moving_) {
        const std::size_t n = m.look ? 1 : kCharacterParts;
        if (b.parts + n > static_cast<std::size_t>(partsPerDraw_)) {
            batches_.push_back(b);
            b = Batch{at, 0, b.firstPart + b.parts, 0};
        }
        // A model already written where it goes, with the same first part, is left as it is.
        const bool there = m.laidAt == at && m.laidPart == b.parts && at + m.vertices.size() <= before;
        m.laidAt = at;
        m.laidPart = b.parts;
        if (posed_.size() < at + m.vertices.size()) posed_.resize(at + m.vertices.size());
        for (std::size_t i = 0; i < m.vertices.size() && !there; ++i) {
            const PosedVertex v{m.vertices[i], static_cast<float>(b.parts + (m.parts.empty() ? 0 : m.parts[i]))};
            if (firstChanged == std::string::npos && (at + i >= before || std::memcmp(&posed_[at + i], &v, sizeof v) != 0))
                firstChanged = at + i;
            posed_[at + i] = v;
        }
        at += m.vertices.size();
        b.count += m.vertices.size();
        b.parts += n;
    }
    posed_.resize(at);
    if (b.parts > 0) batches_.push_back(b);
    posedLaidOut_ = true;
    counts_.laidOut = 1;
    if (firstChanged == std::string::npos) firstChanged = at;  // the same vertices, perhaps fewer
    posedFrom_ = posedUpload_ ? std::min(posedFrom_, firstChanged) : firstChanged;
    posedUpload_ = true;
}

void Renderer::prepareWorld(engine::Engine& e, int width, int height) {
    eye_ = nullptr;
    counts_.walked += static_cast<int>(cameras_.size());
    if (cameras_.empty()) return;
    // The newest camera shown is the one in use.
    eye_ = &cameras_.back().camera->object();
    fov_ = cameras_.back().camera->fieldOfView;
    ++counts_.drawn;
    const ViewFrom from{eye_, eye_->rotation(), eye_->position(), fov_, width, height};
    if (!(from == viewFrom_)) {
        viewFrom_ = from;
        // The city fills the whole screen. A screen narrower than 9:16 keeps the design's width
        // of view (a taller view, not a narrower street); a wider one sees more to the sides.
        float fov = fov_;
        float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
        const float design = engine::Rect::kReferenceWidth / engine::Rect::kReferenceHeight;
        if (aspect < design)
            fov = 2 * std::atan(std::tan(fov * 3.14159265f / 360) * design / aspect) * 180 / 3.14159265f;
        Mat4 vp = viewProj(*eye_, fov, aspect);
        std::copy(std::begin(vp.m), std::end(vp.m), viewProj_);
        const Frustum sides(viewProj_);
        std::memcpy(sides_, sides.plane, sizeof sides_);
    }
    Frustum view;
    std::memcpy(view.plane, sides_, sizeof sides_);
    if (movingGone_ * 2 > moving_.size()) compactMoving();  // more places empty than used
    // Each model's placements lie in their place of `placements_` from frame to frame, written
    // only when they change: a shape or character standing still, or out of view, costs a look.
    // Their room is counted again only when a model came or went.
    const bool fresh = !placementsLaidOut_;
    if (fresh) {
        std::size_t parts = 0;
        for (const Moving& m : moving_) parts += m.look ? 1 : kCharacterParts;
        placements_.assign(parts * 12, 0.0f);
    }
    placementsLaidOut_ = true;
    std::size_t at = 0;
    for (Moving& m : moving_) {
        const bool look = m.look;
        if (m.gone) {
            const std::size_t n = look ? 12 : 12 * kCharacterParts;
            if (!m.zeroed && !fresh) std::fill(placements_.data() + at, placements_.data() + at + n, 0.0f);
            m.zeroed = true;
            at += n;
            continue;
        }
        ++counts_.walked;
        ++counts_.drawn;
        if (!sameModel(m)) {
            modelOf(m, model_);
            m.vertices.clear();
            m.parts.clear();
            if (look) lookMesh(static_cast<const engine::Look&>(*m.component), m.vertices, part_);
            else characterModel(static_cast<const engine::Appearance&>(*m.component), m.vertices, m.parts);
            m.model = model_;
            m.made = true;
            m.reach = reachOf(m.vertices, m.parts, model_.build == 0 ? 0.85f : model_.build == 2 ? 1.25f : 1.0f);
            m.laidAt = std::string::npos;
            posedLaidOut_ = false;
            ++counts_.modelsMade;
        } else {
            ++counts_.reused;
        }
        float* out = placements_.data() + at;
        const std::size_t n = look ? 12 : 12 * kCharacterParts;
        at += n;
        // Out of the camera's view: placed nowhere, and not posed.
        const engine::Object& o = m.component->object();
        const Vec3 position = o.position();
        const float height = look ? 1.7f : static_cast<const engine::Appearance&>(*m.component).height;
        if (leaveOutUnseen_ && !view.sees(position, m.reach * std::max(1.0f, height / 1.7f))) {
            if (!m.unseen && !fresh) std::fill(out, out + n, 0.0f);
            m.unseen = true;
            m.placed.valid = false;
            ++counts_.unseen;
            continue;
        }
        const bool cameBack = m.unseen;
        m.unseen = false;
        // Where its parts are this frame: all the CPU does for it.
        if (look) {
            placement(out, o.rotation(), position);
            continue;
        }
        // As characterParts() reads them: the time in the state moves a run, a walk or a
        // fall, the clock moves a wave; any other state stands still.
        const auto& a = static_cast<const engine::Appearance&>(*m.component);
        const engine::Animator* anim = m.animator;
        // The state's gait is worked out again only when the state is another.
        static const std::string none;
        const std::string& st = anim ? anim->state() : none;
        if (!m.placed.valid || st != m.placed.state) {
            m.placed.valid = false;
            m.placed.state = st;
            m.gait = gaitOf(st);
        }
        const Gait gait = m.gait;
        const bool moves = gait != Gait::Wave && gait != Gait::Still;
        const Mat3 rotation = o.rotation();
        const double t = moves && anim && anim->enabled() ? e.time() - anim->stateSince() : 0.0;
        const double now = gait == Gait::Wave ? e.time() : 0.0;
        const int pose = anim ? anim->pose() : 0;
        Moving::Placed& was = m.placed;
        if (!(was.valid && was.rotation == rotation && was.position == position && was.t == t && was.now == now &&
              was.pose == pose && was.build == a.build && was.height == a.height)) {
            characterParts(a, anim, gait, e.time(), rotation, position, m.parts12);
            was.valid = true;
            was.rotation = rotation, was.position = position, was.t = t, was.now = now;
            was.pose = pose, was.build = a.build, was.height = a.height;
        } else if (!fresh && !cameBack) {
            continue;  // placed as last frame, where it lies already
        }
        std::copy(std::begin(m.parts12), std::end(m.parts12), out);
    }
    if (!posedLaidOut_) layOutPosed();
    counts_.models = static_cast<int>(moving_.size() - movingGone_);
    counts_.posedDraws = static_cast<int>(batches_.size());
}

void Renderer::submitWorld() {
    if (!eye_) return;
    if (staticCapacity_ < static_.size()) {
        glBindBuffer(GL_ARRAY_BUFFER, staticBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<long>(static_.size() * sizeof(Vertex)), static_.data(), GL_STATIC_DRAW);
        staticCapacity_ = static_.size();
    } else if (dirtyTo_ > dirtyFrom_) {
        glBindBuffer(GL_ARRAY_BUFFER, staticBuffer_);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<long>(dirtyFrom_ * sizeof(Vertex)),
                        static_cast<long>((dirtyTo_ - dirtyFrom_) * sizeof(Vertex)), static_.data() + dirtyFrom_);
    }
    dirtyFrom_ = dirtyTo_ = 0;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the shapes are closed and few: both faces are drawn
    glDisable(GL_BLEND);
    glUseProgram(worldProgram_);
    glUniformMatrix4fv(glGetUniformLocation(worldProgram_, "uViewProj"), 1, GL_FALSE, viewProj_);
    Vec3 eye = eye_->position();
    glUniform3f(glGetUniformLocation(worldProgram_, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(worldProgram_, "uSun"), 0.45f, 0.8f, 0.4f);
    glUniform3f(glGetUniformLocation(worldProgram_, "uFogColor"), 0.62f, 0.78f, 0.95f);
    bindWorld(staticBuffer_);
    for (const auto& [from, to] : staticRuns_) {
        glDrawArrays(GL_TRIANGLES, static_cast<int>(from), static_cast<int>(to - from));
        ++drawCalls_;
    }
    if (batches_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
    if (posedUpload_) {
        if (posed_.size() > posedCapacity_) {
            // Room for a few more walkers, so that the next ones are only written in.
            posedCapacity_ = posed_.size() + posed_.size() / 4;
            glBufferData(GL_ARRAY_BUFFER, static_cast<long>(posedCapacity_ * sizeof(PosedVertex)), nullptr, GL_DYNAMIC_DRAW);
            posedFrom_ = 0;
        }
        if (posed_.size() > posedFrom_)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<long>(posedFrom_ * sizeof(PosedVertex)),
                            static_cast<long>((posed_.size() - posedFrom_) * sizeof(PosedVertex)), posed_.data() + posedFrom_);
        posedUpload_ = false;
    }
    glUseProgram(posedProgram_);
    glUniformMatrix4fv(glGetUniformLocation(posedProgram_, "uViewProj"), 1, GL_FALSE, viewProj_);
    glUniform3f(glGetUniformLocation(posedProgram_, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(posedProgram_, "uSun"), 0.45f, 0.8f, 0.4f);
    glUniform3f(glGetUniformLocation(posedProgram_, "uFogColor"), 0.62f, 0.78f, 0.95f);
    const int parts = glGetUniformLocation(posedProgram_, "uParts");
    for (int i = 0; i < 5; ++i) glEnableVertexAttribArray(i);
    const int stride = sizeof(PosedVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(40));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(44));
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        glUniform4fv(parts, static_cast<int>(b.parts * 3), placements_.data() + b.firstPart * 12);
        glDrawArrays(GL_TRIANGLES, static_cast<int>(b.first), static_cast<int>(b.count));
        ++drawCalls_;
    }
    glDisableVertexAttribArray(4);
}

namespace {
void rect(std::vector<UiVertex>& out, engine::ScreenRect r, Color c, float u, float v) {
    UiVertex a{r.x0, r.y0, u, v, c.r, c.g, c.b, c.a}, b{r.x1, r.y0, u, v, c.r, c.g, c.b, c.a};
    UiVertex d{r.x1, r.y1, u, v, c.r, c.g, c.b, c.a}, f{r.x0, r.y1, u, v, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {a, b, d, a, d, f});
}
engine::ScreenRect grow(engine::ScreenRect r, float d) { return {r.x0 - d, r.y0 - d, r.x1 + d, r.y1 + d}; }
Color times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

// Each widget's nearest object above with a place of its own, found again when the list
// changed: a frame then places every widget from its parent's place, parents first.
void Renderer::linkWidgets() {
    widgetsLinked_ = true;
    for (Widget& wd : widgets_) {
        wd.parent = -1;
        wd.alone = false;
        for (const engine::Object* up = wd.object->parent(); up; up = up->parent()) {
            bool placed = false;
            for (const auto& c : up->components()) placed = placed || c->kind() == engine::Component::Kind::Rect;
            if (!placed) continue;
            auto at = std::lower_bound(widgets_.begin(), widgets_.end(), up->id(),
                                       [](const Widget& x, std::uint32_t id) { return x.id < id; });
            if (at != widgets_.end() && at->id == up->id()) wd.parent = static_cast<int>(at - widgets_.begin());
            else wd.alone = true;
            break;
        }
    }
}

void Renderer::prepareUi(engine::Engine& e, int width, int height) {
    std::vector<UiVertex>* dst = &ui_;
    float su = font_->solidU(), sv = font_->solidV();
    const engine::UiArea area = engine::UiArea::of(width, height, e.safeArea());
    const float scale = area.scale;
    // A line centred at (cx, cy), with its outline first when it has one: the glyphs drawn
    // again around it, offset by a sixteenth of their size (two pixels at the least).
    auto line = [&](const std::string& t, float cx, float cy, float px, Color c, Color outline) {
        if (outline.a > 0) {
            const float d = std::max(2.0f, px / 16);
            float xs[9], ys[9];
            int i = 0;
            for (auto [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
                xs[i] = cx + dx * d, ys[i] = cy + dy * d, ++i;
            xs[8] = cx, ys[8] = cy;
            font_->layoutMany(t, xs, ys, 9, px, outline, c, *dst);
            return;
        }
        font_->layout(t, cx, cy, px, c, *dst);
    };
    auto fitText = [&](const std::string& t, engine::ScreenRect r, float px, Color c, Color outline = {0, 0, 0, 0}) {
        float w = font_->measure(t, px);
        if (w > (r.x1 - r.x0) * 0.96f && w > 0) px *= (r.x1 - r.x0) * 0.96f / w;
        line(t, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, px, c, outline);
    };
    auto drawText = [&](const engine::Text& t, engine::ScreenRect r, float k) {
        if (t.lines() <= 1 && t.smallest() <= 0) return fitText(t.text(), r, t.fontSize() * k, t.color(), t.outline());
        const float width = (r.x1 - r.x0) * 0.96f, smallest = std::max(1.0f, t.smallest() * k);
        float px = smallest;
        std::vector<std::string> lines = wrapText(*font_, t.text(), width, t.fontSize() * k, smallest, std::max(1, t.lines()), px);
        const float step = px * 1.15f, cy = (r.y0 + r.y1) / 2 + step * (static_cast<float>(lines.size()) - 1) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i)
            line(lines[i], (r.x0 + r.x1) / 2, cy - step * static_cast<float>(i), px, t.color(), t.outline());
    };
    auto drawWidget = [&](Widget& wd, engine::ScreenRect r, float widgetScale) {
        // A modal pop-up dims everything drawn before it.
        if (auto* m = wd.modal; m && m->enabled() && m->dim().a > 0)
            rect(*dst, {0, 0, static_cast<float>(width), static_cast<float>(height)}, m->dim(), su, sv);
        if (auto* img = wd.image; img && img->color().a > 0) {
            if (wd.banner) return;
            rect(*dst, r, img->color(), su, sv);
        }
        if (auto* b = wd.button) {
            Color c = b->color();
            if (!b->interactable()) c = times(c, 0.75f);  // dimmed, its label still at 4.5:1
            rect(*dst, grow(r, 4 * widgetScale), {0.05f, 0.06f, 0.12f, 0.9f}, su, sv);
            rect(*dst, r, c, su, sv);
            rect(*dst, {r.x0, r.y0, r.x1, r.y0 + (r.y1 - r.y0) * 0.12f}, times(c, 0.82f), su, sv);
            if (!b->label().empty()) {
                const float px = std::min((r.y1 - r.y0) * 0.42f, 64 * widgetScale);
                fitText(b->label(), r, px, engine::Button::kLabelInk);
            }
        }
        if (auto* icon = wd.icon; icon && icon->sign() == engine::Icon::Check) {
            // Two strokes: a short one down to the bottom of the tick, a long one up.
            float w = r.x1 - r.x0, h = r.y1 - r.y0, t = std::min(w, h) * 0.16f;
            auto stroke = [&](float ax, float ay, float bx, float by) {
                float x0 = r.x0 + ax * w, y0 = r.y0 + ay * h, x1 = r.x0 + bx * w, y1 = r.y0 + by * h;
                float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
                if (len <= 0) return;
                float nx = -dy / len * t / 2, ny = dx / len * t / 2;
                Color c = icon->color();
                UiVertex a{x0 + nx, y0 + ny, su, sv, c.r, c.g, c.b, c.a}, b{x0 - nx, y0 - ny, su, sv, c.r, c.g, c.b, c.a};
                UiVertex d{x1 - nx, y1 - ny, su, sv, c.r, c.g, c.b, c.a}, f{x1 + nx, y1 + ny, su, sv, c.r, c.g, c.b, c.a};
                dst->insert(dst->end(), {a, b, d, a, d, f});
            };
            stroke(0.12f, 0.52f, 0.4f, 0.2f);
            stroke(0.36f, 0.2f, 0.9f, 0.85f);
        }
        if (auto* s = wd.slider) {
            rect(*dst, r, s->back(), su, sv);
            rect(*dst, {r.x0, r.y0, r.x0 + (r.x1 - r.x0) * s->value(), r.y1}, s->fill(), su, sv);
        }
        if (auto* t = wd.text; t && !t->text().empty())
            drawText(*t, r, widgetScale);
    };
    // Each widget's vertices lie in `ui_` one after another, kept from frame to frame: a widget
    // is drawn anew only when its widgets counted a change or its place moved, and written into
    // `ui_` only then or when the widgets before it take another room than last frame. While
    // nothing in the interface changed at all, the widgets are not looked at.
    const bool relinked = !widgetsLinked_;
    if (relinked) linkWidgets();
    const engine::Insets safe = e.safeArea();
    const bool sameArea = uiSeen_.engine == &e && uiSeen_.width == width && uiSeen_.height == height &&
                          std::memcmp(&uiSeen_.safe, &safe, sizeof safe) == 0;
    std::size_t at = 0;
    if (!relinked && sameArea && uiSeen_.changes == e.interfaceChanges()) {
        at = uiSeen_.vertices;
        counts_.interfaceKept = true;
    } else {
        const engine::UiArea column = area.upright();
        for (Widget& wd : widgets_) {
            const engine::Object& o = *wd.object;
            // Its place from its parent's, as engine::UiEvents::screenRect() works it out; a
            // pop-up that keeps its upright design on a screen on its side lies in the upright
            // column. Worked out again only when its rectangle or a parent's place changed.
            const Widget* up = wd.parent >= 0 ? &widgets_[static_cast<std::size_t>(wd.parent)] : nullptr;
            const bool place = !wd.drawn || !sameArea || relinked || wd.alone || wd.placed != wd.rect->changes() ||
                               (up && up->moved);
            wd.moved = false;
            if (place) {
                const engine::ScreenRect was = wd.at;
                const bool wasUpright = wd.upright;
                wd.upright = wd.rect->uprightInLandscape() || (up && up->upright);
                const engine::UiArea& in = area.landscape && wd.upright ? column : area;
                // (A parent that lies outside the column while this one lies in it is placed
                // again in the column, as are those whose parent is not in the list.)
                if (wd.alone || (area.landscape && wd.upright && up && !up->upright)) wd.at = engine::UiEvents::screenRect(o, area);
                else wd.at = engine::UiEvents::placeIn(*wd.rect, up ? up->at : in.rect, in);
                wd.placed = wd.rect->changes();
                wd.moved = !wd.drawn || wasUpright != wd.upright || std::memcmp(&was, &wd.at, sizeof was) != 0;
            }
            if (wd.widgets == 0) continue;
            counts_.walked += wd.widgets;
            std::uint64_t changes = wd.modal && wd.modal->enabled() ? 1 : 0;
            for (const engine::UiPart* p : {static_cast<const engine::UiPart*>(wd.modal), static_cast<const engine::UiPart*>(wd.image),
                                            static_cast<const engine::UiPart*>(wd.button), static_cast<const engine::UiPart*>(wd.icon),
                                            static_cast<const engine::UiPart*>(wd.slider), static_cast<const engine::UiPart*>(wd.text)})
                if (p) changes += std::uint64_t{p->changes()} << 1;
            const bool same = wd.drawn && !wd.moved && sameArea && changes == wd.changes;
            if (!same) {
                wd.changes = changes;
                wd.drawn = true;
                wd.vertices.clear();
                dst = &wd.vertices;
                drawWidget(wd, wd.at, area.landscape && wd.upright ? column.scale : area.scale);
                counts_.widgetsRedrawn += wd.widgets;
            }
            const std::size_t n = wd.vertices.size();
            if (!same || wd.first != at) {
                if (ui_.size() < at + n) ui_.resize(at + n);
                std::copy(wd.vertices.begin(), wd.vertices.end(), ui_.begin() + static_cast<long>(at));
                wd.first = at;
                if (n > 0) {
                    uiDirtyFrom_ = uiDirtyTo_ > uiDirtyFrom_ ? std::min(uiDirtyFrom_, at) : at;
                    uiDirtyTo_ = std::max(uiDirtyTo_, at + n);
                }
            }
            at += n;
            if (n > 0) counts_.drawn += wd.widgets;
        }
        uiSeen_ = {&e, e.interfaceChanges(), width, height, safe, at};
    }
    // The second network's banner, once shown, after them.
    if (!bannerLaid_ || e.ads().placement.bannerShown().empty() || !bannerPlace_) ui_.resize(at);
    if (!e.ads().placement.bannerShown().empty())
        if (const engine::Object* place = bannerPlace_) {
            // Kept, as a widget's vertices are, while its place and size stay the same (its
            // place worked out with the widgets', when it is one of them).
            auto it = std::lower_bound(widgets_.begin(), widgets_.end(), place->id(),
                                       [](const Widget& x, std::uint32_t id) { return x.id < id; });
            const bool listed = it != widgets_.end() && it->object == place;
            engine::ScreenRect r = listed ? it->at : engine::UiEvents::screenRect(*place, area);
            const bool same = banner_.drawn && banner_.at.x0 == r.x0 && banner_.at.y0 == r.y0 && banner_.at.x1 == r.x1 &&
                              banner_.at.y1 == r.y1 && bannerScale_ == scale;
            if (!same) {
                banner_.drawn = true;
                banner_.at = r;
                bannerScale_ = scale;
                banner_.vertices.clear();
                dst = &banner_.vertices;
                rect(*dst, r, {0.98f, 0.85f, 0.25f, 1}, su, sv);
                fitText("Number Street - count, run, win!", r, 48 * scale, {0.15f, 0.1f, 0.05f, 1});
                dst = &ui_;
            }
            const std::size_t n = banner_.vertices.size();
            if (!same || !bannerLaid_ || banner_.first != at) {
                ui_.resize(at + n);
                std::copy(banner_.vertices.begin(), banner_.vertices.end(), ui_.begin() + static_cast<long>(at));
                banner_.first = at;
                if (n > 0) {
                    uiDirtyFrom_ = uiDirtyTo_ > uiDirtyFrom_ ? std::min(uiDirtyFrom_, at) : at;
                    uiDirtyTo_ = std::max(uiDirtyTo_, at + n);
                }
            }
            ui_.resize(at + n);
            bannerLaid_ = true;
            return;
        }
    bannerLaid_ = false;
}

void Renderer::useUi(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(glGetUniformLocation(uiProgram_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(glGetUniformLocation(uiProgram_, "uFont"), 0);
}

// Draws the buffer bound, `count` vertices of the interface.
void Renderer::drawUi(std::size_t count) {
    glDisableVertexAttribArray(3);
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(count));
    ++drawCalls_;
}

// The house advertisement: the game's own, covering the screen while an SDK shows one.
void Renderer::prepareAd(engine::Engine& e, int width, int height) {
    ad_ = {};
    adUi_.clear();
    const engine::AdPlayer::Showing* s = e.ads().player.current();
    if (!s) return;
    std::vector<UiVertex>& out = adUi_;
    float su = font_->solidU(), sv = font_->solidV();
    // The whole screen is the advertisement's; its words and controls lie in the interface's
    // area, clear of the screen's insets.
    const engine::UiArea area = engine::UiArea::of(width, height, e.safeArea());
    const float scale = area.scale;
    rect(out, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.1f, 0.08f, 0.25f, 1}, su, sv);
    const float x0 = area.rect.x0, y0 = area.rect.y0;
    const float w = area.rect.x1 - area.rect.x0, h = area.rect.y1 - area.rect.y0;
    rect(out, {0, y0 + h * 0.35f, static_cast<float>(width), y0 + h * 0.65f}, {0.98f, 0.78f, 0.2f, 1}, su, sv);
    font_->layout("Number Street", x0 + w / 2, y0 + h * 0.56f, 120 * scale, {0.15f, 0.1f, 0.3f, 1}, out);
    font_->layout("Sums on the run - tell a friend!", x0 + w / 2, y0 + h * 0.45f, 52 * scale, {0.15f, 0.1f, 0.3f, 1}, out);
    bool rewarded = s->kind == engine::AdPlayer::Kind::Rewarded;
    font_->layout(rewarded ? "Watch to the end for your reward" : "Advertisement", x0 + w / 2, y0 + h * 0.8f, 54 * scale, {1, 1, 1, 1},
                  out);
    ad_.shown = true;
    ad_.close = {x0 + w / 2 - 260 * scale, y0 + h * 0.14f, x0 + w / 2 + 260 * scale, y0 + h * 0.14f + 150 * scale};
    if (e.ads().player.closable()) {
        rect(out, ad_.close, {1, 1, 1, 1}, su, sv);
        font_->layout("Close", x0 + w / 2, (ad_.close.y0 + ad_.close.y1) / 2, 60 * scale, {0.1f, 0.1f, 0.2f, 1}, out);
    } else {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(s->countdown)));
        font_->layout(buf, x0 + w / 2, (ad_.close.y0 + ad_.close.y1) / 2, 90 * scale, {1, 1, 1, 1}, out);
    }
    if (rewarded && !e.ads().player.closable()) {
        ad_.skip = {x0 + w - 260 * scale, y0 + h - 200 * scale, x0 + w - 40 * scale, y0 + h - 80 * scale};
        rect(out, ad_.skip, {0.3f, 0.3f, 0.4f, 1}, su, sv);
        font_->layout("Skip", (ad_.skip.x0 + ad_.skip.x1) / 2, (ad_.skip.y0 + ad_.skip.y1) / 2, 48 * scale, {1, 1, 1, 1}, out);
    }
}

}  // namespace render
