// The swipe input, on the movement-controls object of the run screen. Lives with the scene
// and does nothing while its object is hidden (during a question). It turns a press and a
// release of the pointer into lane-change and jump requests, keeps the runner's lane in two
// counters, and offers the hold-to-slide operations RightBtn and LeftBtn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Object.h"

class MovmentBtns : public engine::Component {
public:
    engine::PoolList<engine::Object*> Avatar;
    std::int32_t Move = 0;
    std::int32_t MovmentCounterLeft = 0;
    std::int32_t MovmentCounterRight = 0;
    float MovmentSpeed = 2.0f;
    engine::Vec3 mouseDownPos;
    std::int32_t EnableMovingRight = 1;
    std::int32_t EnableMovingLeft = 1;
    engine::AudioSource* MovmentAudioSource = nullptr;
    const engine::AudioClip* MovmentSound = nullptr;

    void RightBtn();
    void LeftBtn();

    static const engine::FieldTable<MovmentBtns>& fields();
    static const engine::OpTable<MovmentBtns>& operations();

protected:
    void onFrame() override;

private:
    bool pressSeen_ = false;
    // The centre line of the road the runner is on, taken when a corner lines it up (or
    // when a run begins on the lobby street), for counting lanes after a half turn.
    engine::Vec3 centre_;
    bool centreKnown_ = false;
    engine::Object* avatar() const;
    void followTheRunnersLane();
    void lineUpAfterLaneChanges();
    // How far the runner stands to its right of that centre line; false if unknown.
    bool offset(engine::Vec3& right, float& off) const;
    // The lane it is nearest to: -1 left, 0 middle, 1 right.
    int runnersLane() const;
    void slide(bool right);
    void playMoveSound();
};
