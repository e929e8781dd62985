#include "game/run/MovmentBtns.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "game/run/Headings.h"
#include "game/state/State.h"

namespace {
// The platform's text form of a position, written where it is needed.
struct PositionText {
    char text[96];
    operator std::string_view() const { return text; }
};
PositionText positionText(engine::Vec3 p) {
    PositionText t;
    std::snprintf(t.text, sizeof t.text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return t;
}
}  // namespace

void MovmentBtns::playMoveSound() {
    if (MovmentAudioSource) MovmentAudioSource->play(MovmentSound);
}

void MovmentBtns::onFrame() {
    auto& m = state::MovmentBtns;
    engine::Pointer& p = engine().pointer();
    engine::Log& log = engine().log();

    if (state::MainPlayer.GameStarted && !centreKnown_) {
        if (engine::Object* a = avatar()) centre_ = a->position();  // on the lobby street's line
        centreKnown_ = true;
    }
    // The corner's line-up comes first: a crash with an extra life in the frame the corner
    // turn ended hides this input before it has taken the new road's centre line, and the
    // half turn's line-up then measured the runner against the road before the corner (22
    // units away), and moved it there, beside the lobby street.
    if (m.SetCountersToZero) {  // after a corner turn the runner is in the middle lane
        MovmentCounterLeft = 0;
        MovmentCounterRight = 0;
        EnableMovingRight = 1;
        EnableMovingLeft = 1;
        m.SetCountersToZero = false;
        if (engine::Object* a = avatar()) {
            centre_ = a->position();
            centreKnown_ = true;
        }
    }
    if (state::MainPlayer.SwitchMovmentSides) {  // a half turn swaps the runner's left and right
        EnableMovingRight = -EnableMovingRight;
        EnableMovingLeft = -EnableMovingLeft;
        state::MainPlayer.SwitchMovmentSides = false;
        followTheRunnersLane();
    }
    if (m.LaneChangesOver) {
        m.LaneChangesOver = false;
        lineUpAfterLaneChanges();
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
        // A press that starts on a control is a tap of that control, never a swipe as well:
        // a long tap on Pause pauses, and does not change lanes too.
        pressSeen_ = engine::UiEvents::hit(engine(), p.x(), p.y()) == nullptr;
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
        // phone's width) whatever its pixel density. Besides the counters, the lane the
        // runner is nearest to must allow it: a swipe during the end of a lane change
        // shortens that move (its flag is cleared by the earlier move) while the counters
        // count a whole lane.
        // A swipe the other way while a lane change is under way is not taken: the two
        // moves would run at once and the first one's end would stop both, leaving the runner
        // part way between lanes while the counters say it is back in its lane (two more
        // swipes then took it past the outer lane, where a true turn at an edge corner met
        // the closed side's barrier). The move under way finishes its lane first.
        const float d = 150 * engine().uiArea().scale;
        int lane = runnersLane();
        if (now.x > x0 + d && !m.MoveLeftNow && EnableMovingRight <= 1 && EnableMovingLeft >= -1 && lane <= 0) {
            playMoveSound();
            m.MoveRightNow = true;
            m.StopRunningAnm = 1;
            EnableMovingRight += 1;
            EnableMovingLeft -= 1;
        }
        if (now.x < x0 - d && !m.MoveRightNow && EnableMovingLeft <= 1 && EnableMovingRight >= -1 && lane >= 0) {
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

// The avatar that runs: the shop's browsing moves only the avatar shown there.
engine::Object* MovmentBtns::avatar() const {
    int n = state::Btns.PlayingAvatarNum;
    return n >= 0 && n < static_cast<int>(Avatar.size()) ? Avatar[n] : nullptr;
}

// A lane change that a half turn cut short leaves the runner between lanes while the
// counters have already counted the whole lane; two more swipes to that side would then
// carry it off the road. After the half turn the counters follow the lane the runner is
// nearest to, and the runner is lined up with it.
bool MovmentBtns::offset(engine::Vec3& right, float& off) const {
    engine::Object* a = avatar();
    if (!a || !centreKnown_) return false;
    switch (headingOf(a->yaw())) {  // the runner's right, by the heading windows
        case Heading::PlusX: right = {0, 0, -1}; break;
        case Heading::MinusX: right = {0, 0, 1}; break;
        case Heading::MinusZ: right = {-1, 0, 0}; break;
        case Heading::PlusZ: right = {1, 0, 0}; break;
        case Heading::None: return false;
    }
    engine::Vec3 pos = a->position();
    off = (pos.x - centre_.x) * right.x + (pos.z - centre_.z) * right.z;
    return true;
}

int MovmentBtns::runnersLane() const {
    engine::Vec3 right;
    float off = 0;
    if (!offset(right, off)) return 0;
    int lane = static_cast<int>(std::lround(off / 1.98f));
    return lane < -1 ? -1 : lane > 1 ? 1 : lane;
}

void MovmentBtns::followTheRunnersLane() {
    engine::Object* a = avatar();
    engine::Vec3 right;
    float off = 0;
    if (!a || !offset(right, off)) return;
    engine::Vec3 pos = a->position();
    int lane = runnersLane();
    if ((EnableMovingRight - EnableMovingLeft) / 2 != lane) {
        EnableMovingRight = 1 + lane;
        EnableMovingLeft = 1 - lane;
    }
    float shift = lane * 1.98f - off;
    a->setPosition({pos.x + right.x * shift, pos.y, pos.z + right.z * shift});
}

// When the last lane change under way has ended, a runner left part way between lanes
// (a lane change stopped early by the end of an earlier one) is lined up with the lane it
// is nearest to, and the counters count that lane: otherwise every such swipe left it a
// little farther off its line, until a child who swipes all the time stood 2.88 units off
// the centre and the true turn at an edge corner met the closed side's barrier. A runner
// on its line is left as it stands.
void MovmentBtns::lineUpAfterLaneChanges() {
    engine::Vec3 right;
    float off = 0;
    if (!offset(right, off)) return;  // in a turn: the turn lines it up
    int lane = runnersLane();
    if (std::fabs(lane * 1.98f - off) > 0.01f) followTheRunnersLane();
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
    if (engine::Object* avatar = this->avatar()) {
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
