// `straight`: the run controller and its avatars on an endless straight road along +x,
// with no markers, obstacles or coins. A test bed for motion, speed, score and the
// runner's fate; there is no menu, so the movement controls are up from the start.
#include "engine/Engine.h"
#include "game/questions/MainPlayer.h"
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
    e.create("Road");
    engine::Object& markers = e.create("QustionCollidersSet");

    RunSounds sounds = buildRunSounds(e);
    engine::Object& canvas = e.create("UI");
    RunUi ui = buildRunUi(e, &canvas);
    ui.movementControls->setShown(true);

    // The runners come before the run controller, so their per-frame steps run first.
    engine::Object& avatars = e.create("Avatars");
    std::vector<engine::Object*> avatarList, cameras;
    for (int i = 0; i < kAvatarCount; ++i) {
        engine::Object& a = buildAvatar(e, &avatars, i, {0, 0, 0}, 0);
        a.setShown(i == state::Btns.PlayingAvatarNum);
        avatarList.push_back(&a);
        cameras.push_back(a.find("GameCamera"));
        auto& p = a.add<MainPlayer>();
        p.RightSentence = ui.rightSentence;
        p.LeftSentence = ui.leftSentence;
        p.QustionTimePopUp = ui.questionPopUp;
        p.movmentBtns = ui.movementControls;
        p.LastChancePopUp = ui.lastChancePopUp;
        p.MainAudioSource = sounds.music;
        p.ClockAndObjAudioSource = sounds.effects;
        p.ClockAoudio = sounds.clock;
        p.LostHeartSound = sounds.lostHeart;
        p.BackToLifeAudio = sounds.backToLife;
        p.ObctecleCrash = sounds.crash;
        p.CoinSound = {sounds.coin};
        p.TimeTillEndOfQustion = ui.questionBar;
        p.ClockTimeOut = sounds.timeOut;
        p.LoseScreenPopUp = ui.loseScreen;
        p.HeartImage = ui.heart;
        p.EndGameScore = ui.endScore;
        p.HighScore = ui.endHighScore;
        p.EndGameTitle = ui.endTitle;
        p.MyGameCoins = ui.endCoins;
        p.TimeTillGameOver = ui.lastChanceBar;
        p.MainGameCamera = &mainCamera;
        p.GampleyCamera = cameras.back();
    }

    auto& swipe = ui.movementControls->add<MovmentBtns>();
    swipe.Avatar = avatarList;
    swipe.MovmentAudioSource = sounds.movement;
    swipe.MovmentSound = sounds.whoosh;

    engine::Object& controller = e.create("Gameplay");
    auto& g = controller.add<Gameplay>();
    g.MainCamera = &mainCamera;
    g.QustionPopUp = ui.questionPopUp;
    g.PausePopUp = ui.pausePopUp;
    g.GameCamera = cameras;
    g.MyAvatar = avatarList;
    g.movmentBtns = ui.movementControls;
    g.QustionCollidersSet = &markers;
    g.GameScore = ui.gameScore;
    g.QustionsSlider = ui.questionBar;
    g.RightAnswerBtn = ui.rightAnswer;
    g.LeftAnswerBtn = ui.leftAnswer;
    g.UiAudioSource = sounds.ui;
    g.clickSound = sounds.click;
    ui.rightAnswer->bind([&g] { g.avatarGoRight(); });
    ui.leftAnswer->bind([&g] { g.avatarGoLeft(); });
}

}  // namespace scene
