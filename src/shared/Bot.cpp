#include "shared/Bot.h"

#include <cmath>

#include "engine/Contacts.h"
#include "engine/Ui.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "game/state/State.h"

namespace sim {

namespace {
float dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

using Span = Bot::Span;
Span project(const engine::Aabb& b, engine::Vec3 origin, engine::Vec3 fwd, engine::Vec3 right) {
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (int k = 0; k < 4; ++k) {
        engine::Vec3 c{k & 1 ? b.max.x : b.min.x, 0, k & 2 ? b.max.z : b.min.z};
        engine::Vec3 rel = c - engine::Vec3{origin.x, 0, origin.z};
        float a = dot(rel, fwd), l = dot(rel, right);
        s.aheadMin = std::min(s.aheadMin, a);
        s.aheadMax = std::max(s.aheadMax, a);
        s.sideMin = std::min(s.sideMin, l);
        s.sideMax = std::max(s.sideMax, l);
    }
    return s;
}
}  // namespace

void Bot::swipe(engine::Engine& e, float dx, float dy) {
    float cx = e.screenWidth() / 2.0f, cy = e.screenHeight() / 2.0f;
    e.pointer().queue({engine::PointerEvent::Down, cx, cy});
    pendingRelease_ = 1;
    releaseDx_ = dx;
    releaseDy_ = dy;
}

// What the bot knows of a scene, looked up once per scene.
void Bot::look(engine::Engine& e) {
    if (scene_ == e.sceneGeneration()) return;
    scene_ = e.sceneGeneration();
    obstacles_.clear();
    // Counted first, so that the look of a scene grows its lists at most once and a scene
    // with no more obstacles than the last one's keeps their room.
    auto obstacle = [](engine::Component* c) {
        auto* vol = dynamic_cast<engine::Volume*>(c);
        return vol && vol->object().tag == "Obstecle" ? vol : nullptr;
    };
    std::size_t count = 0;
    for (engine::Component* c : e.components()) count += obstacle(c) != nullptr;
    obstacles_.reserve(count);
    for (engine::Component* c : e.components())
        if (engine::Volume* vol = obstacle(c)) obstacles_.push_back(vol);
    shown_.reserve(obstacles_.size());
    gameplay_ = e.findComponent<Gameplay>();
    swipeInput_ = e.findComponent<MovmentBtns>();
}

void Bot::forget() {
    questionSince_ = -1;
    pendingRelease_ = 0;
    releaseAt_ = false;
    cooldownUntil_ = -1;
    scene_ = 0;
    obstacles_.clear();
    shown_.clear();
    gameplay_ = nullptr;
    swipeInput_ = nullptr;
}

void Bot::beforeFrame(engine::Engine& e) {
    if (!on || e.suspended()) return;
    look(e);
    if (pendingRelease_ > 0 && --pendingRelease_ == 0) {
        float cx = e.screenWidth() / 2.0f, cy = e.screenHeight() / 2.0f;
        if (releaseAt_) {
            e.pointer().queue({engine::PointerEvent::Up, releaseX_, releaseY_});
        } else {
            e.pointer().queue({engine::PointerEvent::Up, cx + releaseDx_, cy + releaseDy_});
        }
        releaseAt_ = false;
        // A short rest after each swipe (a twentieth of a second), so
        // that the swipe input has seen it before the next decision.
        cooldownUntil_ = e.time() + 0.05 - 1e-9;
        return;
    }
    // The screen has one pointer: while a script's own tap or swipe is under way (pressed,
    // or queued for this frame) the bot taps no answer, or the two would run into one and a
    // script's tap on Pause, taken by the bot's tap on an answer, would pause nothing.
    bool fingerBusy = e.pointer().held() || !e.pointer().pending().empty();
    Gameplay* g = gameplay_;
    if (!g) return;
    engine::Object* runner = g->runner();
    if (!runner) return;
    MainPlayer* p = runner->get<MainPlayer>();

    // A question: answer it on the side of the true sentence after the delay.
    bool open = state::Gameplay.QustionTime && p && p->QustionTimePopUp && p->QustionTimePopUp->active();
    if (open) {
        // The think time is the run's own: under the pause pop-up the sums are put away.
        double now = state::runTime(e.time());
        if (questionSince_ == -1) questionSince_ = now;
        // A finger's tap is taken only once the pause is over and the screen has settled.
        bool canTap = !state::Gameplay.Paused && e.uiEvents().takesTapAt(e.time());
        if (questionSince_ >= 0 && now - questionSince_ >= delay - 1e-9 && pendingRelease_ == 0 && canTap &&
            !fingerBusy) {
            // A tap on the answer control of the true side, as a player's finger makes it.
            bool right = p->RightSentence && p->RightSentence->text() == p->TrueQustion;
            engine::Button* b = right ? g->RightAnswerBtn : g->LeftAnswerBtn;
            if (b) {
                engine::ScreenRect r = engine::UiEvents::screenRect(b->object());
                float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
                e.pointer().queue({engine::PointerEvent::Down, x, y});
                pendingRelease_ = 1;
                releaseAt_ = true;
                releaseX_ = x;
                releaseY_ = y;
                ++answered_;
            }
            questionSince_ = -1e9;  // this question is answered; wait for it to close
        }
        return;
    }
    questionSince_ = -1;
    if (e.time() < cooldownUntil_) return;
    if (g->movmentBtns && g->movmentBtns->active() && state::Gameplay.avatarMovmantSpeed > 0) avoidObstacles(e, *runner);
}

void Bot::avoidObstacles(engine::Engine& e, engine::Object& runner) {
    auto& m = state::MovmentBtns;
    if (pendingRelease_ > 0) return;
    float v = state::Gameplay.avatarMovmantSpeed;
    engine::Mat3 rot = runner.rotation();
    engine::Vec3 fwd = rot * engine::Vec3{0, 0, 1}, right = rot * engine::Vec3{1, 0, 0};
    fwd.y = right.y = 0;
    engine::Vec3 at = runner.position();
    bool changing = m.MoveLeftNow || m.MoveRightNow;
    float look = v * 0.9f + 2.0f;

    // The nearest obstacle in a lane (lateral offset from the runner) within a distance
    // ahead, or a large negative number when the lane is clear.
    // Each shown obstacle is seen once a frame; only those within the farthest look (from half
    // a metre behind to six metres past the look ahead) are kept, in scene order.
    std::vector<Span>& obstacles = shown_;  // kept from frame to frame: no allocation
    obstacles.clear();
    for (auto* vol : obstacles_) {
        if (!vol->object().active()) continue;
        Span s = project(vol->bounds(), at, fwd, right);
        if (s.aheadMax < -0.5f || s.aheadMin > look + 6.0f) continue;
        obstacles.push_back(s);
    }
    auto blocked = [&](float laneOffset, float from, float to, bool* wide) {
        float nearest = -1e9f;
        for (const Span& s : obstacles) {
            if (s.aheadMax < from || s.aheadMin > to) continue;
            if (s.sideMax < laneOffset - 0.55f || s.sideMin > laneOffset + 0.55f) continue;
            if (nearest > -1e8f && s.aheadMin >= nearest) continue;
            nearest = s.aheadMin;
            if (wide) *wide = s.sideMax - s.sideMin > 3.0f;
        }
        return nearest;
    };
    bool wide = false;
    float near = blocked(0, -0.3f, look, &wide);
    if (near < -1e8f) return;

    MovmentBtns* swipeInput = swipeInput_;
    bool canRight = swipeInput && swipeInput->EnableMovingRight <= 1 && swipeInput->EnableMovingLeft >= -1;
    bool canLeft = swipeInput && swipeInput->EnableMovingLeft <= 1 && swipeInput->EnableMovingRight >= -1;
    // The game's lane change takes a step sideways in every frame, so it needs about nine
    // frames to leave the obstacle's lane, however long a frame lasts; the swipe itself
    // takes two. A jump rises in steps of time, high enough a tenth of a second or so
    // after the swipe has gone through.
    float dt = static_cast<float>(e.frameTime());
    if (!wide && !changing && !m.JumpNow && near > v * 11.0f * dt + 0.7f) {
        for (int side : {1, -1}) {
            if ((side == 1 && !canRight) || (side == -1 && !canLeft)) continue;
            if (blocked(side * 1.98f, -0.5f, near + 6.0f, nullptr) > -1e8f) continue;
            swipe(e, side * 300.0f, 0);
            return;
        }
    }
    // Otherwise over it: a jump is high enough some eight frames after the swipe.
    if (!m.JumpNow && !changing && near < v * (2.0f * dt + 8.0f / 60) + 0.9f) swipe(e, 0, 300);
}

}  // namespace sim
