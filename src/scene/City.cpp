// `city`: the game's scene. A bounded grid of streets with the lobby street leading into
// it from the west. Streets, junctions, question markers, sensors, obstacle blocks and the
// city walls are permanent; everything the chain reveals is a hidden piece that a chain
// trigger shows and a remover hides 12 seconds later (paused time and the last chance not
// counted).
// `city-calm` is the same city without obstacles and coin packs.
//
// How the rules shape the city:
// - Who shows what. Two kinds of piece serve one corner. The corner piece of a junction,
//   one per way in and way out, holds the closed side's barrier and the way-out trigger
//   6 units into the open arm. The way-out trigger shows the street piece, which holds the
//   chain trigger just before the next junction's marker: that trigger lays out the next
//   corner (its corner pieces on both sides, one drawn at random, or the only one at an
//   edge) and arms the question. Only a trigger that chose a continuation arms a question,
//   and a question opens only at a marker across the runner's own road, whatever lane it
//   is in or changing to: so every question opens at the junction the last chain trigger
//   laid out, with the side that trigger chose.
// - The side rule. The question compares the chosen corner piece's x (C) with the x the
//   runner had at the previous question (X). Turning onto a street along x, X lies within
//   a lane and a half of the junction's x, so those pieces stand 6 units to either side.
//   Turning onto a street along z, X is the x of the junction the runner came from or of
//   this junction (after a revival), or 0 for a run's first question, give or take a lane:
//   the pieces stand 5.4 units beyond all of them.
// - The pace. Junctions 24 or 25 units apart, and 16 beside each through junction: a
//   question opens about 1.7 units before a junction's centre and the runner answers there,
//   so at the start speed of 5 the next question comes 4.5 to 4.7 s after an answer on a
//   street of 24 or 25, and 7.7 s at most straight on through a through junction (40
//   units), some 100 questions in ten minutes. The chain trigger stands 3.2 units before the
//   centre, clear of a runner turning on the spot where its question opened.
// - The slowest player. A corner piece is shown when the runner passes the chain trigger
//   and must last until it passes the way-out trigger 6 units into the new street: at
//   speed 5 with the longest question (6.7 s) that is 8.6 s. The street piece is shown
//   there and must last to the next chain trigger: at most 40 - 9.2 units, 6.2 s at speed
//   5. Both fit in the remover's 12 s.
// - A wrong answer. The barrier stands 5 units into the closed arm: the crash follows at
//   once, and a revival's half turn carries the runner straight across the junction onto
//   the open arm and through its way-out trigger. At the start speed of 5 with the
//   longest question answered at its last frame and a revive advertisement taken at the
//   last moment of the last chance, that comes about 14 s after the corner was laid out; the
//   removers do not count while the last chance is up (3.3 s), so the corner piece has
//   aged under 11 s and is still there.
// - A revival after an obstacle crash runs the runner back the way it came. Its way back
//   crosses the way-out trigger again, which shows a revival trigger just behind it (one
//   of two copies, chosen by the chain's alternating toggle). The revival trigger lays
//   out the junction for a runner coming back: its fixed continuation is the corner piece
//   towards the arm opposite the one the runner first came from, and it brings its own
//   question marker. Obstacles stand only on inner streets of 24 units or more, their rows
//   8 units or more from either end, so a runner that crashes has passed the way-out
//   trigger; streets along the city's edge have no arm for the way back at one end and
//   carry none. Every street also has a heading marker 5.2 units from each end, so the way
//   back always sets the heading before the junction's marker.
// - Revisits. Every junction forces a turn, so a runner comes back to a junction only
//   after a loop of four streets or more: round the smallest block (16 x 24) that is 80
//   units, 5.7 s at the top speed of 14 with instant answers, well inside a remover's 12 s,
//   so the pieces of the last visit are still up; at this pace no layout of the streets
//   can avoid that. A piece left up would be in the way (a barrier across the open side,
//   a way-out trigger that flips the chain's toggle once more, a sensor that counts again,
//   a chain trigger crossed the wrong way), and a piece shown again while still up would
//   keep its first countdown. So every trigger puts away what an earlier pass left in its
//   way before it shows its own: the trigger that lays out a junction hides every corner
//   and revival piece of that junction and of the junctions next to it (a corner's sensor
//   reaches 12 units into its street) and the street pieces whose chain triggers stand on
//   its arms facing it; the trigger that shows a street piece hides it first and every
//   corner and revival piece at the street's far junction (beyond a through junction, the
//   relays do that for the next street). Hiding a piece ends its countdown, so a piece
//   shown again gets its whole 12 s; nothing the runner still needs is put away (the only
//   pieces a runner goes back to, after a crash, belong to the junction whose layout comes
//   next). Over one loop at the top speed a piece is needed for at most the question and
//   the 40 units from a chain trigger past the next: under 10 s even with the longest
//   question, so the removers' time is never what limits the loop.
// - The markers. The junctions' question markers are permanent and never put away after
//   an answer (the next junction of a short street comes within a second at the top
//   speed); they answer only an armed runner on their own road.
// - Pauses. A removal countdown counts only unpaused time (the last chance counts as a
//   pause), so after Continue the pieces are as they were when the player paused.
// - Edge junctions have one way on: the chain's fixed continuation. Permanent walls round
//   the city end a run that strays off the road.
#include <cmath>
#include <map>

