#include "render/Renderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>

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
    out.insert(out.end(), {V(a), V(b), V(c), V(a), V(c), V(d)});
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
    for (Vertex v : local) {
        Vec3 w = r * Vec3{v.x, v.y, v.z} + p;
        Vec3 n = r * Vec3{v.nx, v.ny, v.nz};
        out.push_back({w.x, w.y, w.z, n.x, n.y, n.z, v.r, v.g, v.b, v.a, v.material});
    }
}

void lookMesh(const engine::Look& l, std::vector<Vertex>& out) {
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
            std::vector<Vertex> disc;
            lathe(disc, {0, -l.size.z / 2, 0}, l.size.x / 2, l.size.x / 2, l.size.z, l.color, 4.0f, 14);
            Mat3 stand = Mat3::fromEuler({90, 0, 0});
            emit(out, disc, stand, c);
            break;
        }
    }
}

// A character made of boxes, posed by its animator's state.
void character(const engine::Appearance& a, const engine::Animator* anim, double now, std::vector<Vertex>& out) {
    float k = a.height / 1.7f;
    float wide = a.build == 0 ? 0.85f : a.build == 2 ? 1.25f : 1.0f;
    std::string state = anim ? anim->state() : "";
    double t = anim && anim->enabled() ? now - anim->stateSince() : 0.0;
    float swing = 0, armLift = 0, lean = 0, fall = 0, wave = 0;
    if (state.rfind("TTB_IP_run", 0) == 0 && state != "TTB_IP_runOUT" && state != "TTB_IP_runjumpFLY") {
        bool slow = state == "TTB_IP_run Slow";
        swing = static_cast<float>(std::sin(t * (slow ? 4 : 13))) * (slow ? 0.15f : 0.75f);
        lean = slow ? 0 : 0.12f;
    } else if (state.find("walk") != std::string::npos) {
        swing = static_cast<float>(std::sin(t * 7)) * 0.45f;
    } else if (state == "TTB_IP_runjumpFLY") {
        swing = 0.6f;
        armLift = 2.4f;
    } else if (state == "fallbackFLY") {
        fall = std::min(1.3f, static_cast<float>(t) * 4);
    } else if (state == "TTB_IP_runOUT") {
        lean = 0.35f;
    } else if (state == "TTB_wave") {
        wave = 1;
    }
    int pose = anim ? anim->getInteger("pose") : 0;
    std::vector<Vertex> body;
    auto limb = [&](Vec3 pivot, Vec3 size, float angle, Color col) {
        std::vector<Vertex> v;
        box(v, {0, -size.y / 2, 0}, size, col);
        emit(body, v, Mat3::fromEuler({angle * 57.2958f, 0, 0}), pivot);
    };
    Color trousers = a.trousers, shirt = a.shirt, skin = a.skin;
    bool jump = state == "TTB_IP_runjumpFLY";
    limb({-0.1f * wide, 0.84f, 0}, {0.16f * wide, 0.82f, 0.18f}, jump ? -swing : swing, trousers);
    limb({0.1f * wide, 0.84f, 0}, {0.16f * wide, 0.82f, 0.18f}, jump ? -swing * 0.5f : -swing, trousers);
    box(body, {0, 1.12f, 0}, {0.44f * wide, 0.58f, 0.26f * wide}, shirt, a.shine > 0.5f ? 4.0f : 0.0f);
    float poseArm = pose ? (pose % 4) * 0.8f : 0;
    limb({-0.3f * wide, 1.38f, 0}, {0.12f, 0.56f, 0.14f}, -swing - armLift - poseArm, shirt);
    limb({0.3f * wide, 1.38f, 0}, {0.12f, 0.56f, 0.14f},
         wave ? 3.0f + 0.3f * static_cast<float>(std::sin(now * 8)) : swing - armLift - (pose ? (pose % 3) * 0.9f : 0), shirt);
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
    Mat3 pose3 = Mat3::fromEuler({(lean - fall) * 57.2958f, 0, 0});
    for (Vertex& v : body) {
        Vec3 p = pose3 * Vec3{v.x * k, v.y * k, v.z * k};
        Vec3 n = pose3 * Vec3{v.nx, v.ny, v.nz};
        v.x = p.x, v.y = p.y, v.z = p.z, v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
    out.insert(out.end(), body.begin(), body.end());
}

struct Mat4 {
    float m[16] = {0};
};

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
Renderer::~Renderer() { delete font_; }

bool Renderer::init(std::string& problem, const std::string& fontFile) {
    if (!font_->load(fontFile, problem)) return false;
    worldProgram_ = link(kWorldVs, kWorldFs, {"aPos", "aNormal", "aColor", "aMaterial"}, problem);
    uiProgram_ = link(kUiVs, kUiFs, {"aPos", "aUv", "aColor"}, problem);
    if (!problem.empty()) return false;
    unsigned b[3];
    glGenBuffers(3, b);
    staticBuffer_ = b[0];
    dynamicBuffer_ = b[1];
    uiBuffer_ = b[2];
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, Font::kAtlasW, Font::kAtlasH, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 font_->atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void Renderer::draw(engine::Engine& e, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.75f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawWorld(e, width, height);
    drawUi(e, width, height);
    drawAd(e, width, height);
}

// What never moves is put in one buffer, made anew only when what is shown of it changes.
void Renderer::rebuildStatic(engine::Engine& e) {
    std::uint64_t sig = 1469598103934665603ULL;
    std::size_t count = 0;
    for (engine::Component* c : e.components()) {
        auto* l = dynamic_cast<engine::Look*>(c);
        if (!l || !l->stands || !l->object().active()) continue;
        sig = (sig ^ reinterpret_cast<std::uintptr_t>(l)) * 1099511628211ULL;
        ++count;
    }
    if (sig == staticSignature_ && count == staticCount_ && staticScene_ == e.sceneGeneration()) return;
    staticSignature_ = sig;
    staticCount_ = count;
    staticScene_ = e.sceneGeneration();
    static_.clear();
    // The ground, in tiles: the fog is worked out at the corners of what is drawn, so one big
    // square would be fogged all over, as far as its far corners, and look like sky.
    const float tile = 10, half = 300, cx = -40, cz = 30;
    for (float x = cx - half; x < cx + half; x += tile)
        for (float z = cz - half; z < cz + half; z += tile)
            quad(static_, {x, -0.01f, z}, {x, -0.01f, z + tile}, {x + tile, -0.01f, z + tile}, {x + tile, -0.01f, z}, {0, 1, 0},
                 {0.42f, 0.58f, 0.38f, 1}, 0);
    std::vector<Vertex> local;
    for (engine::Component* c : e.components()) {
        auto* l = dynamic_cast<engine::Look*>(c);
        if (!l || !l->stands || !l->object().active()) continue;
        local.clear();
        lookMesh(*l, local);
        emit(static_, local, l->object().rotation(), l->object().position());
    }
    glBindBuffer(GL_ARRAY_BUFFER, staticBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<long>(static_.size() * sizeof(Vertex)), static_.data(), GL_STATIC_DRAW);
}

void Renderer::drawWorld(engine::Engine& e, int width, int height) {
    const engine::Object* cam = nullptr;
    float fov = 60;
    for (auto* c : e.findComponents<engine::Camera>())
        if (c->object().active()) {
            cam = &c->object();
            fov = c->fieldOfView;
        }
    if (!cam) return;
    rebuildStatic(e);
    dynamic_.clear();
    std::vector<Vertex> local;
    for (engine::Component* c : e.components()) {
        if (!c->object().active()) continue;
        if (auto* l = dynamic_cast<engine::Look*>(c); l && !l->stands) {
            local.clear();
            lookMesh(*l, local);
            emit(dynamic_, local, l->object().rotation(), l->object().position());
        } else if (auto* a = dynamic_cast<engine::Appearance*>(c)) {
            local.clear();
            character(*a, a->object().get<engine::Animator>(), e.time(), local);
            emit(dynamic_, local, a->object().rotation(), a->object().position());
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the shapes are closed and few: both faces are drawn
    glDisable(GL_BLEND);
    glUseProgram(worldProgram_);
    // The city fills the whole screen. A screen narrower than 9:16 keeps the design's width of
    // view (a taller view, not a narrower street); a wider one sees more to the sides.
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const float design = engine::Rect::kReferenceWidth / engine::Rect::kReferenceHeight;
    if (aspect < design)
        fov = 2 * std::atan(std::tan(fov * 3.14159265f / 360) * design / aspect) * 180 / 3.14159265f;
    Mat4 vp = viewProj(*cam, fov, aspect);
    glUniformMatrix4fv(glGetUniformLocation(worldProgram_, "uViewProj"), 1, GL_FALSE, vp.m);
    Vec3 eye = cam->position();
    glUniform3f(glGetUniformLocation(worldProgram_, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(worldProgram_, "uSun"), 0.45f, 0.8f, 0.4f);
    glUniform3f(glGetUniformLocation(worldProgram_, "uFogColor"), 0.62f, 0.78f, 0.95f);
    bindWorld(staticBuffer_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(static_.size()));
    ++drawCalls_;
    if (!dynamic_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<long>(dynamic_.size() * sizeof(Vertex)), dynamic_.data(), GL_STREAM_DRAW);
        bindWorld(dynamicBuffer_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(dynamic_.size()));
        ++drawCalls_;
    }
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

void Renderer::drawUi(engine::Engine& e, int width, int height) {
    ui_.clear();
    float su = font_->solidU(), sv = font_->solidV();
    const engine::UiArea area = engine::UiArea::of(width, height, e.safeArea());
    const float scale = area.scale;
    auto fitText = [&](const std::string& t, engine::ScreenRect r, float px, Color c) {
        float w = font_->measure(t, px);
        if (w > (r.x1 - r.x0) * 0.96f && w > 0) px *= (r.x1 - r.x0) * 0.96f / w;
        font_->layout(t, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, px, c, ui_);
    };
    for (auto& up : e.objects()) {
        const engine::Object& o = *up;
        if (!o.active() || !o.get<engine::Rect>()) continue;
        engine::ScreenRect r = engine::UiEvents::screenRect(o, area);
        // A modal pop-up dims everything drawn before it.
        if (auto* m = o.get<engine::Modal>(); m && m->enabled() && m->dim.a > 0)
            rect(ui_, {0, 0, static_cast<float>(width), static_cast<float>(height)}, m->dim, su, sv);
        if (auto* img = o.get<engine::Image>(); img && img->color.a > 0) {
            if (o.name() == "BannerPlace") continue;
            rect(ui_, r, img->color, su, sv);
        }
        if (auto* b = o.get<engine::Button>()) {
            Color c = b->color;
            if (!b->interactable) c = times(c, 0.6f);
            rect(ui_, grow(r, 4 * scale), {0.05f, 0.06f, 0.12f, 0.9f}, su, sv);
            rect(ui_, r, c, su, sv);
            rect(ui_, {r.x0, r.y0, r.x1, r.y0 + (r.y1 - r.y0) * 0.12f}, times(c, 0.82f), su, sv);
            if (!b->label.empty()) fitText(b->label, r, std::min((r.y1 - r.y0) * 0.42f, 64 * scale), {0.12f, 0.13f, 0.2f, 1});
        }
        if (auto* icon = o.get<engine::Icon>(); icon && icon->kind == engine::Icon::Check) {
            // Two strokes: a short one down to the bottom of the tick, a long one up.
            float w = r.x1 - r.x0, h = r.y1 - r.y0, t = std::min(w, h) * 0.16f;
            auto stroke = [&](float ax, float ay, float bx, float by) {
                float x0 = r.x0 + ax * w, y0 = r.y0 + ay * h, x1 = r.x0 + bx * w, y1 = r.y0 + by * h;
                float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
                if (len <= 0) return;
                float nx = -dy / len * t / 2, ny = dx / len * t / 2;
                Color c = icon->color;
                UiVertex a{x0 + nx, y0 + ny, su, sv, c.r, c.g, c.b, c.a}, b{x0 - nx, y0 - ny, su, sv, c.r, c.g, c.b, c.a};
                UiVertex d{x1 - nx, y1 - ny, su, sv, c.r, c.g, c.b, c.a}, f{x1 + nx, y1 + ny, su, sv, c.r, c.g, c.b, c.a};
                ui_.insert(ui_.end(), {a, b, d, a, d, f});
            };
            stroke(0.12f, 0.52f, 0.4f, 0.2f);
            stroke(0.36f, 0.2f, 0.9f, 0.85f);
        }
        if (auto* s = o.get<engine::Slider>()) {
            rect(ui_, r, s->back, su, sv);
            rect(ui_, {r.x0, r.y0, r.x0 + (r.x1 - r.x0) * s->value(), r.y1}, s->fill, su, sv);
        }
        if (auto* t = o.get<engine::Text>(); t && !t->text.empty()) fitText(t->text, r, t->fontSize * scale, t->color);
    }
    // The second network's banner, once shown.
    if (!e.ads().placement.bannerShown().empty())
        if (engine::Object* place = e.find("UI/Hud/BannerPlace")) {
            engine::ScreenRect r = engine::UiEvents::screenRect(*place, area);
            rect(ui_, r, {0.98f, 0.85f, 0.25f, 1}, su, sv);
            fitText("Number Street - count, run, win!", r, 48 * scale, {0.15f, 0.1f, 0.05f, 1});
        }
    flushUi(width, height);
}

void Renderer::flushUi(int width, int height) {
    if (ui_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(glGetUniformLocation(uiProgram_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(glGetUniformLocation(uiProgram_, "uFont"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<long>(ui_.size() * sizeof(UiVertex)), ui_.data(), GL_STREAM_DRAW);
    glDisableVertexAttribArray(3);
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(ui_.size()));
    ++drawCalls_;
    ui_.clear();
}

// The house advertisement: the game's own, covering the screen while an SDK shows one.
void Renderer::drawAd(engine::Engine& e, int width, int height) {
    ad_ = {};
    const engine::AdPlayer::Showing* s = e.ads().player.current();
    if (!s) return;
    float su = font_->solidU(), sv = font_->solidV();
    // The whole screen is the advertisement's; its words and controls lie in the interface's
    // area, clear of the screen's insets.
    const engine::UiArea area = engine::UiArea::of(width, height, e.safeArea());
    const float scale = area.scale;
    rect(ui_, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.1f, 0.08f, 0.25f, 1}, su, sv);
    const float x0 = area.rect.x0, y0 = area.rect.y0;
    const float w = area.rect.x1 - area.rect.x0, h = area.rect.y1 - area.rect.y0;
    rect(ui_, {0, y0 + h * 0.35f, static_cast<float>(width), y0 + h * 0.65f}, {0.98f, 0.78f, 0.2f, 1}, su, sv);
    font_->layout("Number Street", x0 + w / 2, y0 + h * 0.56f, 120 * scale, {0.15f, 0.1f, 0.3f, 1}, ui_);
    font_->layout("Sums on the run - tell a friend!", x0 + w / 2, y0 + h * 0.45f, 52 * scale, {0.15f, 0.1f, 0.3f, 1}, ui_);
    bool rewarded = s->kind == engine::AdPlayer::Kind::Rewarded;
    font_->layout(rewarded ? "Watch to the end for your reward" : "Advertisement", x0 + w / 2, y0 + h * 0.8f, 54 * scale, {1, 1, 1, 1},
                  ui_);
    ad_.shown = true;
    ad_.close = {x0 + w / 2 - 260 * scale, y0 + h * 0.14f, x0 + w / 2 + 260 * scale, y0 + h * 0.14f + 150 * scale};
    if (e.ads().player.closable()) {
        rect(ui_, ad_.close, {1, 1, 1, 1}, su, sv);
        font_->layout("Close", x0 + w / 2, (ad_.close.y0 + ad_.close.y1) / 2, 60 * scale, {0.1f, 0.1f, 0.2f, 1}, ui_);
    } else {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(s->countdown)));
        font_->layout(buf, x0 + w / 2, (ad_.close.y0 + ad_.close.y1) / 2, 90 * scale, {1, 1, 1, 1}, ui_);
    }
    if (rewarded && !e.ads().player.closable()) {
        ad_.skip = {x0 + w - 260 * scale, y0 + h - 200 * scale, x0 + w - 40 * scale, y0 + h - 80 * scale};
        rect(ui_, ad_.skip, {0.3f, 0.3f, 0.4f, 1}, su, sv);
        font_->layout("Skip", (ad_.skip.x0 + ad_.skip.x1) / 2, (ad_.skip.y0 + ad_.skip.y1) / 2, 48 * scale, {1, 1, 1, 1}, ui_);
    }
    flushUi(width, height);
}

}  // namespace render
