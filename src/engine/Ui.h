// Stand-ins for the user-interface widgets: texts, sliders and buttons. A pop-up is an
// ordinary scene object that is shown or hidden.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

// What the interface is drawn from: every widget's fields change through setters that
// count the changes that really change something (a text set to the words it shows already
// changes nothing), on the widget and on its engine, so that the drawing keeps what it drew
// while the counts stay where they were.
class UiPart : public Component {
public:
    // Changes of this widget since it was made (wraps around; only compared).
    std::uint32_t changes() const { return changes_; }

protected:
    explicit UiPart(Kind kind) : Component(kind) {}
    // Sets `field` to `v` and counts a change when the bytes differ.
    template <class T>
    void set(T& field, const T& v) {
        if (same(field, v)) return;
        field = v;
        changed();
    }
    void changed();

private:
    friend class Component;  // a widget enabled or disabled is a change too
    template <class T>
    static bool same(const T& a, const T& b) {
        if constexpr (std::is_trivially_copyable_v<T>) return std::memcmp(&a, &b, sizeof(T)) == 0;
        else return a == b;
    }
    std::uint32_t changes_ = 0;
};

// Where a widget lies on the screen: anchored to a point of its parent's rectangle (0..1
// on each axis; the canvas is the whole screen), moved by an offset and sized in the
// reference pixels of a 1080 x 1920 portrait canvas, which scale with the screen.
// A screen wider than tall has a design of its own, 1920 x 1150 reference pixels (a phone
// on its side reads as well as upright): a widget lies there where `landscape` says, or
// where it lies upright if that fits the wider screen too.
class Rect : public UiPart {
public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    static constexpr float kLandscapeWidth = 1920, kLandscapeHeight = 1150;
    struct Placement {
        float anchorX, anchorY, offsetX, offsetY, width, height;
    };
    Rect() : UiPart(Kind::Rect) {}
    Rect(float ax, float ay, float x, float y, float w, float h)
        : UiPart(Kind::Rect), anchorX_(ax), anchorY_(ay), offsetX_(x), offsetY_(y), width_(w), height_(h) {}
    float anchorX() const { return anchorX_; }
    float anchorY() const { return anchorY_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }
    float width() const { return width_; }
    float height() const { return height_; }
    const std::optional<Placement>& landscape() const { return landscape_; }
    // A pop-up without a landscape design of its own: on a screen wider than tall it and
    // everything on it keep the upright design, in a 9:16 column in the middle.
    bool uprightInLandscape() const { return uprightInLandscape_; }

    void setAnchor(float x, float y) { setAnchorX(x), setAnchorY(y); }
    void setAnchorX(float v) { set(anchorX_, v); }
    void setAnchorY(float v) { set(anchorY_, v); }
    void setOffset(float x, float y) { setOffsetX(x), setOffsetY(y); }
    void setOffsetX(float v) { set(offsetX_, v); }
    void setOffsetY(float v) { set(offsetY_, v); }
    void setSize(float w, float h) { setWidth(w), setHeight(h); }
    void setWidth(float v) { set(width_, v); }
    void setHeight(float v) { set(height_, v); }
    void setLandscape(const std::optional<Placement>& p);
    void setUprightInLandscape(bool on) { set(uprightInLandscape_, on); }

private:
    float anchorX_ = 0.5f, anchorY_ = 0.5f;
    float offsetX_ = 0, offsetY_ = 0;
    float width_ = 100, height_ = 100;
    std::optional<Placement> landscape_;
    bool uprightInLandscape_ = false;
};

