// Draws the engine's scene and interface with OpenGL ES 2 (WebGL 1 on the web): the camera
// in use, a sun, shading and distance fog, then the interface on top, then the house
// advertisement while one is shown. It only reads the scene, and keeps its own lists of what
// it draws, brought up to date with what was shown, hidden, made or removed since the last
// frame: a frame looks at what it draws, not at the whole scene. What never moves lies in one
// buffer made once per scene, each piece in a place of its own, written again only when the
// piece is shown or hidden. The moving shapes and the characters are posed by the GPU: their
// models lie in a buffer as they stand, and a frame sends only where each of their parts is.
// One per window.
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
    // A new GL context after the old one was lost (a phone's browser takes a page's context
    // back when memory runs short or the page was long in the background): the shaders, the
    // buffers and the font's texture made again in the one current now, and all that was
    // kept forgotten (as forgetAll() does). False (with the reason) when the shaders cannot be
    // made. The old context's objects are gone with it: nothing is deleted.
    bool restoreContext(std::string& problem);
    // Forgets every list and vertex kept from earlier frames and what the GPU's buffers
    // hold: the next prepare() looks at the whole scene and the next draw() hands the GPU
    // everything, as on a renderer's first frame. Needs no GL context.
    void forgetAll();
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
        // The interface's widgets drawn anew, and whether the interface was left as it was
        // without a look at its widgets (nothing in it changed; they are not in `walked`).
        int widgetsRedrawn = 0;
        bool interfaceKept = false;
        int reused = 0;  // moving shapes and characters whose model was kept (only placed anew)
        int models = 0, modelsMade = 0;  // moving shapes and characters drawn, and those made anew
        int posedDraws = 0;              // the draws they take
        int laidOut = 0;                 // 1 when their models were laid out anew this frame
        int unseen = 0;                  // of them, those outside the camera's view (not posed)
        int standing = 0, standingShown = 0;  // pieces that never move, and those shown
        std::size_t staticVertices = 0, staticVerticesWritten = 0, staticVerticesDrawn = 0;
    };
    const FrameCounts& counts() const { return counts_; }
    // What the last preparation handed to the GPU, for tests: the moving shapes' and
    // characters' models with the part of each vertex, where the parts are (12 floats each),
    // and the interface's vertices.
    struct PosedVertex {
        Vertex v;
        float part;
    };
    const std::vector<PosedVertex>& posedVertices() const { return posed_; }
    const std::vector<float>& placements() const { return placements_; }
    // The first part of each model drawn, in `placements()` (a place kept empty between them
    // where one was removed).
    std::vector<std::size_t> modelFirstParts() const;
    const std::vector<UiVertex>& interfaceVertices() const { return ui_; }
    // The draws of the posed models (each model's parts numbered from the draw's first), and
    // the view the last preparation worked out (by columns, as GL reads it).
    struct Batch {
        std::size_t first = 0, count = 0;     // vertices
        std::size_t firstPart = 0, parts = 0;  // in `placements_`
    };
    const std::vector<Batch>& posedBatches() const { return batches_; }
    const float* viewProjection() const { return viewProj_; }
    // Whether what lies out of the camera's view is left unposed (as the game draws), or posed
    // as if in view (for tests that check what was left out).
    void leaveOutUnseen(bool on) { leaveOutUnseen_ = on; }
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

    // How an animator's state moves a character.
    enum class Gait { Still, Run, RunSlow, Walk, Jump, Fall, Out, Wave };
    static Gait gaitOf(const std::string& state);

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
    void prepareAd(engine::Engine& e, int width, int height);
    void submitWorld();
    bool makeGlObjects(std::string& problem);
    void useUi(int width, int height);
    void drawUi(std::size_t count);

    // A piece that never moves: its place in the static buffer, drawn as nothing while hidden.
    struct Standing {
        const engine::Look* look;
        std::uint64_t order;
        std::size_t first, count;
        bool shown;
    };
    // Everything a moving shape's or a character's model is made of (not where it is, nor its
    // pose): while it stays the same, the model in the GPU's buffer is kept and a frame only
    // works out where its parts are.
    struct Model {
        // a character's look
        int kind = 0, hairStyle = 0, build = 0, headwear = 0, accessory = 0;
        engine::Color skin, hair, shirt, trousers, headwearColor, accessoryColor;
        float shine = 0;
        // a shape's look
        std::string style;
        int shape = 0;
        engine::Vec3 size, offset;
        engine::Color color;
        bool operator==(const Model&) const = default;
    };
    // A shape or character that may move, with the animator that poses a character.
    struct Moving {
        const engine::Component* component;
        std::uint64_t order;
        const engine::Animator* animator;
        bool look = false;  // a shape (one part), not a character
        // Removed or hidden: its place in the lay-out is kept empty (its parts placed nowhere)
        // until the list is compacted, so that the models after it are not written again.
        bool gone = false, zeroed = false;
        bool made = false;  // `model`, `vertices` and `parts` hold its model
        // Where the last lay-out wrote its model in `posed_`, and the number of its first part.
        std::size_t laidAt = std::string::npos, laidPart = 0;
        Model model{};
        std::vector<Vertex> vertices{};    // as it stands, in its own space
        std::vector<unsigned char> parts{};  // the part that moves each vertex (none: all part 0)
        // What a character's parts were last placed from, and where they were: a character
        // standing still in the same place is placed as the frame before.
        struct Placed {
            bool valid = false;
            engine::Mat3 rotation;
            engine::Vec3 position;
            std::string state;
            double t = 0, now = 0;  // only where the state's motion reads them
            int pose = 0, build = 0;
            float height = 0;
            bool operator==(const Placed&) const = default;
        };
        Placed placed{};
        Gait gait = Gait::Still;  // that of `placed.state`
        // How far its model reaches from its object's place, in any pose, at a character's
        // height of 1.7: out of the camera's view it is placed nowhere (its parts' placements
        // all zero, which draws nothing) and not posed.
        float reach = 0;
        bool unseen = false;  // so placed last frame
        float parts12[12 * 5] = {};  // the character's five parts as placed
    };
    void modelOf(const Moving& m, Model& out) const;
    bool sameModel(const Moving& m) const;
    void keepMoving(const Moving& m, bool in);
    void compactMoving();
    void layOutPosed();
    struct Viewpoint {
        const engine::Camera* camera;
        std::uint64_t order;
    };
    // An object of the interface shown, with its place on the screen and the widgets it draws
    // (the first of each kind; none on an object that only places those under it).
    struct Widget {
        const engine::Object* object;
        std::uint32_t id;
        const engine::Rect* rect;
        const engine::Modal* modal;
        const engine::Image* image;
        const engine::Button* button;
        const engine::Icon* icon;
        const engine::Slider* slider;
        const engine::Text* text;
        bool banner;
        int widgets;
        bool drawn = false;  // `vertices` hold what it drew from `changes` at `at`
        // The changes counted by its widgets (and a modal pop-up's dim on or off) when it was
        // last drawn, and by its rectangle when it was last placed.
        std::uint64_t changes = 0;
        std::uint32_t placed = 0;
        bool moved = true;  // placed anew this frame somewhere else than the frame before
        std::vector<UiVertex> vertices{};
        std::size_t first = 0;    // where they lie in `ui_`
        // The nearest object above it with a place of its own, in `widgets_` (-1: none, the
        // screen is its parent); `alone` when that one is not in the list (its place is then
        // worked out through the engine).
        int parent = -1;
        bool alone = false;
        bool upright = false;    // it or one above keeps the upright design on its side
        engine::ScreenRect at{};  // this frame's place, worked out parents first
    };
    void linkWidgets();
    bool widgetsLinked_ = false;  // `parent` and `alone` follow `widgets_`
    // What the interface was last drawn for: while the engine counts no change, the screen
    // and its safe area stay the same and no widget was shown, hidden, made or removed, the
    // widgets' vertices stand as they are.
    struct UiSeen {
        const engine::Engine* engine = nullptr;
        std::uint64_t changes = 0;
        int width = 0, height = 0;
        engine::Insets safe{};
        std::size_t vertices = 0;  // the widgets' in `ui_`, before the banner's
    } uiSeen_;
    Widget banner_{};          // the second network's banner, drawn after the widgets
    bool bannerLaid_ = false;  // it lies in `ui_` after them
    float bannerScale_ = 0;    // the interface's scale it was drawn at
    std::vector<Standing> standing_;  // every standing look of the scene, in creation order
    std::vector<Moving> moving_;      // those shown, in creation order, and the places of some gone
    std::size_t movingGone_ = 0;      // of them, the places kept empty
    std::vector<Viewpoint> cameras_;
    std::vector<Widget> widgets_;     // by the objects' creation order: a parent before its children
    const engine::Object* bannerPlace_ = nullptr;
    std::size_t holes_ = 0;            // vertices of removed pieces still in the buffer
    std::size_t dirtyFrom_ = 0, dirtyTo_ = 0;  // vertices of the static buffer to write again
    bool staticWhole_ = true;          // the static buffer is to be written whole
    std::size_t staticCapacity_ = 0;   // vertices the GL buffer holds
    std::vector<std::pair<std::size_t, std::size_t>> gaps_, staticRuns_;  // [from, to) of vertices
    bool staticRunsStale_ = true;      // a piece shown, hidden, made or removed since they were found
    std::size_t staticRunsFor_ = 0, staticVerticesDrawn_ = 0;
    int standingShown_ = 0;

    // What the frame draws.
    const engine::Object* eye_ = nullptr;
    float fov_ = 60;
    float viewProj_[16] = {0};
    // What the view was last worked out from: while the camera stands as it stood, it and its
    // sides are kept.
    struct ViewFrom {
        const engine::Object* eye = nullptr;
        engine::Mat3 rotation;
        engine::Vec3 position;
        float fov = 0;
        int width = 0, height = 0;
        bool operator==(const ViewFrom&) const = default;
    };
    ViewFrom viewFrom_;
    float sides_[6][4] = {};
    std::vector<Vertex> scratch_, part_;
    Model model_;
    // The models of the moving shapes and characters shown, one after another in the order of
    // `moving_`, each vertex with its part's number in its draw; a draw covers consecutive
    // models whose parts fit in the uniforms of one draw (`partsPerDraw_`).
    std::vector<PosedVertex> posed_;
    std::vector<Batch> batches_;
    std::vector<float> placements_;  // this frame's, 12 floats a part, in the order of `moving_`
    bool posedLaidOut_ = false;      // `posed_` and `batches_` follow `moving_`
    bool placementsLaidOut_ = false;  // `placements_` has each of `moving_` in its place
    bool leaveOutUnseen_ = true;
    bool posedUpload_ = false;       // `posed_` from `posedFrom_` on is to be handed to the GPU
    std::size_t posedFrom_ = 0;      // the first vertex that the last lay-out changed
    std::size_t posedCapacity_ = 0;  // vertices the GL buffer holds
    int partsPerDraw_ = 36;

    unsigned worldProgram_ = 0, posedProgram_ = 0, uiProgram_ = 0;
    unsigned staticBuffer_ = 0, posedBuffer_ = 0, uiBuffer_ = 0, adBuffer_ = 0, fontTexture_ = 0;
    std::size_t uiDirtyFrom_ = 0, uiDirtyTo_ = 0;  // vertices of `ui_` to hand to the GPU again
    std::size_t uiCapacity_ = 0;                   // vertices the GL buffer holds
    std::vector<Vertex> static_;
    std::vector<UiVertex> ui_, adUi_;
    int drawCalls_ = 0;
    Font* font_ = nullptr;
    AdControls ad_;
    FrameCounts counts_;
    double glMicroseconds_ = 0, prepareMicroseconds_ = 0;
};

}  // namespace render
