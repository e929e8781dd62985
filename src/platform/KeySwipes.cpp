#include "platform/KeySwipes.h"

#include <iterator>

#include "engine/Engine.h"

namespace platform {

namespace {
// A key taps a control only where a finger could: a control behind a pop-up (the pause
// pop-up under the end screen or the last chance) takes no key either, nor does a screen
// that has only just come up (Escape pressed twice quickly pauses, and does not go on at
// once).
// The menu's pop-ups in the order they are drawn, the later above the earlier, each with
// the control that closes it.
struct MenuPopUp {
    const char* popUp;
    const char* close;
};
constexpr MenuPopUp kMenuPopUps[] = {
    {"UI/SettingsPopUp", "UI/SettingsPopUp/CloseBtn"},
    {"UI/StatsPopUp", "UI/StatsPopUp/CloseBtn"},
    {"UI/ReportPopUp", "UI/ReportPopUp/CloseBtn"},
    {"UI/ShopPopUp", "UI/ShopPopUp/CloseBtn"},
    {"UI/PlayPopUp", "UI/PlayPopUp/CloseBtn"},
    {"UI/DifficultyPopUp", "UI/DifficultyPopUp/CloseBtn"},
    {"UI/PlusAndMinusBtnPopUp", "UI/PlusAndMinusBtnPopUp/CloseBtn"},
    {"UI/DoubleAndDivideBtnPopUp", "UI/DoubleAndDivideBtnPopUp/CloseBtn"},
    {"UI/PresntegeBtnPopUp", "UI/PresntegeBtnPopUp/CloseBtn"},
    {"UI/MixPopUp", "UI/MixPopUp/CloseBtn"},
    {"UI/ParentalGate", "UI/ParentalGate/CancelBtn"},
};
void tapButton(engine::Engine& e, const char* path) {
    engine::Object* o = e.find(path);
    auto* b = o ? o->get<engine::Button>() : nullptr;
    if (!b) return;
    engine::ScreenRect r = engine::UiEvents::screenRect(*o);
    if (engine::UiEvents::hit(e, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2) != b) return;
    if (!e.uiEvents().admitTap(b, e.time())) return;
    b->click();
}
}  // namespace

void KeySwipes::send(engine::Engine& e, const engine::PointerEvent& ev) {
    if (sink) sink(ev);
    else e.pointer().queue(ev);
}

bool KeySwipes::tap(engine::Engine& e, Key k) {
    if (e.suspended()) return false;
    auto up = [&](const char* path) {
        engine::Object* o = e.find(path);
        return o && o->active();
    };
    if (k == Key::Escape) {
        // On the menu Escape closes the pop-up on top, as its own close control would; in
        // a run it pauses and goes on.
        for (auto it = std::rbegin(kMenuPopUps); it != std::rend(kMenuPopUps); ++it)
            if (up(it->popUp)) {
                tapButton(e, it->close);
                return true;
            }
        tapButton(e, up("UI/Run/PausePopUp") ? "UI/Run/PausePopUp/ContinueBtn" : "UI/Run/PauseBtn");
        return true;
    }
    // At a question the left and right arrows answer that side, as a tap on it would.
    if ((k == Key::Left || k == Key::Right) && up("UI/Run/QustionPopUp")) {
        tapButton(e, k == Key::Left ? "UI/Run/QustionPopUp/LeftAnswerBtn" : "UI/Run/QustionPopUp/RightAnswerBtn");
        return true;
    }
    return false;
}

void KeySwipes::press(engine::Engine& e, Key k) {
    if (e.suspended()) return;
    if (tap(e, k)) {
        if (tapped) tapped(k);
        return;
    }
    if (pending_) return;
    // A key swipes only where a finger's swipe is read, during the run: elsewhere its press
    // and release in the middle of the screen would tap whatever control lies there (the
    // start control, a choice of sums, the revival's advertisement).
    engine::Object* swipes = e.find("UI/Run/MovmentBtns");
    if (!swipes || !swipes->active()) return;
    // Twice the swipe's threshold, in the design's pixels, on any screen.
    const float d = 300 * e.uiArea().scale;
    dx_ = k == Key::Left ? -d : k == Key::Right ? d : 0;
    dy_ = k == Key::Up || k == Key::Space ? d : 0;
    float cx = e.screenWidth() / 2.0f, cy = e.screenHeight() / 2.0f;
    send(e, {engine::PointerEvent::Down, cx, cy});
    pending_ = 2;
}

void KeySwipes::beforeFrame(engine::Engine& e) {
    if (pending_ > 0 && --pending_ == 0) {
        float cx = e.screenWidth() / 2.0f, cy = e.screenHeight() / 2.0f;
        send(e, {engine::PointerEvent::Up, cx + dx_, cy + dy_});
    }
}

}  // namespace platform