#include "engine/Contacts.h"
#include "engine/Look.h"
#include "game/track/CoinsScript.h"
#include "game/track/CoinsScript1.h"
#include "game/track/ObstecleOnTouchWIthRoadBlock.h"
#include "game/track/ObsticelsScript.h"
#include "game/track/RoadBlockInstansiete.h"
#include "game/track/RoadBlockScript.h"
#include "game/track/SensoresRotation.h"
#include "game/street/CopEngine.h"
#include "game/street/HotDogMan.h"
#include "game/street/LinePeople.h"
#include "game/street/SPAWNER.h"
#include "game/street/WalkingPeople.h"
#include "game/street/poses.h"
#include "scene/City.h"
#include "scene/Game.h"
#include "scene/Pedestrians.h"

namespace scene {

using engine::Color;
using engine::Look;
using engine::Object;
using engine::Vec3;

bool RoadArea::contains(Vec3 p) const {
    Vec3 c = object().position();
    return std::fabs(p.x - c.x) <= half.x && std::fabs(p.z - c.z) <= half.z;
}

namespace {

enum Dir { East, West, North, South };
const Dir kDirs[] = {East, West, North, South};

Vec3 unit(Dir d) {
    switch (d) {
        case East: return {1, 0, 0};
        case West: return {-1, 0, 0};
        case North: return {0, 0, 1};
        case South: return {0, 0, -1};
    }
    return {};
}
bool alongX(Dir d) { return d == East || d == West; }
Dir opposite(Dir d) { return d == East ? West : d == West ? East : d == North ? South : North; }
const char* name(Dir d) { return d == East ? "E" : d == West ? "W" : d == North ? "N" : "S"; }
const char* longName(Dir d) {
    return d == East ? "east" : d == West ? "west" : d == North ? "north" : "south";
}
// The two ways a runner heading `d` can turn.
std::pair<Dir, Dir> sides(Dir d) { return alongX(d) ? std::pair{North, South} : std::pair{East, West}; }

// Where the pieces of a corner stand, from the junction's centre along an arm.
constexpr float kChainAt = 2.0f;    // the chain trigger, before the marker (1.2 from the centre)
constexpr float kHeadingAt = 5.2f;  // heading markers at both ends, beyond any turn before its line-up
constexpr float kRevivalAt = 4.3f;  // the revival trigger, behind the way-out trigger
constexpr float kWayOutAt = 6.0f;   // the way-out trigger
constexpr float kCountAt = 8.7f;    // the sensor that counts the right answer (its near edge 5.4)
constexpr float kRelayAt = 4.0f;    // past the through junction: the relay pair
constexpr float kBarrierAt = 5.0f;  // the closed side's barrier
constexpr float kMinStreet = 14.0f;  // room for all of that at both ends
constexpr float kObstacleStreet = 24.0f;  // and for the obstacles and coins between them

const Color kRoad{0.22f, 0.23f, 0.26f, 1};
const Color kJunction{0.25f, 0.26f, 0.29f, 1};
const Color kBarrier{0.9f, 0.25f, 0.2f, 1};
const Color kWall{0.55f, 0.52f, 0.5f, 1};

engine::Object& box(engine::Engine& e, Object* parent, const std::string& name, Vec3 at, Vec3 size,
                    const std::string& tag, bool trigger = true) {
    Object& o = e.create(name, parent);
    o.tag = tag;
    o.setPosition(at);
    o.add<engine::Volume>(size, trigger, false).center = {0, size.y / 2, 0};
    return o;
}

// A thin slab across the road of an arm running along `d`.
Vec3 across(Dir d, float thickness) {
    return alongX(d) ? Vec3{thickness, 3, kRoadWidth} : Vec3{kRoadWidth, 3, thickness};
}

// A coin pack: five coins in a line along its own z, in one lane.
engine::Template coinPack(int lane) {
    return {"CoinsPack" + std::to_string(lane), [lane](Object& root) {
                root.add<CoinsScript1>();
                for (int i = 0; i < 5; ++i) {
                    Object& c = root.engine().create("Coin" + std::to_string(i), &root);
                    c.tag = "Coins";
                    c.setLocalPosition({lane * kLane, 1.0f, 2.0f * i});
                    c.add<engine::Volume>(Vec3{0.7f, 0.7f, 0.7f}, true, false);
                    c.add<CoinsScript>();
                    c.add<Look>("coin", Look::Shape::Coin, Vec3{0.6f, 0.6f, 0.12f}, Color{1.0f, 0.82f, 0.1f, 1})
                        .stands = false;
                }
            }};
}

// An obstacle block on one street: child 0 the block's base, then five rows, each with
// five candidates: a cone in each lane, a low hurdle over the whole road, a crate in the
// middle. Every candidate is low enough to jump, so any run of rows can be cleared by
// jumping again as soon as the last jump lets the next one begin, and a single cone leaves
// two lanes free. The rows lie 2 to 2.5 apart about the middle of the street, clear of every
// trigger of the corners. The block's volume reaches into both junctions: its obstacles
// appear while the runner stands at the question before the street, whichever way it comes.
void obstacleBlock(engine::Engine& e, Object* parent, const std::string& name, Vec3 from, Dir along, float length) {
    Object& block = e.create(name, parent);
    Vec3 fwd = unit(along);
    Vec3 side{fwd.z, 0, -fwd.x};  // to the right of `along`
    float yaw = alongX(along) ? 90.0f : 0.0f;
    block.setPosition(from + fwd * (length / 2));
    block.setEulerAngles({0, yaw, 0});
    auto& v = block.add<engine::Volume>(Vec3{kRoadWidth, 3, length + kRoadWidth}, true, false);
    v.center = {0, 1.5f, 0};
    e.create("Base", &block);
    for (int r = 0; r < 5; ++r) {
        Object& row = e.create("Row" + std::to_string(r), &block);
        // About the middle, 2.5 apart on a long street; on a short one the first and last
        // rows keep 8 units from the ends, so that a runner crashing into one has passed the
        // way-out trigger (6 units in) and meets it again on its way back.
        float apart = std::min(2.5f, (length - 16) / 4);
        float s = length / 2 + apart * static_cast<float>(r - 2);
        row.setPosition(from + fwd * s);
        row.setEulerAngles({0, yaw, 0});
        struct Candidate {
            const char* style;
            float lane;
            Vec3 size;
            Color color;
            Look::Shape shape;
        };
        const Candidate candidates[5] = {
            {"cone", -1, {0.6f, 0.55f, 0.6f}, {1.0f, 0.45f, 0.1f, 1}, Look::Shape::Cone},
            {"cone", 0, {0.6f, 0.55f, 0.6f}, {1.0f, 0.45f, 0.1f, 1}, Look::Shape::Cone},
            {"cone", 1, {0.6f, 0.55f, 0.6f}, {1.0f, 0.45f, 0.1f, 1}, Look::Shape::Cone},
            {"hurdle", 0, {kRoadWidth - 0.6f, 0.45f, 0.3f}, {0.95f, 0.95f, 0.95f, 1}, Look::Shape::Box},
            {"crate", 0, {1.1f, 0.6f, 0.7f}, {0.6f, 0.42f, 0.22f, 1}, Look::Shape::Box},
        };
        for (int c = 0; c < 5; ++c) {
            const Candidate& k = candidates[c];
            Object& o = e.create(std::string(k.style) + std::to_string(c), &row);
            o.tag = "Obstecle";
            o.setPosition(row.position() + side * (k.lane * kLane));
            o.setEulerAngles({0, yaw, 0});
            o.setShown(false);
            o.add<engine::Volume>(k.size, true, true).center = {0, k.size.y / 2, 0};
            o.add<ObstecleOnTouchWIthRoadBlock>();
            o.add<Look>(k.style, k.shape, k.size, k.color, Vec3{0, k.size.y / 2, 0});
        }
    }
    block.add<ObsticelsScript>();
}

struct Grid {
    engine::PoolList<float> xs, zs;
    int lobbyRow = 1;
    int cols() const { return static_cast<int>(xs.size()); }
    int rows() const { return static_cast<int>(zs.size()); }
    Vec3 at(int i, int j) const { return {xs[j], 0, zs[i]}; }
    bool inside(int i, int j) const { return i >= 0 && i < rows() && j >= 0 && j < cols(); }
    static void step(Dir d, int& i, int& j) {
        if (d == East) ++j;
        if (d == West) --j;
        if (d == North) ++i;
        if (d == South) --i;
    }
    bool arm(int i, int j, Dir d) const {
        step(d, i, j);
        return inside(i, j);
    }
    // A runner arrives heading `in` along an arm that exists (or from the lobby).
    bool arrives(int i, int j, Dir in) const {
        if (i == lobbyRow && j == 0 && in == East) return true;
        return arm(i, j, opposite(in));
    }
    // A street along `d` from (i, j) runs along the city's edge.
    bool onEdge(int i, int j, Dir d) const {
        return alongX(d) ? (i == 0 || i == rows() - 1) : (j == 0 || j == cols() - 1);
    }
    // The through junctions, one on the south edge and one on the north edge: a runner
    // heading east or west goes straight on without a question; only one coming from the
    // inner street turns there. Without them every junction would always be reached along
    // the same axis (each corner turns, so the axis follows from where the junction lies);
    // each through street flips that, one for runners of either kind.
    bool through(int i, int j) const {
        if (rows() < 2 || cols() < 4) return false;
        return (i == 0 && j == 1) || (i == rows() - 1 && j == cols() - 2);
    }
    bool passes(int i, int j, Dir in) const { return through(i, j) && alongX(in); }
    // Where the question marker of an arm stands: farther out at the through junction, out
    // of reach of a runner going straight on in any lane.
    float markerAt(int i, int j) const { return through(i, j) ? 3.0f : kMarker; }
};

template <class K, class V>
using PoolMap = std::map<K, V, std::less<>, engine::PoolAllocator<std::pair<const K, V>>>;

std::string key(int i, int j) { return std::to_string(i) + "_" + std::to_string(j); }

// Fills a chain trigger's two layouts alike.
void bothLayouts(RoadBlockInstansiete& t, Object* shown0, Object* shown90, Object* must, Object* maybe1,
                 Object* maybe2, float line) {
    t.RoadBlockIfRotIs0 = shown0;
    t.RoadBlockIfRotIs90 = shown90;
    t.RoadBlockMustOn0 = t.RoadBlockMustOn90 = must;
    t.Maybe1On0 = t.Maybe1On90 = maybe1;
    t.Maybe2On0 = t.Maybe2On90 = maybe2;
    t.XPosition = t.ZPosition = line;
}

}  // namespace

void buildCity(engine::Engine& e, const CityOptions& options) {
    GameOptions game;
    game.avatarAt = [](int) { return Vec3{kLobbyX, 0.32537f, kLobbyZ}; };
    game.avatarYaw = -90;
    game.menuCameraAt = {kLobbyX - 7.5f, 2.2f, kLobbyZ};
    game.menuCameraAngles = {8, 90, 0};
    buildGame(e, game);
    engine::Log& log = e.log();

    Grid grid;
    grid.xs = {kWestX};
    for (float gap : options.columnGaps) grid.xs.push_back(grid.xs.back() + gap);
    grid.lobbyRow = options.rowGaps.empty() ? 0 : 1;
    grid.zs = {kLobbyRowZ - (grid.lobbyRow ? options.rowGaps[0] : 0.0f)};
    for (float gap : options.rowGaps) grid.zs.push_back(grid.zs.back() + gap);

    Object& city = e.create("City");
    Object& streets = e.create("Streets", &city);
    Object& junctions = e.create("Junctions", &city);
    Object& pieces = e.create("Pieces", &city);
    // The junctions' question markers stand for good: only a question the chain armed opens,
    // and only from a marker across the runner's own road, so the markers of the junction
    // just left need not be put away after an answer (the next junction of a short street
    // comes within a second at the top speed).
    Object& markers = e.create("Markers", &city);
    Object& blocks = e.create("Buildings", &city);

    const engine::Template packs[3] = {coinPack(0), coinPack(-1), coinPack(1)};
    auto line = [&](int i, int j, Dir d) { return alongX(d) ? grid.zs[i] : grid.xs[j]; };
    auto newPiece = [&](const std::string& n, Vec3 at) -> Object& {
        Object& p = e.create(n, &pieces);
        p.setPosition(at);
        p.setShown(false);
        p.add<RoadBlockScript>();
        return p;
    };
    auto chain = [&](Object& parent, const std::string& n, Vec3 at, Dir along) -> RoadBlockInstansiete& {
        Object& t = box(e, &parent, n, at, across(along, 0.4f), "Untagged");
        auto& c = t.add<RoadBlockInstansiete>();
        c.CoinsPacks.assign(std::begin(packs), std::end(packs));
        return c;
    };

    // --- the lobby street, into the west edge of the grid at the lobby row ---------------
    Vec3 k1 = grid.at(grid.lobbyRow, 0);
    {
        Object& lobbyStreet = e.create("LobbyStreet", &streets);
        float from = kLobbyX - 6, to = k1.x - kRoadWidth / 2;
        lobbyStreet.setPosition({(from + to) / 2, 0, k1.z});
        lobbyStreet.add<Look>("road", Look::Shape::Box, Vec3{to - from, 0.3f, kRoadWidth}, kRoad);
        lobbyStreet.add<RoadArea>(Vec3{(to - from) / 2, 0, kRoadWidth / 2});
        // The lobby street only sets the heading for its corner: the run has not begun
        // answering, so nothing counts here.
        box(e, &lobbyStreet, "Heading", {kLobbyX + 7, 0, k1.z}, {kRoadWidth, 3, kRoadWidth}, "SensorX");
        Object& stage = e.create("LobbyStage", &city);
        stage.setPosition({kLobbyX, 0, kLobbyZ});
        stage.add<Look>("lobby", Look::Shape::Cylinder, Vec3{5, 0.32f, 5}, Color{0.35f, 0.3f, 0.55f, 1});
    }

    // --- permanent streets: road, counting sensor, heading markers, obstacles --------------
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j)
            for (Dir d : {East, North}) {
                if (!grid.arm(i, j, d)) continue;
                int i2 = i, j2 = j;
                Grid::step(d, i2, j2);
                Vec3 a = grid.at(i, j), b = grid.at(i2, j2);
                float length = alongX(d) ? b.x - a.x : b.z - a.z;
                std::string id = key(i, j) + name(d);
                Object& s = e.create("Street" + id, &streets);
                Vec3 mid = (a + b) * 0.5f;
                s.setPosition(mid);
                float inner = std::max(length - kRoadWidth, 0.1f);
                Vec3 size = alongX(d) ? Vec3{inner, 0.3f, kRoadWidth} : Vec3{kRoadWidth, 0.3f, inner};
                s.add<Look>("road", Look::Shape::Box, size, kRoad);
                s.add<RoadArea>(Vec3{size.x / 2, 0, size.z / 2});
                if (length < kMinStreet) {
                    log.write("city: " + s.path() + " is " + std::to_string(static_cast<int>(length)) +
                              " units long, too short for its chain triggers and markers (needs " +
                              std::to_string(static_cast<int>(kMinStreet)) + ")");
                }
                // The street sets the heading of the road after its corners: along x the
                // next road runs along z.
                const char* heading = alongX(d) ? "SensorX" : "Sensor";
                box(e, &s, "HeadingA", a + unit(d) * kHeadingAt, across(d, 0.4f), heading);
                box(e, &s, "HeadingB", b - unit(d) * kHeadingAt, across(d, 0.4f), heading);
                if (options.obstacles && !grid.onEdge(i, j, d) && length >= kObstacleStreet)
                    obstacleBlock(e, &s, "Obstacles", a, d, length);
            }

