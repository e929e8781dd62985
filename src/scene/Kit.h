// Builders shared by the scenes: the avatars with their animators, volumes and cameras,
// the run's interface objects, the sounds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/ArtPack.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace scene {

constexpr int kAvatarCount = 18;

// Every state the runner's animator plays.
const std::vector<std::string>& avatarStates();

// The look of avatar i of the shop: the dearer, the more striking.
void avatarLook(int i, engine::Appearance& look);

// An avatar that can run: tagged "Avatar", with an animator, a solid moving volume and
// its own game camera (hidden) behind and above it, turning with it.
engine::Object& buildAvatar(engine::Engine& e, engine::Object* parent, int index, engine::Vec3 at, float yaw);

engine::Object& uiObject(engine::Engine& e, engine::Object* parent, std::string_view name, bool shown = true);
engine::Text& uiText(engine::Engine& e, engine::Object* parent, std::string_view name, std::string_view text);

// Laid-out widgets on the 1080 x 1920 reference canvas.
struct Place {
    float ax, ay, x, y, w, h;
};
engine::Object& panel(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color c,
                      bool shown = true);
engine::Text& label(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, std::string_view text,
                    float size, engine::Color c = {1, 1, 1, 1});
engine::Button& button(engine::Engine& e, engine::Object* parent, std::string_view name, Place p,
                       std::string_view text, engine::Color c = {1, 1, 1, 1});
// A pop-up panel that is modal: it dims (by `dim`) and blocks everything behind it.
engine::Object& popUp(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color c,
                      engine::Color dim = {0.02f, 0.03f, 0.08f, 0.62f});
// A check mark, hidden until its option is chosen.
engine::Object& checkMark(engine::Engine& e, engine::Object* parent, Place p);
engine::Slider& bar(engine::Engine& e, engine::Object* parent, std::string_view name, Place p, engine::Color fill);

// The colours of the interface.
namespace colors {
constexpr engine::Color kPanel{0.09f, 0.11f, 0.2f, 0.9f};
constexpr engine::Color kButton{1, 1, 1, 1};
constexpr engine::Color kTitle{1.0f, 0.86f, 0.3f, 1};
constexpr engine::Color kInk{0.12f, 0.13f, 0.2f, 1};
// The quieter words on white (the sides' "turn left"), still at 4.5:1 and more.
constexpr engine::Color kHintInk{0.22f, 0.24f, 0.34f, 1};
// Around every light text.
constexpr engine::Color kOutline{0.02f, 0.03f, 0.06f, 1};
// The interface's smallest text, in reference pixels: no text is drawn smaller.
constexpr float kSmallestText = 38;
}  // namespace colors

}  // namespace scene

namespace scene {

// The sounds of a run: the sources and the clips, each clip with its length.
struct RunSounds {
    engine::AudioSource* ui = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::AudioSource* movement = nullptr;
    const engine::AudioClip* click = nullptr;
    const engine::AudioClip* whoosh = nullptr;
    const engine::AudioClip* clock = nullptr;
    const engine::AudioClip* coin = nullptr;
    const engine::AudioClip* crash = nullptr;
    const engine::AudioClip* lostHeart = nullptr;
    const engine::AudioClip* backToLife = nullptr;
    const engine::AudioClip* timeOut = nullptr;
    const engine::AudioClip* lobbyMusic = nullptr;
    const engine::AudioClip* runMusic = nullptr;
    const engine::AudioClip* buy = nullptr;
    const engine::AudioClip* cantBuy = nullptr;
    // A right answer's chime, on a source of its own so that it cuts no other sound.
    engine::AudioSource* feedback = nullptr;
    const engine::AudioClip* right = nullptr;
};
RunSounds buildRunSounds(engine::Engine& e);

// The run's screen: score, pause, the question pop-up with its two sentences, answer
// controls and timer bar, the movement controls, the heart, the last chance and the end
// screen.
struct RunUi {
    engine::Object* root = nullptr;
    engine::Object* hud = nullptr;  // the run's numbers and their words, shown during a run
    engine::Text* gameScore = nullptr;
    engine::Object* pausePopUp = nullptr;
    engine::Object* questionPopUp = nullptr;
    engine::Text* rightSentence = nullptr;
    engine::Text* leftSentence = nullptr;
    engine::Slider* questionBar = nullptr;
    engine::Button* rightAnswer = nullptr;
    engine::Button* leftAnswer = nullptr;
    engine::Object* movementControls = nullptr;
    engine::Object* heart = nullptr;
    engine::Object* lastChancePopUp = nullptr;
    engine::Slider* lastChanceBar = nullptr;
    engine::Object* loseScreen = nullptr;
    engine::Text* endScore = nullptr;
    engine::Text* endHighScore = nullptr;
    engine::Text* endTitle = nullptr;
    engine::Text* endCoins = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Button* giveUpButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Button* extraLifeButton = nullptr;
    // First-run hints and the end screen's reason and missed sum.
    engine::Object* questionHint = nullptr;
    engine::Object* laneHint = nullptr;
    engine::Object* jumpHint = nullptr;
    engine::Text* endReason = nullptr;
    engine::Object* endMissed = nullptr;
    engine::Text* endMissedSentence = nullptr;
    // The feedback after every answer: a right answer's word, streak and burst over the
    // road; a wrong answer's true sum with the pick crossed out, below the pop-ups.
    engine::Object* celebration = nullptr;
    engine::Text* celebrationWord = nullptr;
    engine::Text* celebrationStreak = nullptr;
    engine::PoolList<engine::Object*> sparks;
    engine::Object* wrongNote = nullptr;
    engine::Text* wrongTrue = nullptr;
    engine::Text* wrongPicked = nullptr;
};
RunUi buildRunUi(engine::Engine& e, engine::Object* parent);

}  // namespace scene
