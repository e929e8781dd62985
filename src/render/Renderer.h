// Draws the engine's scene and interface with OpenGL ES 2 (WebGL 1 on the web): the camera
// in use, a sun, shading and distance fog, then the interface on top, then the house
// advertisement while one is shown. It only reads the scene. One per window.
// Layer 3: the renderer (render/) includes only the engine; it reads the scene through it.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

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

class Renderer {
public:
    Renderer();
    ~Renderer();
    // Needs a current GL context; false (with the reason) when the shaders cannot be made.
    bool init(std::string& problem, const std::string& fontFile);
    void draw(engine::Engine& e, int width, int height);
    int drawCalls() const { return drawCalls_; }

    // Where the house advertisement's controls lie, for the platform's clicks.
    struct AdControls {
        bool shown = false;
        engine::ScreenRect close, skip;
    };
    const AdControls& adControls() const { return ad_; }

private:
    void drawWorld(engine::Engine& e, int width, int height);
    void drawUi(engine::Engine& e, int width, int height);
    void drawAd(engine::Engine& e, int width, int height);
    void rebuildStatic(engine::Engine& e);
    void flushUi(int width, int height);

    unsigned worldProgram_ = 0, uiProgram_ = 0;
    unsigned staticBuffer_ = 0, dynamicBuffer_ = 0, uiBuffer_ = 0, fontTexture_ = 0;
    std::vector<Vertex> static_, dynamic_;
    std::vector<UiVertex> ui_;
    std::uint64_t staticSignature_ = 0, staticScene_ = 0;
    std::size_t staticCount_ = 0;
    int drawCalls_ = 0;
    Font* font_ = nullptr;
    AdControls ad_;
};

}  // namespace render
