/*
 * Draws random looks for characters and puts them on, and gives walking animations their speeds. A
 * look passes through three steps: prepare clears the drawn mark, randomise fills private fields,
 * and finalise copies those to the object's Appearance, adding one if it has none. Without a draw
 * since prepare, finalise changes nothing.
 */
#include "engine/ArtPack.h"

#include "engine/Animator.h"
#include "engine/Engine.h"

namespace engine {

namespace {
const Color kSkins[] = {{0.98f, 0.84f, 0.72f, 1}, {0.91f, 0.72f, 0.56f, 1}, {0.78f, 0.57f, 0.42f, 1},
                        {0.6f, 0.42f, 0.3f, 1},   {0.42f, 0.28f, 0.2f, 1},  {0.3f, 0.2f, 0.14f, 1}};
const Color kHair[] = {{0.1f, 0.07f, 0.05f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.75f, 0.55f, 0.28f, 1},
                       {0.85f, 0.75f, 0.5f, 1}, {0.55f, 0.18f, 0.08f, 1}, {0.6f, 0.6f, 0.62f, 1}};
const Color kClothes[] = {{0.85f, 0.2f, 0.2f, 1},  {0.2f, 0.5f, 0.85f, 1},  {0.2f, 0.7f, 0.35f, 1},
                          {0.95f, 0.75f, 0.2f, 1}, {0.6f, 0.3f, 0.75f, 1},  {0.95f, 0.95f, 0.95f, 1},
                          {0.15f, 0.15f, 0.18f, 1}, {0.95f, 0.5f, 0.65f, 1}, {0.25f, 0.7f, 0.75f, 1}};
const Color kTrousers[] = {{0.15f, 0.2f, 0.4f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.45f, 0.35f, 0.25f, 1},
                           {0.55f, 0.55f, 0.6f, 1}, {0.3f, 0.4f, 0.25f, 1}};
template <class T, std::size_t N>
const T& pick(Random& r, const T (&arr)[N]) {
    // Relies on the integer range leaving out its upper bound, since index N is past the end.
    return arr[r.range(0, static_cast<int>(N))];
}
}  // namespace

void AppearanceRandomiser::prepare() {
    drawn_ = false;
}

void AppearanceRandomiser::randomise() {
    // All draws come from one shared generator, so reordering them changes the looks a seed gives.
    Random& r = engine().random();
    skin_ = pick(r, kSkins);
    hair_ = pick(r, kHair);
    shirt_ = pick(r, kClothes);
    trousers_ = pick(r, kTrousers);
    // Girls get styles 1 to 3; for others a draw of 2 from 0 to 2 gives the cap, 4, and the rest
    // short hair.
    hairStyle_ = kind == CharacterKind::Girl ? r.range(1, 4) : (r.range(0, 3) == 2 ? 4 : 0);
    height_ = kind == CharacterKind::Girl ? r.range(1.5f, 1.75f) : r.range(1.6f, 1.9f);
    drawn_ = true;
}

void AppearanceRandomiser::finalise() {
    if (!drawn_) return;
    Appearance* a = object().get<Appearance>();
    if (!a) a = &object().add<Appearance>();
    a->kind = kind;
    a->skin = skin_;
    a->hair = hair_;
    a->shirt = shirt_;
    a->trousers = trousers_;
    a->hairStyle = hairStyle_;
    a->height = height_;
    a->finalised = true;
}

void AnimationStarter::start(const std::string& animation) {
    if (Animator* a = object().get<Animator>()) a->play(animation);
}

float walkSpeed(std::string_view animation) {
    struct Walk {
        std::string_view animation;
        float speed;
    };
    // Names must match exactly: "TTB_walk1" gives 1.2, so half a second carries the character 0.6
    // units.
    static constexpr Walk kWalks[] = {{"TTB_walk1", 1.2f}, {"TTB_walk2", 1.35f}, {"TTG_walk2", 1.15f}};
    for (const Walk& w : kWalks)
        if (w.animation == animation) return w.speed;
    return 0.0f;
}

}  // namespace engine