    // --- junctions and their question markers ------------------------------------------------
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j) {
            Vec3 k = grid.at(i, j);
            Object& jn = e.create("Junction" + key(i, j), &junctions);
            jn.setPosition(k);
            jn.add<Look>("junction", Look::Shape::Box, Vec3{kRoadWidth, 0.3f, kRoadWidth}, kJunction);
            jn.add<RoadArea>(Vec3{kRoadWidth / 2, 0, kRoadWidth / 2});
            for (Dir d : kDirs) {
                bool lobbyArm = i == grid.lobbyRow && j == 0 && d == West;
                if (!grid.arm(i, j, d) && !lobbyArm) continue;
                if (grid.passes(i, j, opposite(d))) continue;  // straight on: no question
                Vec3 size = alongX(d) ? Vec3{0.5f, 3, kRoadWidth} : Vec3{kRoadWidth, 3, 0.5f};
                box(e, &markers, std::string("Marker") + key(i, j) + name(d), k + unit(d) * grid.markerAt(i, j),
                    size, "QustionTime");
            }
        }

    // --- the corner pieces: one per junction, way in and way out -----------------------------
    // Where a corner piece stands: only its x is read, by the question's side rule.
    auto pieceX = [&](int i, int j, Dir in, Dir out) {
        float kx = grid.xs[j];
        if (out == East) return kx + 6;
        if (out == West) return kx - 6;
        // Turning onto a street along z: beyond the x of the junction the runner came from,
        // of this junction, and of the run's first question (x = 0), a lane to either side.
        float lo = kx, hi = kx;
        auto also = [&](float x) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        };
        int step = in == East ? -1 : 1, jp = j + step;
        if (in == East && j == 0) also(0);
        if (jp >= 0 && jp < grid.cols()) {
            also(grid.xs[jp]);
            // Straight on through the through junction: the question before was one further.
            if (grid.through(i, jp) && jp + step >= 0 && jp + step < grid.cols()) also(grid.xs[jp + step]);
        }
        return out == South ? hi + 5.4f : lo - 5.4f;
    };
    struct Corner {
        Object* piece = nullptr;
        RoadBlockInstansiete* wayOut = nullptr;
    };
    // The builder's own tables draw from the engine's pool, as the scene does: a city built
    // again takes the memory the last build gave back.
    PoolMap<std::string, Corner> corners;
    // Every corner and revival piece of a junction, for the triggers that put them away.
    PoolMap<std::string, engine::PoolList<Object*>> atJunction;
    auto cornerKey = [&](int i, int j, Dir in, Dir out) { return key(i, j) + name(in) + name(out); };
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j)
            for (Dir in : kDirs) {
                if (!grid.arrives(i, j, in) || grid.passes(i, j, in)) continue;
                auto [s1, s2] = sides(in);
                if (!grid.arm(i, j, s1) && !grid.arm(i, j, s2)) {
                    log.write("city: Junction" + key(i, j) + " has no way on for a runner heading " +
                              longName(in) + "; the run would end at its wall");
                    continue;
                }
                for (Dir out : {s1, s2}) {
                    if (!grid.arm(i, j, out)) continue;
                    Vec3 k = grid.at(i, j);
                    std::string id = cornerKey(i, j, in, out);
                    Object& p = newPiece("Corner" + id, {pieceX(i, j, in, out), 0, k.z});
                    atJunction[key(i, j)].push_back(&p);
                    Dir closed = opposite(out);
                    Vec3 bsize = across(closed, 0.6f);
                    // Where the closed side has no street, the barrier stands against the
                    // junction's edge, clear of a runner in the outer lane that turns the
                    // other way (its turning body reaches 2.8 units out).
                    float barrierAt = grid.arm(i, j, closed) ? kBarrierAt : kRoadWidth / 2 + 0.3f;
                    Object& barrier = box(e, &p, "Barrier", k + unit(closed) * barrierAt, bsize, "RoadBlock");
                    barrier.add<Look>("barrier", Look::Shape::Box, Vec3{bsize.x, 1.2f, bsize.z}, kBarrier);
                    Corner c;
                    c.piece = &p;
                    c.wayOut = &chain(p, "WayOut", k + unit(out) * kWayOutAt, out);
                    // The right answer counts as the runner comes onto the open arm.
                    // Square, as it turns to the road's heading every frame.
                    Object& sensor = box(e, &p, "Sensor", k + unit(out) * kCountAt,
                                         {kRoadWidth, 3, kRoadWidth}, alongX(out) ? "SensorX" : "Sensor");
                    sensor.add<SensoresRotation>();
                    corners[id] = c;
                }
            }

    // --- the street pieces: the chain trigger before the next junction ----------------------
    PoolMap<std::string, Object*> streetPieces;
    // The triggers that lay out a junction's corner: the junction, and the piece they stand on.
    struct Layout {
        RoadBlockInstansiete* trigger;
        int i, j;
        Object* own;
    };
    engine::PoolList<Layout> layouts;
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j)
            for (Dir d : kDirs) {
                if (!grid.arm(i, j, d)) continue;
                int i2 = i, j2 = j;
                Grid::step(d, i2, j2);
                Vec3 b = grid.at(i2, j2);
                Object& p = newPiece("Stretch" + key(i, j) + name(d), b);
                streetPieces[key(i, j) + name(d)] = &p;
                if (grid.passes(i2, j2, d)) continue;  // relays, below
                float chainAt = grid.markerAt(i2, j2) + kChainAt;
                auto& next = chain(p, "Chain", b - unit(d) * chainAt, d);
                layouts.push_back({&next, i2, j2, &p});
                auto [s1, s2] = sides(d);
                auto find = [&](Dir out) -> Object* {
                    auto it = corners.find(cornerKey(i2, j2, d, out));
                    return it == corners.end() ? nullptr : it->second.piece;
                };
                Object *c1 = find(s1), *c2 = find(s2);
                Object* must = c1 && c2 ? nullptr : (c1 ? c1 : c2);
                bothLayouts(next, nullptr, nullptr, must, must ? nullptr : c1, must ? nullptr : c2,
                            line(i2, j2, s1));
            }

    // Straight on through the through junction, a pair of relays just past its centre shows
    // the street piece of the next street (two, so the chain's toggle flips twice).
    // The triggers that show a street piece: where the street begins, and its way.
    struct Shows {
        RoadBlockInstansiete* trigger;
        int i, j;
        Dir d;
    };
    engine::PoolList<Shows> relays, wayOuts;
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j)
            for (Dir d : {East, West}) {
                int i2 = i, j2 = j;
                Grid::step(d, i2, j2);
                if (!grid.arm(i, j, d) || !grid.passes(i2, j2, d)) continue;
                Vec3 b = grid.at(i2, j2);
                Object* p = streetPieces[key(i, j) + name(d)];
                Object* next = streetPieces[key(i2, j2) + name(d)];
                for (int r = 0; r < 2; ++r) {
                    auto& relay = chain(*p, "Relay" + std::to_string(r), b + unit(d) * (kRelayAt + 1.2f * r), d);
                    bothLayouts(relay, next, next, nullptr, nullptr, nullptr, b.z);
                    relays.push_back({&relay, i2, j2, d});
                }
            }

    // --- the way-out triggers: the street piece, and the revival triggers behind them ------
    for (int i = 0; i < grid.rows(); ++i)
        for (int j = 0; j < grid.cols(); ++j)
            for (Dir in : kDirs)
                for (Dir out : kDirs) {
                    auto it = corners.find(cornerKey(i, j, in, out));
                    if (it == corners.end()) continue;
                    Vec3 k = grid.at(i, j);
                    Object* stretch = streetPieces[key(i, j) + name(out)];
                    // Back at this junction after a revival: on towards the arm opposite the
                    // one the runner came from, when there is one.
                    Object* revival[2] = {nullptr, nullptr};
                    Dir away = in;  // the arm opposite the way in
                    auto back = corners.find(cornerKey(i, j, opposite(out), away));
                    if (back != corners.end()) {
                        for (int copy = 0; copy < 2; ++copy) {
                            Object& r = newPiece("Revival" + cornerKey(i, j, in, out) + std::to_string(copy), k);
                            auto& t = chain(r, "Revival", k + unit(out) * kRevivalAt, out);
                            // Its own question marker: the junction's markers may still be
                            // hidden after the answer given here moments ago.
                            box(e, &r, "Marker", k + unit(out) * (kMarker + 0.3f), across(out, 0.5f), "QustionTime");
                            bothLayouts(t, nullptr, nullptr, back->second.piece, nullptr, nullptr,
                                        line(i, j, away));
                            revival[copy] = &r;
                            atJunction[key(i, j)].push_back(&r);
                            layouts.push_back({&t, i, j, &r});
                        }
                    }
                    for (RoadBlockInstansiete* w : {it->second.wayOut}) {
                        bothLayouts(*w, stretch, stretch, nullptr, nullptr, nullptr, line(i, j, out));
                        wayOuts.push_back({w, i, j, out});
                        w->RoadBlockIfRotIs0n2 = revival[0];
                        w->RoadBlockIfRotIs90n2 = revival[1];
                        // Coins on the way out, in the layout the chain uses going forwards
                        // (the toggle flips twice per street); none on the way back.
                        int i2 = i, j2 = j;
                        Grid::step(out, i2, j2);
                        float length = alongX(out) ? std::fabs(grid.xs[j2] - grid.xs[j])
                                                   : std::fabs(grid.zs[i2] - grid.zs[i]);
                        if (options.coins && length >= kObstacleStreet) {
                            // A pack's coins run 8 units towards +x or +z from where it stands:
                            // one pack about the middle of the street.
                            bool back = out == West || out == South;
                            w->CoinsOn90 = k + unit(out) * (length / 2 + (back ? 4.0f : -4.0f));
                            w->CoinsOn90Rotation = alongX(out) ? Vec3{0, 90, 0} : Vec3{0, 0, 0};
                        }
                    }
                }

    // The lobby's own piece, shown from the start: the run's first chain trigger.
    {
        Object& lobbyPiece = e.create("PieceLobby", &pieces);
        lobbyPiece.setPosition({kLobbyX, 0, kLobbyZ});
        lobbyPiece.add<RoadBlockScript>();
        auto& first = chain(lobbyPiece, "Chain", k1 - unit(East) * (grid.markerAt(grid.lobbyRow, 0) + kChainAt), East);
        layouts.push_back({&first, grid.lobbyRow, 0, &lobbyPiece});
        auto [s1, s2] = sides(East);
        auto find = [&](Dir out) -> Object* {
            auto it = corners.find(cornerKey(grid.lobbyRow, 0, East, out));
            return it == corners.end() ? nullptr : it->second.piece;
        };
        Object *c1 = find(s1), *c2 = find(s2);
        Object* must = c1 && c2 ? nullptr : (c1 ? c1 : c2);
        bothLayouts(first, nullptr, nullptr, must, must ? nullptr : c1, must ? nullptr : c2, k1.x);
    }

    // --- what each trigger puts away before it shows its own ---------------------------------
    // A trigger that lays out a junction's corner puts away every corner and revival piece of
    // that junction and of the junctions next to it still up from an earlier pass (their
    // barriers, triggers and sensors would be in the way: a corner's sensor reaches 12 units
    // into its street, most of a short one), and the street pieces whose chain triggers stand
    // on its arms facing it (the runner leaving the junction crosses one of them first).
    auto streetPiece = [&](int i, int j, Dir d) -> Object* {
        auto it = streetPieces.find(key(i, j) + name(d));
        return it == streetPieces.end() ? nullptr : it->second;
    };
    for (const Layout& l : layouts) {
        for (Object* p : atJunction[key(l.i, l.j)])
            if (p != l.own) l.trigger->HideFirst.push_back(p);
        for (Dir a : kDirs) {
            int i2 = l.i, j2 = l.j;
            Grid::step(a, i2, j2);
            if (!grid.inside(i2, j2)) continue;
            Object* arriving = streetPiece(i2, j2, opposite(a));
            if (arriving && arriving != l.own) l.trigger->HideFirst.push_back(arriving);
            for (Object* p : atJunction[key(i2, j2)]) l.trigger->HideFirst.push_back(p);
        }
    }
    // A trigger that shows a street piece shows it afresh, and puts away the corner and
    // revival pieces still up at the street's far junction (their barriers, way-out triggers
    // and sensors stand on this street).
    for (const auto* list : {&wayOuts, &relays})
        for (const Shows& w : *list) {
            int i2 = w.i, j2 = w.j;
            Grid::step(w.d, i2, j2);
            if (Object* s = streetPiece(w.i, w.j, w.d)) w.trigger->HideFirst.push_back(s);
            for (Object* p : atJunction[key(i2, j2)]) w.trigger->HideFirst.push_back(p);
        }

    // --- the city walls, permanent, with the lobby street's end closed too ------------------
    Object& walls = e.create("Walls", &city);
    float west = grid.xs.front() - 8, east = grid.xs.back() + 8;
    float south = grid.zs.front() - 8, north = grid.zs.back() + 8;
    auto wall = [&](const std::string& n, Vec3 a, Vec3 b) {
        Vec3 c = (a + b) * 0.5f;
        Vec3 size{std::fabs(b.x - a.x) + 1, 3, std::fabs(b.z - a.z) + 1};
        Object& w = box(e, &walls, n, {c.x, 0, c.z}, size, "RoadBlock");
        w.add<Look>("wall", Look::Shape::Box, Vec3{size.x, 2.5f, size.z}, kWall);
    };
    wall("North", {west, 0, north}, {east, 0, north});
    wall("South", {west, 0, south}, {east, 0, south});
    wall("East", {east, 0, south}, {east, 0, north});
    wall("WestLow", {west, 0, south}, {west, 0, k1.z - kRoadWidth / 2 - 1});
    wall("WestHigh", {west, 0, k1.z + kRoadWidth / 2 + 1}, {west, 0, north});
    wall("LobbyEnd", {kLobbyX - 7, 0, k1.z - 4}, {kLobbyX - 7, 0, k1.z + 4});

    // --- districts: every block between the streets has its own buildings -------------------
    // Warm brick in the west, glass in the middle, pale stone in the east; a park with a
    // fountain and a clock tower make two corners of the city easy to know again.
    int n = 0;
    for (int i = 0; i + 1 < grid.rows(); ++i)
        for (int j = 0; j + 1 < grid.cols(); ++j) {
            float x0 = grid.xs[j] + kRoadWidth / 2 + 2, x1 = grid.xs[j + 1] - kRoadWidth / 2 - 2;
            float z0 = grid.zs[i] + kRoadWidth / 2 + 2, z1 = grid.zs[i + 1] - kRoadWidth / 2 - 2;
            Vec3 centre{(x0 + x1) / 2, 0, (z0 + z1) / 2};
            if (i == 0 && j == 1) {
                Object& park = e.create("Park", &blocks);
                park.setPosition(centre);
                park.add<Look>("park", Look::Shape::Box, Vec3{x1 - x0, 0.2f, z1 - z0}, Color{0.35f, 0.62f, 0.3f, 1});
                Object& fountain = e.create("Fountain", &park);
                fountain.setPosition(centre);
                fountain.add<Look>("fountain", Look::Shape::Cylinder, Vec3{8, 1.2f, 8}, Color{0.5f, 0.7f, 0.9f, 1});
                continue;
            }
            const Color palettes[3][3] = {
                {{0.78f, 0.45f, 0.35f, 1}, {0.7f, 0.38f, 0.3f, 1}, {0.85f, 0.6f, 0.45f, 1}},
                {{0.55f, 0.68f, 0.82f, 1}, {0.62f, 0.75f, 0.88f, 1}, {0.5f, 0.6f, 0.72f, 1}},
                {{0.86f, 0.83f, 0.74f, 1}, {0.78f, 0.76f, 0.7f, 1}, {0.9f, 0.88f, 0.8f, 1}}};
            const Color* palette = palettes[std::min(j, 2)];
            int across = std::max(1, static_cast<int>((x1 - x0) / 11)), deep = std::max(1, static_cast<int>((z1 - z0) / 11));
            for (int a = 0; a < across; ++a)
                for (int b = 0; b < deep; ++b) {
                    if (a > 0 && a + 1 < across && b > 0 && b + 1 < deep) continue;  // a yard inside
                    float cx = x0 + (x1 - x0) * (a + 0.5f) / across, cz = z0 + (z1 - z0) * (b + 0.5f) / deep;
                    float h = 8 + static_cast<float>((i * 7 + j * 13 + a * 5 + b * 3) % 9) * 3;
                    if (i == grid.rows() - 2 && j == grid.cols() - 2 && a == 0 && b == 0) h = 48;  // the clock tower
                    Object& bl = e.create("Building" + std::to_string(n++), &blocks);
                    bl.setPosition({cx, 0, cz});
                    // As wide as the block allows, short blocks keep a pavement's width clear.
                    Vec3 size{std::min(8.4f, (x1 - x0) / across), h, std::min(8.4f, (z1 - z0) / deep)};
                    bl.add<Look>("building", Look::Shape::Box, size, palette[(a + b + i) % 3]);
                }
        }

    // --- street life on the pavements ---------------------------------------------------------
    Object& life = e.create("StreetLife", &city);
    Vec3 pavement = k1 + unit(West) * 12 + Vec3{0, 0, kRoadWidth / 2 + 1.5f};
    Object& vendor = streetCharacter(e, &life, "HotDogMan", pavement, 180, engine::CharacterKind::Boy, 3);
    vendor.add<HotDogMan>();
    Object& cop = streetCharacter(e, &life, "Cop", pavement + Vec3{6, 0, 0}, 200, engine::CharacterKind::Boy, 1);
    cop.add<CopEngine>();
    int lastRow = grid.rows() - 1, lastCol = grid.cols() - 1;
    Vec3 line1 = grid.at(grid.lobbyRow, std::min(1, lastCol));
    for (int q = 0; q < 3; ++q) {
        Object& l = streetCharacter(e, &life, "InLine" + std::to_string(q),
                                    {line1.x + 6 + q * 0.9f, 0, line1.z - kRoadWidth / 2 - 1.5f}, 90,
                                    q % 2 ? engine::CharacterKind::Girl : engine::CharacterKind::Boy, q);
        l.add<LinePeople>();
    }
    Vec3 posers = grid.at(std::min(2, lastRow), std::min(2, lastCol));
    for (int q = 0; q < 4; ++q) {
        Object& p = streetCharacter(e, &life, "Poser" + std::to_string(q),
                                    {posers.x - 6 + q * 1.5f, 0, posers.z + kRoadWidth / 2 + 1.5f}, 180,
                                    q % 2 ? engine::CharacterKind::Boy : engine::CharacterKind::Girl, q + 2);
        p.add<poses>().pose = q == 0 ? 12 : 0;
    }
    Vec3 walkAt = grid.at(0, lastCol);
    Object& walker = streetCharacter(e, &life, "Walker", {walkAt.x + 5, 0, walkAt.z + 5}, 0,
                                     engine::CharacterKind::Girl, 4);
    walker.add<WalkingPeople>();
    // A crowd spawner on the pavement of the lobby street, with a remover ahead of it.
    Object& spawner = e.create("Spawner", &life);
    // Well clear of the road; the remover meets the street's characters only.
    spawner.setPosition({kLobbyX + 3, 0, k1.z + 8});
    spawner.setEulerAngles({0, 90, 0});
    auto& sp = spawner.add<SPAWNER>();
    sp.characters = pedestrians();
    sp.deviation = 4;  // with the one-unit offset, every walker stays within the remover's width
    sp.randomTime = 1;
    crowdRemover(e, &life, "Remover", {k1.x - 10, 0, k1.z + 8}, {1, 3, 8});
}

}  // namespace scene