// A rectangle on the screen in pixels, origin at the bottom left.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The edges of a phone's screen that the interface keeps clear of (a notch, rounded
// corners, a home indicator), in pixels.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// Where the interface is laid out on a real screen. A portrait screen, of any shape from
// 9:16 to 9:21 and beyond, gives the interface all of its safe area: widgets anchored to an
// edge sit at that edge and the rest spreads out. A landscape screen gives it its whole safe
// area too, with the landscape design (`landscape` true): the run's numbers, the answer
// cards and the controls lie across the wider screen, as large as its height allows.
// `scale` turns reference pixels of the design (1080 x 1920 upright, 1920 x 1150 on its
// side) into screen pixels: the largest that lets the design fit the area.
struct UiArea {
    ScreenRect rect;
    float scale = 1;
    bool landscape = false;
    static UiArea of(int screenW, int screenH, Insets safe = {});
    // The area a widget is laid out in: this one, or the upright column in its middle for
    // a widget on a pop-up that keeps the upright design on its side.
    UiArea of(const Object& widget) const;
    // That upright column (this area itself on an upright screen).
    UiArea upright() const;
};

// A flat coloured panel (pop-up backgrounds, bars, icons).
class Image : public UiPart {
public:
    Image() : UiPart(Kind::Image) { takesPointer_ = true; }
    explicit Image(Color c) : UiPart(Kind::Image), color_(c) { takesPointer_ = true; }
    Color color() const { return color_; }
    void setColor(Color c) { set(color_, c); }

private:
    Color color_;
};

// Makes a pop-up modal: while it is shown, the whole screen behind it is dimmed by `dim`
// (which may be clear) and takes no taps; only what lies on the pop-up or above it does.
class Modal : public UiPart {
public:
    Modal() : UiPart(Kind::Modal) { takesPointer_ = true; }
    explicit Modal(Color d) : UiPart(Kind::Modal), dim_(d) { takesPointer_ = true; }
    Color dim() const { return dim_; }
    void setDim(Color c) { set(dim_, c); }

private:
    Color dim_{0.02f, 0.03f, 0.08f, 0.62f};
};

// A small sign drawn in the widget's rectangle: the check mark on a chosen option.
class Icon : public UiPart {
public:
    Icon() : UiPart(Component::Kind::Icon) {}
    enum Sign { Check };
    Sign sign() const { return sign_; }
    void setSign(Sign s) { set(sign_, s); }
    Color color() const { return color_; }
    void setColor(Color c) { set(color_, c); }

private:
    Sign sign_ = Check;
    // A dark green that reads on the white of a button and on the amber of a chosen one.
    Color color_{0.0f, 0.24f, 0.08f, 1};
};

class Text : public UiPart {
public:
    Text() : UiPart(Kind::Text) {}
    explicit Text(std::string t, float size = 60, Color c = {1, 1, 1, 1})
        : UiPart(Kind::Text), text_(std::move(t)), fontSize_(size), color_(c) {}
    const std::string& text() const { return text_; }
    float fontSize() const { return fontSize_; }  // reference pixels
    Color color() const { return color_; }
    // Drawn around every glyph (none while clear), so that the text reads at 4.5:1 or more
    // over whatever lies behind it: the sky, the street, a dim, a panel.
    Color outline() const { return outline_; }
    // A text too wide for its rectangle is made smaller to fit, down to `smallest` (reference
    // pixels; 0: as small as it takes). With `lines` above 1 it first wraps at its spaces onto
    // up to that many lines; what still does not fit at `smallest` loses the middle of its
    // longest word (a folder, mostly) to "...".
    int lines() const { return lines_; }
    float smallest() const { return smallest_; }

    // The same words again change nothing (a score set every frame).
    void setText(std::string_view t);
    void setText(const char* t) { setText(std::string_view(t)); }
    void setText(const std::string& t) { setText(std::string_view(t)); }
    void setText(std::string&& t);  // new words take the string's own memory
    // Room for words it is given later, made while the scene is built (changes nothing seen).
    void reserve(std::size_t n) { text_.reserve(n); }
    void setFontSize(float v) { set(fontSize_, v); }
    void setColor(Color c) { set(color_, c); }
    void setOutline(Color c) { set(outline_, c); }
    void setLines(int n) { set(lines_, n); }
    void setSmallest(float v) { set(smallest_, v); }

private:
    friend class Engine;  // takes the words' memory back for the next scene
    std::string text_;
    float fontSize_ = 60;
    Color color_{1, 1, 1, 1};
    Color outline_{0, 0, 0, 0};
    int lines_ = 1;
    float smallest_ = 0;
};

