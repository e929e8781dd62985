#include "game/run/MovmentBtns.h"

#include <cstdio>

#include "engine/Engine.h"
#include "game/run/Headings.h"
#include "game/state/State.h"

namespace {
// The platform's text form of a position.
std::string positionText(engine::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}
}  // namespace

void MovmentBtns::playMoveSound() {
    if (MovmentAudioSource) MovmentAudioSource->play(MovmentSound);
}

void MovmentBtns::onFrame() {
    auto& m = state::MovmentBtns;
    engine::Pointer& p = engine().pointer();
    engine::Log& log = engine().log();

    if (state::MainPlayer.SwitchMovmentSides) {  // a half turn swaps the runner's left and right
        EnableMovingRight = -EnableMovingRight;
        EnableMovingLeft = -EnableMovingLeft;
        state::MainPlayer.SwitchMovmentSides = false;
    }
    if (m.SetCountersToZero) {  // after a corner turn the runner is in the middle lane
        MovmentCounterLeft = 0;
        MovmentCounterRight = 0;
        EnableMovingRight = 1;
        EnableMovingLeft = 1;
        m.SetCountersToZero = false;
    }
    if (p.held() && Move == 1 && m.MoveEnabeld && MovmentCounterRight < 40) {
        RightBtn();
    } else if (p.held() && Move == 2 && m.MoveEnabeld && MovmentCounterLeft < 40) {
        LeftBtn();
    }
    engine::Vec3 now{p.x(), p.y(), 0};
    if (p.pressed()) {
        log.write("clicked");
        log.write(positionText(now));
        mouseDownPos = now;
        pressSeen_ = true;
    }
    if (p.released()) {
        log.write("click released");
        log.write(positionText(now));
        log.write(positionText(mouseDownPos));
        // Only a press this input saw starts a swipe: a release that ends a tap made while
        // it was hidden (the start control, an answer control) is no swipe.
        bool seen = pressSeen_;
        pressSeen_ = false;
        if (!seen) return;
        float x0 = mouseDownPos.x, y0 = mouseDownPos.y;
        // A swipe is judged at the release only: more than 150 pixels on one axis, pixels of
        // the 1080 x 1920 design, so that a swipe is as long on every screen (a seventh of a
        // phone's width) whatever its pixel density.
        const float d = 150 * engine().uiArea().scale;
        if (now.x > x0 + d && EnableMovingRight <= 1 && EnableMovingLeft >= -1) {
            playMoveSound();
            m.MoveRightNow = true;
            m.StopRunningAnm = 1;
            EnableMovingRight += 1;
            EnableMovingLeft -= 1;
        }
        if (now.x < x0 - d && EnableMovingLeft <= 1 && EnableMovingRight >= -1) {
            playMoveSound();
            m.MoveLeftNow = true;
            m.StopRunningAnm = 2;
            EnableMovingRight -= 1;
            EnableMovingLeft += 1;
        }
        if (now.y > y0 + d && !m.MoveLeftNow && !m.MoveRightNow) {
            playMoveSound();
            m.JumpNow = true;
        }
    }
}

void MovmentBtns::RightBtn() { slide(true); }
void MovmentBtns::LeftBtn() { slide(false); }

void MovmentBtns::slide(bool right) {
    auto& m = state::MovmentBtns;
    Move = right ? 1 : 2;
    if (right ? !m.KeepMovingRight : !m.KeepMovingLeft) return;
    m.StopRunningAnm = right ? 1 : 2;
    MovmentCounterLeft += right ? -1 : 1;
    MovmentCounterRight += right ? 1 : -1;
    int n = state::Btns.avatrChooseNum;
    engine::Object* avatar = n >= 0 && n < static_cast<int>(Avatar.size()) ? Avatar[n] : nullptr;
    if (avatar) {
        float d = right ? MovmentSpeed : -MovmentSpeed;  // to the avatar's own right
        engine::Vec3 pos = avatar->position();
        switch (headingOf(avatar->yaw())) {
            case Heading::PlusX: pos.z -= d; break;
            case Heading::MinusX: pos.z += d; break;
            case Heading::MinusZ: pos.x -= d; break;
            case Heading::PlusZ: pos.x += d; break;
            case Heading::None: break;
        }
        avatar->setPosition(pos);
    }
    if (right) {
        m.KeepMovingLeft = true;
    } else {
        m.KeepMovingRight = true;
    }
}

const engine::FieldTable<MovmentBtns>& MovmentBtns::fields() {
    using T = MovmentBtns;
    static const auto table = [] {
        engine::FieldTable<T> t;
        t.add("Avatar", &T::Avatar)
            .add("Move", &T::Move)
            .add("MovmentCounterLeft", &T::MovmentCounterLeft)
            .add("MovmentCounterRight", &T::MovmentCounterRight)
            .add("MovmentSpeed", &T::MovmentSpeed)
            .add("mouseDownPos", &T::mouseDownPos)
            .add("EnableMovingRight", &T::EnableMovingRight)
            .add("EnableMovingLeft", &T::EnableMovingLeft);
        return t;
    }();
    return table;
}

const engine::OpTable<MovmentBtns>& MovmentBtns::operations() {
    static const auto table = [] {
        engine::OpTable<MovmentBtns> t;
        t.add("RightBtn", &MovmentBtns::RightBtn).add("LeftBtn", &MovmentBtns::LeftBtn);
        return t;
    }();
    return table;
}
