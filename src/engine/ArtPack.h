// Our own stand-in for a character art pack: a look that the renderer draws, an appearance
// randomiser per kind (girl, boy) with prepare, randomise and finalise steps, and an
// animation starter. The random looks come from the engine's seeded generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class CharacterKind { Girl, Boy };

// What a character looks like; data for the renderer.
class Appearance : public Component {
public:
    Appearance() : Component(Kind::Appearance) {}
    CharacterKind kind = CharacterKind::Boy;
    Color skin{0.85f, 0.66f, 0.5f, 1};
    Color hair{0.2f, 0.13f, 0.08f, 1};
    Color shirt{0.3f, 0.45f, 0.8f, 1};
    Color trousers{0.2f, 0.2f, 0.3f, 1};
    int hairStyle = 0;  // 0 short, 1 long, 2 ponytail, 3 bun, 4 cap
    float height = 1.7f;
    bool finalised = false;
    // For the avatars of the shop.
    int build = 1;      // 0 slim, 1 regular, 2 broad
    int headwear = 0;   // 0 none, 1 cap, 2 bobble hat, 3 headband, 4 helmet, 5 top hat, 6 crown
    Color headwearColor{0.9f, 0.2f, 0.2f, 1};
    int accessory = 0;  // 0 none, 1 backpack, 2 scarf, 3 glasses, 4 cape, 5 wings, 6 jet pack
    Color accessoryColor{0.2f, 0.4f, 0.9f, 1};
    float shine = 0;    // 0 matte to 1 gleaming: the dearest avatars shine
};

class AppearanceRandomiser : public Component {
public:
    explicit AppearanceRandomiser(CharacterKind k = CharacterKind::Boy) : kind(k) {}
    CharacterKind kind;

    void prepare();    // forgets the last look
    void randomise();  // draws a new look
    void finalise();   // puts it on the character

private:
    bool drawn_ = false;
    Color skin_, hair_, shirt_, trousers_;
    int hairStyle_ = 0;
    float height_ = 1.7f;
};

// Plays a named animation on the character's animator.
class AnimationStarter : public Component {
public:
    void start(const std::string& animation);
};

// How fast a walking animation carries a character forward, in units per second; 0 for
// an animation that is no walk.
float walkSpeed(std::string_view animation);

}  // namespace engine
