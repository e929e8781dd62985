#include "scene/Kit.h"

namespace scene {

const std::vector<std::string>& avatarStates() {
    static const std::vector<std::string> states = {
        "TTB_IP_run", "TTB_IP_run Slow", "TTB_IP_runL", "TTB_IP_runR", "TTB_IP_runjumpFLY",
        "TTB_IP_runOUT", "TTB_idle1", "idle2", "fallbackFLY"};
    return states;
}

engine::Object& buildAvatar(engine::Engine& e, engine::Object* parent, int index, engine::Vec3 at, float yaw) {
    engine::Object& a = e.create("Avatar" + std::to_string(index), parent);
    a.tag = "Avatar";
    a.setPosition(at);
    a.setEulerAngles({0, yaw, 0});
    auto& anim = a.add<engine::Animator>();
    anim.states = avatarStates();
    a.add<engine::Volume>(engine::Vec3{0.8f, 1.8f, 0.8f}, false, true).center = {0, 0.9f, 0};
    engine::Object& cam = e.create("GameCamera", &a);
    cam.add<engine::Camera>();
    cam.setLocalPosition({0, 3.2f, -5.5f});
    cam.setLocalEulerAngles({14, 0, 0});
    cam.setShown(false);
    return a;
}

engine::Object& uiObject(engine::Engine& e, engine::Object* parent, const std::string& name, bool shown) {
    engine::Object& o = e.create(name, parent);
    o.setShown(shown);
    return o;
}

engine::Text& uiText(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& text) {
    return e.create(name, parent).add<engine::Text>(text);
}

}  // namespace scene

namespace scene {

RunSounds buildRunSounds(engine::Engine& e) {
    RunSounds s;
    engine::Object& audio = e.create("Audio");
    s.ui = &e.create("UiAudioSource", &audio).add<engine::AudioSource>();
    s.music = &e.create("MainAudioSource", &audio).add<engine::AudioSource>();
    s.effects = &e.create("ClockAndObjAudioSource", &audio).add<engine::AudioSource>();
    s.movement = &e.create("MovmentAudioSource", &audio).add<engine::AudioSource>();
    s.click = e.makeClip("click", 0.08);
    s.whoosh = e.makeClip("whoosh", 0.25);
    s.clock = e.makeClip("clock", 1.0);
    s.coin = e.makeClip("coin", 0.3);
    s.crash = e.makeClip("crash", 0.6);
    s.lostHeart = e.makeClip("lostHeart", 0.7);
    s.backToLife = e.makeClip("backToLife", 0.9);
    s.timeOut = e.makeClip("timeOut", 0.8);
    s.lobbyMusic = e.makeClip("lobbyMusic", 16.0, true);
    s.runMusic = e.makeClip("runMusic", 12.0, true);
    s.buy = e.makeClip("buy", 0.5);
    s.cantBuy = e.makeClip("cantBuy", 0.4);
    return s;
}

RunUi buildRunUi(engine::Engine& e, engine::Object* parent) {
    RunUi u;
    u.root = &uiObject(e, parent, "Run");
    u.gameScore = &uiText(e, u.root, "GameScore", "0");
    u.heart = &uiObject(e, u.root, "Heart", false);
    u.movementControls = &uiObject(e, u.root, "MovmentBtns", false);
    u.pauseButton = &e.create("PauseBtn", u.root).add<engine::Button>();
    u.pauseButton->object().setShown(false);
    u.pausePopUp = &uiObject(e, u.root, "PausePopUp", false);
    u.continueButton = &e.create("ContinueBtn", u.pausePopUp).add<engine::Button>();

    u.questionPopUp = &uiObject(e, u.root, "QustionPopUp", false);
    u.leftSentence = &uiText(e, u.questionPopUp, "LeftSentence", "");
    u.rightSentence = &uiText(e, u.questionPopUp, "RightSentence", "");
    u.questionBar = &e.create("QustionsSlider", u.questionPopUp).add<engine::Slider>(1.0f);
    u.leftAnswer = &e.create("LeftAnswerBtn", u.questionPopUp).add<engine::Button>();
    u.rightAnswer = &e.create("RightAnswerBtn", u.questionPopUp).add<engine::Button>();

    u.lastChancePopUp = &uiObject(e, u.root, "LastChancePopUp", false);
    u.lastChanceBar = &e.create("TimeTillGameOver", u.lastChancePopUp).add<engine::Slider>(1.0f);
    u.reviveButton = &e.create("ReviveBtn", u.lastChancePopUp).add<engine::Button>();
    u.giveUpButton = &e.create("GiveUpBtn", u.lastChancePopUp).add<engine::Button>();

    u.loseScreen = &uiObject(e, u.root, "LoseScreenPopUp", false);
    u.endTitle = &uiText(e, u.loseScreen, "EndGameTitle", "Game Over");
    u.endScore = &uiText(e, u.loseScreen, "EndGameScore", "0");
    u.endHighScore = &uiText(e, u.loseScreen, "HighScore", "0");
    u.endCoins = &uiText(e, u.loseScreen, "MyGameCoins", "0");
    u.restartButton = &e.create("RestartBtn", u.loseScreen).add<engine::Button>();
    u.menuButton = &e.create("MenuBtn", u.loseScreen).add<engine::Button>();
    u.extraLifeButton = &e.create("ExtraLifeBtn", u.loseScreen).add<engine::Button>();
    return u;
}

}  // namespace scene