// A bar from 0 to 1; values outside are clamped, as the engine's slider does.
class Slider : public UiPart {
public:
    Slider() : UiPart(Kind::Slider) {}
    explicit Slider(float v) : UiPart(Kind::Slider) { value_ = clamped(v); }
    float value() const { return value_; }
    void setValue(float v) { set(value_, clamped(v)); }
    Color fill() const { return fill_; }
    Color back() const { return back_; }
    void setFill(Color c) { set(fill_, c); }
    void setBack(Color c) { set(back_, c); }

private:
    static float clamped(float v);
    Color fill_{0.3f, 0.8f, 0.4f, 1};
    Color back_{0.15f, 0.15f, 0.2f, 0.8f};
    float value_ = 1.0f;
};

class Button : public UiPart {
public:
    using Action = std::function<void()>;

    Button() : UiPart(Kind::Button) { takesPointer_ = true; }

    bool interactable() const { return interactable_; }
    Color color() const { return color_; }  // colour of the image the button draws
    static constexpr Color kLabelInk{0.12f, 0.13f, 0.2f, 1};  // the colour of every label
    const std::string& label() const { return label_; }  // the text on it
    void setInteractable(bool on) { set(interactable_, on); }
    void setColor(Color c) { set(color_, c); }
    void setLabel(std::string_view t);
    void setLabel(const char* t) { setLabel(std::string_view(t)); }
    void setLabel(const std::string& t) { setLabel(std::string_view(t)); }
    void setLabel(std::string&& t);

    // Operations bound in the scene, run in order by a click.
    void bind(Action a) { bound_.push_back(shared(std::move(a))); }
    // Listeners added at run time, run after the bound operations.
    int addListener(Action a);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // A click: nothing unless the button is active and interactable.
    bool click();
    // Runs what a click runs, whether or not the button could be clicked now (tools).
    void invoke();

private:
    // Shared, so that a click runs a copy of the lists that costs no heap memory.
    using Shared = std::shared_ptr<const Action>;
    static Shared shared(Action a) { return std::allocate_shared<Action>(PoolAllocator<Action>(), std::move(a)); }
    // From the pool, as the button itself: a scene built again takes the memory of the
    // buttons it replaces.
    PoolList<Shared> bound_;
    PoolList<std::pair<int, Shared>> listeners_;
    int nextListener_ = 1;
    bool interactable_ = true;
    Color color_;
    std::string label_;
    friend class Engine;  // takes the label's memory back for the next scene
    // When it last came up under a finger (shown, or pressed during its own guard), and
    // when it was last shown.
    double shownAt_ = -1e9;
    double cameUpAt_ = -1e9;
    friend class UiEvents;
};

}  // namespace engine

namespace engine {

class Engine;

// The user interface's own rule for the pointer: a press and a release on the same shown,
// interactable button click it. The swipe input still reads the raw pointer.
class UiEvents {
public:
    // A button a player could tap now and a text a player can read now, with the
    // rectangle each takes on the screen.
    struct SeenButton {
        Button* button;
        std::string path;
        ScreenRect rect;
    };
    struct SeenText {
        const Object* object;
        std::string path;
        std::string text;
        ScreenRect rect;
    };
    // Every button whose centre would take a tap now, in creation order.
    static std::vector<SeenButton> tappableButtons(Engine& e);
    // Every text and button label on a shown widget, in drawing order, leaving out what
    // lies behind the dim of the topmost modal pop-up.
    static std::vector<SeenText> visibleTexts(Engine& e);

    // The button under a point, topmost first (the one created last), or nullptr.
    static Button* hit(Engine& e, float x, float y);
    // The components that hit-testing looks at (modal pop-ups, buttons, images); the engine
    // keeps them in a list of their own.
    static bool takesPointer(const Component& c) { return c.takesPointer_; }
    static ScreenRect screenRect(const Object& o, int screenW, int screenH);
    // The same on the engine's own screen, with its safe area.
    static ScreenRect screenRect(const Object& o, const UiArea& area);
    static ScreenRect screenRect(const Object& o);
    // Where a widget with `rect` lies inside its parent's rectangle `parent`, both in `area`
    // (the one `area.of(widget)` gives): the step screenRect() takes at each level, for what
    // works out a whole interface's rectangles parents first.
    static ScreenRect placeIn(const Rect& rect, ScreenRect parent, const UiArea& area);
    // After the frame's steps and sequences: a press remembers the button under it, a
    // release on that same button clicks it.
    void frame(Engine& e);
    void reset() {
        pressed_ = refusedBy_ = nullptr;
        refusedByScreen_ = false;
        changedAt_ = cameAt_ = kLongAgo;
    }

