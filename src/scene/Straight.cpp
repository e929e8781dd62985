// `straight`: the run controller and its avatars on an endless straight road along +x,
// with no markers, obstacles or coins. A test bed for motion, speed and score.
#include "engine/Engine.h"
#include "game/run/Gameplay.h"
#include "game/run/MovmentBtns.h"
#include "game/state/State.h"
#include "scene/Kit.h"

namespace scene {

void buildStraight(engine::Engine& e) {
    engine::Object& mainCamera = e.create("MainCamera");
    mainCamera.add<engine::Camera>();
    mainCamera.setPosition({-6, 3, 0});
    mainCamera.setEulerAngles({10, 90, 0});

    engine::Object& road = e.create("Road");
    road.setPosition({0, 0, 0});

    engine::Object& avatars = e.create("Avatars");
    std::vector<engine::Object*> avatarList, cameras;
    for (int i = 0; i < kAvatarCount; ++i) {
        engine::Object& a = buildAvatar(e, &avatars, i, {0, 0, 0}, 0);
        a.setShown(i == state::Btns.PlayingAvatarNum);
        avatarList.push_back(&a);
        cameras.push_back(a.find("GameCamera"));
    }

    engine::Object& ui = e.create("UI");
    engine::Object& run = uiObject(e, &ui, "Run");
    engine::Text& score = uiText(e, &run, "GameScore", "0");
    engine::Object& pause = uiObject(e, &ui, "PausePopUp", false);
    engine::Object& question = uiObject(e, &ui, "QustionPopUp", false);
    auto& slider = e.create("QustionsSlider", &question).add<engine::Slider>(1.0f);
    auto& right = e.create("RightAnswerBtn", &question).add<engine::Button>();
    auto& left = e.create("LeftAnswerBtn", &question).add<engine::Button>();
    // No menu here: the movement controls are up from the start.
    engine::Object& movement = uiObject(e, &ui, "MovmentBtns", true);
    engine::Object& markers = e.create("QustionCollidersSet");

    engine::Object& audio = e.create("Audio");
    auto& uiSource = e.create("UiAudioSource", &audio).add<engine::AudioSource>();
    auto& moveSource = e.create("MovmentAudioSource", &audio).add<engine::AudioSource>();
    auto& swipe = movement.add<MovmentBtns>();
    swipe.Avatar = avatarList;
    swipe.MovmentAudioSource = &moveSource;
    swipe.MovmentSound = e.makeClip("whoosh", 0.25);

    engine::Object& controller = e.create("Gameplay");
    auto& g = controller.add<Gameplay>();
    g.MainCamera = &mainCamera;
    g.QustionPopUp = &question;
    g.PausePopUp = &pause;
    g.GameCamera = cameras;
    g.MyAvatar = avatarList;
    g.movmentBtns = &movement;
    g.QustionCollidersSet = &markers;
    g.GameScore = &score;
    g.QustionsSlider = &slider;
    g.RightAnswerBtn = &right;
    g.LeftAnswerBtn = &left;
    g.UiAudioSource = &uiSource;
    g.clickSound = e.makeClip("click", 0.08);
    right.bind([&g] { g.avatarGoRight(); });
    left.bind([&g] { g.avatarGoLeft(); });
}

}  // namespace scene
