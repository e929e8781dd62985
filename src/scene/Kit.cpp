#include "scene/Kit.h"

#include "engine/ArtPack.h"
#include "engine/Look.h"

namespace scene {

const std::vector<std::string>& avatarStates() {
    static const std::vector<std::string> states = {
        "TTB_IP_run", "TTB_IP_run Slow", "TTB_IP_runL", "TTB_IP_runR", "TTB_IP_runjumpFLY",
        "TTB_IP_runOUT", "TTB_idle1", "idle2", "fallbackFLY"};
    return states;
}

void avatarLook(int i, engine::Appearance& a) {
    // The 18 avatars by price: the free two plain, the dearest with crowns, capes and wings.
    struct Row {
        engine::CharacterKind kind;
        int build, hair, headwear, accessory;
        engine::Color skin, hairColor, shirt, trousers, hat, extra;
        float shine;
    };
    using K = engine::CharacterKind;
    static const Row rows[18] = {
        {K::Boy, 1, 0, 1, 0, {0.91f, 0.72f, 0.56f, 1}, {0.2f, 0.13f, 0.08f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.2f, 0.22f, 0.35f, 1}, {0.9f, 0.2f, 0.2f, 1}, {}, 0},
        {K::Girl, 0, 2, 0, 0, {0.78f, 0.57f, 0.42f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.95f, 0.45f, 0.6f, 1}, {0.25f, 0.25f, 0.4f, 1}, {}, {}, 0},
        {K::Boy, 1, 0, 2, 2, {0.98f, 0.84f, 0.72f, 1}, {0.75f, 0.55f, 0.28f, 1}, {0.2f, 0.7f, 0.35f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.9f, 0.3f, 0.2f, 1}, 0},
        {K::Girl, 0, 1, 3, 2, {0.6f, 0.42f, 0.3f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.6f, 0.3f, 0.75f, 1}, {0.2f, 0.2f, 0.3f, 1}, {0.3f, 0.85f, 0.9f, 1}, {0.95f, 0.9f, 0.3f, 1}, 0},
        {K::Boy, 2, 0, 1, 1, {0.42f, 0.28f, 0.2f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.15f, 0.2f, 0.4f, 1}, {0.15f, 0.15f, 0.2f, 1}, {0.3f, 0.6f, 0.3f, 1}, 0.1f},
        {K::Girl, 1, 3, 2, 1, {0.91f, 0.72f, 0.56f, 1}, {0.55f, 0.18f, 0.08f, 1}, {0.25f, 0.7f, 0.75f, 1}, {0.5f, 0.3f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.9f, 0.4f, 0.6f, 1}, 0.1f},
        {K::Boy, 0, 0, 3, 3, {0.78f, 0.57f, 0.42f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.2f, 0.5f, 0.3f, 1}, {0.95f, 0.3f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0.1f},
        {K::Girl, 0, 2, 4, 3, {0.98f, 0.84f, 0.72f, 1}, {0.85f, 0.75f, 0.5f, 1}, {0.3f, 0.3f, 0.85f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.95f, 0.5f, 0.1f, 1}, {0.15f, 0.15f, 0.15f, 1}, 0.2f},
        {K::Boy, 2, 0, 4, 2, {0.3f, 0.2f, 0.14f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.85f, 0.15f, 0.2f, 1}, {0.1f, 0.1f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.8f, 0.2f, 1}, 0.2f},
        {K::Girl, 1, 1, 5, 4, {0.6f, 0.42f, 0.3f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.1f, 0.1f, 0.15f, 1}, {0.1f, 0.1f, 0.15f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.7f, 0.1f, 0.2f, 1}, 0.35f},
        {K::Boy, 1, 0, 5, 4, {0.91f, 0.72f, 0.56f, 1}, {0.6f, 0.6f, 0.62f, 1}, {0.35f, 0.2f, 0.55f, 1}, {0.15f, 0.15f, 0.2f, 1}, {0.25f, 0.15f, 0.35f, 1}, {0.1f, 0.3f, 0.8f, 1}, 0.35f},
        {K::Girl, 0, 3, 4, 6, {0.42f, 0.28f, 0.2f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.85f, 0.85f, 0.9f, 1}, {0.3f, 0.35f, 0.45f, 1}, {0.8f, 0.82f, 0.9f, 1}, {0.6f, 0.62f, 0.7f, 1}, 0.4f},
        {K::Boy, 2, 0, 4, 6, {0.78f, 0.57f, 0.42f, 1}, {0.2f, 0.13f, 0.08f, 1}, {0.95f, 0.45f, 0.05f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.95f, 0.45f, 0.05f, 1}, {0.5f, 0.52f, 0.6f, 1}, 0.5f},
        {K::Girl, 1, 1, 6, 4, {0.98f, 0.84f, 0.72f, 1}, {0.95f, 0.85f, 0.55f, 1}, {0.95f, 0.55f, 0.75f, 1}, {0.95f, 0.95f, 0.98f, 1}, {1.0f, 0.82f, 0.2f, 1}, {0.95f, 0.4f, 0.65f, 1}, 0.6f},
        {K::Boy, 1, 0, 6, 4, {0.6f, 0.42f, 0.3f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.1f, 0.45f, 0.3f, 1}, {0.95f, 0.95f, 0.95f, 1}, {1.0f, 0.82f, 0.2f, 1}, {0.1f, 0.55f, 0.35f, 1}, 0.6f},
        {K::Girl, 0, 2, 6, 5, {0.91f, 0.72f, 0.56f, 1}, {0.95f, 0.95f, 0.98f, 1}, {0.75f, 0.9f, 1.0f, 1}, {0.85f, 0.9f, 1.0f, 1}, {0.95f, 0.95f, 1.0f, 1}, {0.95f, 0.98f, 1.0f, 1}, 0.8f},
        {K::Boy, 2, 0, 6, 5, {0.3f, 0.2f, 0.14f, 1}, {0.1f, 0.07f, 0.05f, 1}, {1.0f, 0.78f, 0.15f, 1}, {0.1f, 0.1f, 0.12f, 1}, {1.0f, 0.82f, 0.2f, 1}, {1.0f, 0.9f, 0.5f, 1}, 0.9f},
        {K::Girl, 1, 1, 6, 5, {0.78f, 0.57f, 0.42f, 1}, {0.55f, 0.18f, 0.08f, 1}, {0.55f, 0.15f, 0.85f, 1}, {0.2f, 0.1f, 0.35f, 1}, {1.0f, 0.82f, 0.2f, 1}, {0.95f, 0.5f, 0.95f, 1}, 1.0f},
    };
    const Row& r = rows[i % 18];
    a.kind = r.kind;
    a.build = r.build;
    a.hairStyle = r.hair;
    a.headwear = r.headwear;
    a.accessory = r.accessory;
    a.skin = r.skin;
    a.hair = r.hairColor;
    a.shirt = r.shirt;
    a.trousers = r.trousers;
    a.headwearColor = r.hat;
    a.accessoryColor = r.extra;
    a.shine = r.shine;
    a.height = r.kind == K::Girl ? 1.62f : 1.72f;
    a.finalised = true;
}

engine::Object& buildAvatar(engine::Engine& e, engine::Object* parent, int index, engine::Vec3 at, float yaw) {
    engine::Object& a = e.create("Avatar" + std::to_string(index), parent);
    a.tag = "Avatar";
    a.setPosition(at);
    a.setEulerAngles({0, yaw, 0});
    auto& anim = a.add<engine::Animator>();
    anim.states = avatarStates();
    a.add<engine::Volume>(engine::Vec3{0.8f, 1.8f, 0.8f}, false, true).center = {0, 0.9f, 0};
    avatarLook(index, a.add<engine::Appearance>());
    engine::Object& cam = e.create("GameCamera", &a);
    cam.add<engine::Camera>();
    cam.setLocalPosition({0, 3.2f, -5.5f});
    cam.setLocalEulerAngles({14, 0, 0});
    cam.setShown(false);
    return a;
}

engine::Object& uiObject(engine::Engine& e, engine::Object* parent, std::string_view name, bool shown) {
    engine::Object& o = e.create(name, parent);
    o.setShown(shown);
    return o;
}

engine::Text& uiText(engine::Engine& e, engine::Object* parent, std::string_view name, std::string_view text) {
    return e.create(name, parent).add<engine::Text>(e.spareString(text));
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
    s.feedback = &e.create("FeedbackAudioSource", &audio).add<engine::AudioSource>();
    s.right = e.makeClip("right", 0.45);
    return s;
}

engine::Object& panel(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color c,
                      bool shown) {
    engine::Object& o = e.create(name, parent);
    o.add<engine::Rect>(p.ax, p.ay, p.x, p.y, p.w, p.h);
    o.add<engine::Image>(c);
    o.setShown(shown);
    return o;
}

engine::Text& label(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, std::string_view text,
                    float size, engine::Color c) {
    engine::Object& o = e.create(name, parent);
    o.add<engine::Rect>(p.ax, p.ay, p.x, p.y, p.w, p.h);
    engine::Text& t = o.add<engine::Text>(e.spareString(text), size, c);
    // A light text gets a dark outline: it reads over the moving city as over a panel. The
    // dark ones lie on the white of a button or a card.
    if (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.3f) t.setOutline(colors::kOutline);
    t.setSmallest(colors::kSmallestText);
    return t;
}

engine::Button& button(engine::Engine& e, engine::Object* parent, std::string_view name, Place p,
                       std::string_view text, engine::Color c) {
    engine::Object& o = e.create(name, parent);
    o.add<engine::Rect>(p.ax, p.ay, p.x, p.y, p.w, p.h);
    auto& b = o.add<engine::Button>();
    b.setLabel(e.spareString(text));
    b.setColor(c);
    return b;
}

engine::Slider& bar(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color fill) {
    engine::Object& o = e.create(name, parent);
    o.add<engine::Rect>(p.ax, p.ay, p.x, p.y, p.w, p.h);
    auto& s = o.add<engine::Slider>(1.0f);
    s.setFill(fill);
    return s;
}

engine::Object& popUp(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color c,
                      engine::Color dim) {
    // Opaque, so that nothing behind it shows through its own panel.
    engine::Object& o = panel(e, parent, name, p, {c.r, c.g, c.b, 1}, false);
    o.add<engine::Modal>(dim);
    return o;
}

engine::Object& checkMark(engine::Engine& e, engine::Object* parent, Place p) {
    engine::Object& o = e.create("Check", parent);
    o.add<engine::Rect>(p.ax, p.ay, p.x, p.y, p.w, p.h);
    o.add<engine::Icon>();
    o.setShown(false);
    return o;
}

// The run's screen on the 1080 x 1920 canvas. Every control is at least 140 x 140 with 24
// or more between neighbours; the top rows keep the numbers, their words and the pause
// control apart, and nothing reaches into the banner's strip at the bottom. Pop-ups come
// later than what they cover: the pause pop-up lies above the question, the last chance
// and the end screen above the pause pop-up.
RunUi buildRunUi(engine::Engine& e, engine::Object* parent) {
    using namespace colors;
    RunUi u;
    u.root = &uiObject(e, parent, "Run");
    u.heart = &panel(e, u.root, "Heart", {0, 1, 95, -330, 110, 100}, {0.95f, 0.2f, 0.3f, 1}, false);
    // The swipe panel: the whole screen, read through the raw pointer.
    u.movementControls = &uiObject(e, u.root, "MovmentBtns", false);
    u.pauseButton = &button(e, u.root, "PauseBtn", {1, 1, -150, -330, 220, 150}, "Pause");
    u.pauseButton->object().setShown(false);
    // The run's numbers, each with its word: the best (the menu's high-score text, at the
    // top left), the score in the middle, the coins (the menu's coin text, top right).
    u.hud = &uiObject(e, u.root, "RunHud", false);
    u.gameScore = &label(e, u.hud, "GameScore", {0.5f, 1, 0, -85, 300, 100}, "0", 90, kTitle);
    label(e, u.hud, "ScoreWord", {0.5f, 1, 0, -160, 300, 50}, "score", 38);
    label(e, u.hud, "BestWord", {0, 1, 195, -160, 350, 50}, "best", 38);

    // The question: a sentence over each side of the road, each on its answer control.
    u.questionPopUp = &uiObject(e, u.root, "QustionPopUp", false);
    u.questionBar = &bar(e, u.questionPopUp, "QustionsSlider", {0.5f, 1, 0, -225, 900, 40}, {0.35f, 0.85f, 0.45f, 1});
    u.leftAnswer = &button(e, u.questionPopUp, "LeftAnswerBtn", {0, 0.5f, 270, 180, 500, 400}, "");
    u.rightAnswer = &button(e, u.questionPopUp, "RightAnswerBtn", {1, 0.5f, -270, 180, 500, 400}, "");
    u.leftSentence = &label(e, &u.leftAnswer->object(), "LeftSentence", {0.5f, 0.5f, 0, 40, 470, 180}, "", 76, kInk);
    u.rightSentence = &label(e, &u.rightAnswer->object(), "RightSentence", {0.5f, 0.5f, 0, 40, 470, 180}, "", 76, kInk);
    label(e, &u.leftAnswer->object(), "Hint", {0.5f, 0, 0, 60, 470, 70}, "< turn left", 44, kHintInk);
    label(e, &u.rightAnswer->object(), "Hint", {0.5f, 0, 0, 60, 470, 70}, "turn right >", 44, kHintInk);

    // First-run hints, over the run above the runner, each on a shade that keeps it
    // readable over the street (hidden once they have done their work).
    engine::Object& hints = uiObject(e, u.root, "Hints");
    auto hint = [&](const char* name, float y, const char* text) -> engine::Object* {
        engine::Object& shade = panel(e, &hints, name, {0.5f, 0.5f, 0, y, 1000, 84}, {0, 0, 0, 0.45f}, false);
        label(e, &shade, "Text", {0.5f, 0.5f, 0, 0, 980, 80}, text, 52, {1.0f, 0.95f, 0.6f, 1});
        return &shade;
    };
    u.questionHint = hint("TapHint", 430, "Tap the side with the true sum!");
    u.laneHint = hint("LaneHint", 330, "Swipe left or right to change lanes");
    u.jumpHint = hint("JumpHint", 225, "Swipe up to jump");

    u.pausePopUp = &popUp(e, u.root, "PausePopUp", {0.5f, 0.5f, 0, 0, 820, 620}, kPanel);
    label(e, u.pausePopUp, "Title", {0.5f, 1, 0, -130, 600, 120}, "Paused", 96, kTitle);
    u.continueButton = &button(e, u.pausePopUp, "ContinueBtn", {0.5f, 0, 0, 170, 560, 170}, "Go on");

    u.lastChancePopUp = &popUp(e, u.root, "LastChancePopUp", {0.5f, 0.5f, 0, 0, 880, 860}, kPanel);
    label(e, u.lastChancePopUp, "Title", {0.5f, 1, 0, -120, 760, 120}, "Last chance!", 100, kTitle);
    u.lastChanceBar = &bar(e, u.lastChancePopUp, "TimeTillGameOver", {0.5f, 1, 0, -240, 760, 40}, {1.0f, 0.6f, 0.2f, 1});
    u.reviveButton = &button(e, u.lastChancePopUp, "ReviveBtn", {0.5f, 0.5f, 0, -20, 720, 190}, "Watch an ad to go on");
    u.giveUpButton = &button(e, u.lastChancePopUp, "GiveUpBtn", {0.5f, 0, 0, 130, 520, 150}, "No, thanks");

    u.loseScreen = &popUp(e, u.root, "LoseScreenPopUp", {0.5f, 0.5f, 0, 0, 920, 1440}, kPanel);
    u.endTitle = &label(e, u.loseScreen, "EndGameTitle", {0.5f, 1, 0, -110, 860, 140}, "Game over", 110, kTitle);
    label(e, u.loseScreen, "ScoreLabel", {0.5f, 1, -170, -280, 340, 90}, "Score", 60);
    u.endScore = &label(e, u.loseScreen, "EndGameScore", {0.5f, 1, 200, -280, 360, 90}, "0", 70);
    label(e, u.loseScreen, "HighScoreLabel", {0.5f, 1, -170, -380, 340, 90}, "Best", 60);
    u.endHighScore = &label(e, u.loseScreen, "HighScore", {0.5f, 1, 200, -380, 360, 90}, "0", 70);
    label(e, u.loseScreen, "CoinsLabel", {0.5f, 1, -170, -480, 340, 90}, "Coins", 60);
    u.endCoins = &label(e, u.loseScreen, "MyGameCoins", {0.5f, 1, 200, -480, 360, 90}, "0", 70);
    // Why the run ended, and the sum that was missed in its true form.
    u.endReason = &label(e, u.loseScreen, "EndReason", {0.5f, 1, 0, -600, 860, 90}, "", 64, {1.0f, 0.55f, 0.45f, 1});
    u.endMissed = &uiObject(e, u.loseScreen, "Missed", false);
    label(e, u.endMissed, "Label", {0.5f, 1, 0, -700, 860, 70}, "The true sum was:", 46);
    engine::Object& card = panel(e, u.endMissed, "Card", {0.5f, 1, 0, -800, 700, 110}, {1, 1, 1, 1});
    u.endMissedSentence = &label(e, &card, "MissedQuestion", {0.5f, 0.5f, 0, 0, 680, 100}, "", 80, kInk);
    u.extraLifeButton = &button(e, u.loseScreen, "ExtraLifeBtn", {0.5f, 0, 0, 470, 800, 170}, "Watch an ad: a heart for next time");
    u.restartButton = &button(e, u.loseScreen, "RestartBtn", {0.5f, 0, -210, 190, 380, 190}, "Run again");
    u.menuButton = &button(e, u.loseScreen, "MenuBtn", {0.5f, 0, 210, 190, 380, 190}, "Menu");

    // The feedback after an answer, above the pop-ups but clear of them: a right answer's
    // word and streak over the road below the runner's middle, with sparks flying out of
    // it; a wrong answer's true sum low on the screen, under the last chance's pop-up and
    // above the banner, so that the revival's controls stay free. Both are opaque, for the
    // street behind them changes.
    u.celebration = &panel(e, u.root, "Celebration", {0.5f, 0.5f, 0, -250, 640, 190}, {0.09f, 0.11f, 0.2f, 1}, false);
    for (int k = 0; k < 8; ++k) {
        engine::Color c = k % 2 ? engine::Color{1.0f, 0.86f, 0.3f, 1} : engine::Color{0.4f, 0.9f, 0.55f, 1};
        u.sparks.push_back(&panel(e, u.celebration, "Spark", {0.5f, 0.5f, 0, 0, 34, 34}, c));
    }
    u.celebrationWord = &label(e, u.celebration, "Word", {0.5f, 1, 0, -60, 600, 100}, "", 88, kTitle);
    u.celebrationStreak = &label(e, u.celebration, "Streak", {0.5f, 0, 0, 40, 600, 60}, "", 48, {1, 1, 1, 1});
    u.wrongNote = &panel(e, u.root, "WrongNote", {0.5f, 0.5f, 0, -660, 1000, 300}, {0.09f, 0.11f, 0.2f, 1}, false);
    label(e, u.wrongNote, "Label", {0.5f, 1, 0, -40, 940, 60}, "The true sum is", 44);
    engine::Object& trueCard = panel(e, u.wrongNote, "Card", {0.5f, 1, 0, -125, 700, 100}, {1, 1, 1, 1});
    u.wrongTrue = &label(e, &trueCard, "TrueSum", {0.5f, 0.5f, 0, 0, 680, 90}, "", 70, kInk);
    u.wrongPicked = &label(e, u.wrongNote, "Picked", {0.5f, 0, 0, 50, 700, 70}, "", 56, {1.0f, 0.55f, 0.45f, 1});
    // The child's pick, crossed out.
    panel(e, &u.wrongPicked->object(), "CrossedOut", {0.5f, 0.5f, 0, 0, 560, 7}, {1.0f, 0.55f, 0.45f, 1});
    return u;
}

}  // namespace scene