    // A screen that has just come up takes no tap for a moment. A child's double tap on
    // Play, Avatars or Pause would otherwise land its second tap on whatever control of
    // the new pop-up lies under the finger ("Choose questions", "Buy", "Go on"). The
    // moment counts from the release that opened the pop-up, which itself comes a tenth
    // of a second or so after its press: a quarter of a second (15 frames at 60 a second)
    // covers a quick double tap, and is shorter than a child takes to see a new pop-up and
    // reach for one of its controls. A tap during that moment starts it again, at its press
    // and again at its release, so that the burst the change came in acts once: in a
    // triple tap a quarter of a second apart each tap comes down inside the moment the one
    // before started at its release. The engine's clock counts it: frame time as the
    // platform gives it, which neither the player's pause nor the run's speed slows down,
    // and which stands still while an advertisement is shown.
    static constexpr double kSettleSeconds = 0.25;
    // Only a tap pressed within half a second of the change starts the moment again (a
    // triple tap a quarter of a second apart presses its last tap 0.4 to 0.5 s after the
    // release that changed the screen). A hand that keeps tapping faster than four times a
    // second would otherwise start it again for ever: a child tapping the answers of a
    // question as fast as it can never answered, and its time ran out. With this bound the
    // guard ends at most a quarter of a second after the release of the last tap pressed
    // within the half second, and the next tap is taken: at 12 taps a second 0.83 s after
    // the change at most, at 3 held long 1.27 s, an answer well within a question's time
    // (tests/unit/DoubleTapTest.cpp measures 3 to 12 taps a second).
    static constexpr double kBurstSeconds = 0.5;
    // The screen changed now: a pop-up was shown or hidden, the game reloaded its scene or
    // an advertisement was closed.
    void screenChanged(double now) { changedAt_ = cameAt_ = now; }
    // A control came up now where the finger may be: the answers of a question that has
    // just appeared, "Run with this one" in the place of "Buy". It takes no tap for the
    // same moment, on its own, while the rest of the screen goes on taking taps (the shop's
    // arrows while "Buy" comes and goes, the pause control while a question comes).
    static void controlShown(Button& b, double now) { b.shownAt_ = b.cameUpAt_ = now; }
    // Whether a tap that begins at `now` (a press, a key) is taken by the screen, and by
    // the control `b` under it (none: the screen alone). Asking changes nothing.
    bool takesTapAt(double now) const { return now - changedAt_ >= kSettleSeconds - 1e-9; }
    bool takesTapOn(const Button* b, double now) const {
        return takesTapAt(now) && (!b || now - b->shownAt_ >= kSettleSeconds - 1e-9);
    }
    // A tap beginning at `now` on `b`: taken, or refused and the guard started again from
    // now (the screen's, the control's or both, whichever refused it).
    bool admitTap(Button* b, double now);
    // The press under way clicks nothing when it is released (the player went away with the
    // finger down, or its release came with the trip away).
    void forgetPress() {
        pressed_ = nullptr;
        refusedByScreen_ = false;
        refusedBy_ = nullptr;
    }
    // When the screen last changed (long ago when it has not since the scene was loaded).
    double screenChangedAt() const { return changedAt_; }

private:
    static constexpr double kLongAgo = -1e9;
    Button* pressed_ = nullptr;
    double changedAt_ = kLongAgo;
    double cameAt_ = kLongAgo;  // the change itself, which refused taps do not move
    // What refused the press held now: its release starts that guard again.
    bool refusedByScreen_ = false;
    Button* refusedBy_ = nullptr;
};

}  // namespace engine
