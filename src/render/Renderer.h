// Draws the engine's scene and interface with OpenGL ES 2 (WebGL 1 on the web): the camera
// in use, a sun, shading and distance fog, then the interface on top, then the house
// advertisement while one is shown. It only reads the scene, and keeps its own lists of what
// it draws, brought up to date with what was shown, hidden, made or removed since the last
// frame: a frame looks at what it draws, not at the whole scene. What never moves lies in one
// buffer made once per scene, each piece in a place of its own, written again only when the
// piece is shown or hidden. One per window.
// Layer 3: the renderer (render/) includes only the engine; it reads the scene through it.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneFollower.h"

namespace engine {
class Animator;
class Camera;
class Look;
}  // namespace engine

namespace render {

struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float r, g, b, a;
    float material;  // 0 plain, 1 building windows, 2 road along x, 3 road along z, 4 shine
};

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

class Font;

class Renderer : private engine::SceneFollower {
public:
    Renderer();
    ~Renderer() override;
    // Needs a current GL context; false (with the reason) when the shaders cannot be made.
    bool init(std::string& problem, const std::string& fontFile);
    // The font alone (init() loads it too): what prepare() needs without a GL context.
    bool loadFont(std::string& problem, const std::string& fontFile);
    void draw(engine::Engine& e, int width, int height);
    int drawCalls() const { return drawCalls_; }
    // What draw() works out before it calls GL: the lists brought up to date and the frame's
    // vertices. Needs no GL context (tests call it alone).
    void prepare(engine::Engine& e, int width, int height);

    // What the last frame's preparation looked at: the components of its lists walked for
    // drawing (the moving shapes, the characters, the cameras and the widgets of the
    // interface's objects shown), those of them that gave something to draw, and the
    // components looked at again because their objects were made, shown or hidden.
    struct FrameCounts {
        int walked = 0, drawn = 0, changed = 0;
        int reused = 0;  // moving shapes and characters drawn as last frame, their vertices kept
        int standing = 0, standingShown = 0;  // pieces that never move, and those shown
        std::size_t staticVertices = 0, staticVerticesWritten = 0, staticVerticesDrawn = 0;
    };
    const FrameCounts& counts() const { return counts_; }
    // Time spent by the last draw() in GL calls, and before them in prepare(), in
    // microseconds of this thread's CPU.
    double glMicroseconds() const { return glMicroseconds_; }
    double prepareMicroseconds() const { return prepareMicroseconds_; }

    // Where the house advertisement's controls lie, for the platform's clicks.
    struct AdControls {
        bool shown = false;
        engine::ScreenRect close, skip;
    };
    const AdControls& adControls() const { return ad_; }

private:
    // The lists, kept by the scene's changes.
    bool wants(engine::Component::Kind kind) const override;
    void sync(engine::Object& o) override;
    void forget(engine::Component& c) override;
    void clear() override;
    void syncStanding(const engine::Look& l, bool shown);
    void writeStanding(std::size_t slot);
    void rebuildStatic();
    void findStaticRuns();

    void prepareWorld(engine::Engine& e, int width, int height);
    void prepareUi(engine::Engine& e, int width, int height);
    std::vector<std::string> wrapText(const std::string& text, float width, float px, float smallest, int most,
                                      float& size) const;
    void prepareAd(engine::Engine& e, int width, int height);
    void submitWorld();
    void flushUi(std::vector<UiVertex>& vertices, int width, int height);

    // A piece that never moves: its place in the static buffer, drawn as nothing while hidden.
    struct Standing {
        const engine::Look* look;
        std::uint64_t order;
        std::size_t first, count;
        bool shown;
    };
    // Everything a moving shape's or a character's vertices are made of: while it stays the
    // same (a character standing idle, a shape at rest), last frame's vertices are this one's.
    struct Pose {
        engine::Mat3 rotation;
        engine::Vec3 position;
        // a character's look and what its animator says
        int kind = 0, hairStyle = 0, build = 0, headwear = 0, accessory = 0, pose = 0;
        engine::Color skin, hair, shirt, trousers, headwearColor, accessoryColor;
        float height = 0, shine = 0;
        std::string state;
        double t = 0, now = 0;  // only where the state's motion reads them
        // a shape's look
        std::string style;
        int shape = 0;
        engine::Vec3 size, offset;
        engine::Color color;
        bool operator==(const Pose&) const = default;
    };
    // A shape or character drawn anew every frame, with the animator that poses a character.
    struct Moving {
        const engine::Component* component;
        std::uint64_t order;
        const engine::Animator* animator;
        bool made = false;  // `pose` and `vertices` hold what was drawn last
        Pose pose;
        std::vector<Vertex> vertices;  // in the world
    };
    void poseOf(const Moving& m, double now, Pose& out) const;
    struct Viewpoint {
        const engine::Camera* camera;
        std::uint64_t order;
    };
    // An object of the interface shown, with the widgets it draws (the first of each kind).
    struct Widget {
        const engine::Object* object;
        std::uint32_t id;
        const engine::Modal* modal;
        const engine::Image* image;
        const engine::Button* button;
        const engine::Icon* icon;
        const engine::Slider* slider;
        const engine::Text* text;
        bool banner;
        int widgets;
    };
    std::vector<Standing> standing_;  // every standing look of the scene, in creation order
    std::vector<Moving> moving_;      // those shown, in creation order
    std::vector<Viewpoint> cameras_;
    std::vector<Widget> widgets_;     // by the objects' creation order
    const engine::Object* bannerPlace_ = nullptr;
    std::size_t holes_ = 0;            // vertices of removed pieces still in the buffer
    std::size_t dirtyFrom_ = 0, dirtyTo_ = 0;  // vertices of the static buffer to write again
    bool staticWhole_ = true;          // the static buffer is to be written whole
    std::size_t staticCapacity_ = 0;   // vertices the GL buffer holds
    std::vector<std::pair<std::size_t, std::size_t>> gaps_, staticRuns_;  // [from, to) of vertices

    // What the frame draws.
    const engine::Object* eye_ = nullptr;
    float fov_ = 60;
    float viewProj_[16] = {0};
    std::vector<Vertex> scratch_, part_, body_;
    Pose pose_;

    unsigned worldProgram_ = 0, uiProgram_ = 0;
    unsigned staticBuffer_ = 0, dynamicBuffer_ = 0, uiBuffer_ = 0, fontTexture_ = 0;
    std::vector<Vertex> static_, dynamic_;
    std::vector<UiVertex> ui_, adUi_;
    int drawCalls_ = 0;
    Font* font_ = nullptr;
    AdControls ad_;
    FrameCounts counts_;
    double glMicroseconds_ = 0, prepareMicroseconds_ = 0;
};

}  // namespace render
