// `city`: the game's scene. A bounded grid of streets with the lobby street leading into
// it from the west. Streets, junctions, sensors, question markers, obstacle blocks and the
// city walls are permanent; the chain reveals, for one run direction at a time, the piece
// that carries a stretch's chain trigger and the barrier of the closed side, and a remover
// hides that piece 12 seconds later. `city-calm` is the same city without obstacles and
// coin packs.
//
// How the rules shape the city:
// - Every stretch has one chain trigger (5 units after its start junction, on the piece of
//   that run direction) before the question marker of its end junction (1.2 units before
//   the centre), so questions alternate headings and each is armed once.
// - A sensor in the middle of every street sets the heading of the road after the coming
//   corner ("SensorX" on streets along x: the next road runs along z) and counts the right
//   answer; it lies far from the junctions, so no turn meets it.
// - The question compares the chosen piece's own x (C) with the runner's x at the previous
//   question (X). For a turn onto a street along x, X is within a metre and a half of the
//   junction's x, so the pieces stand 6 units to either side. For a turn onto a street along
//   z, X is the x of the junction the runner came from (give or take a lane), so the pieces
//   stand beyond every such x: C > X where the open side is -z, C < X where it is +z.
// - From one chain trigger to the next is one block (22 units): at the slowest speed (5)
//   with the longest question (6.7 s) that is 11.3 s, within the remover's 12 s.
// - Edge junctions have one way inwards: the chain's fixed continuation. Permanent walls
//   round the city end a run that goes on over hidden road after a long pause.
#include <cmath>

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
#include "game/street/DESTROYER.h"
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

// An obstacle block on one street: child 0 the block's base, then five rows, each with five
// candidates: a cone in each lane, a low hurdle over the whole road, a crate in the middle.
// Every candidate is low enough to jump, so any run of rows can be cleared by jumping again
// as soon as the last jump lets the next one begin, and a single cone leaves two lanes free.
// The rows lie 6 to 16 units along the street, so from either end none is within reach of a
// turn. The block's volume reaches into both junctions: its obstacles appear while the
// runner stands at the question before the street, whichever way it comes.
void obstacleBlock(engine::Engine& e, Object* parent, const std::string& name, Vec3 from, Dir along) {
    Object& block = e.create(name, parent);
    Vec3 fwd = unit(along);
    Vec3 side{fwd.z, 0, -fwd.x};  // to the right of `along`
    float yaw = alongX(along) ? 90.0f : 0.0f;
    block.setPosition(from + fwd * (kBlock / 2));
    block.setEulerAngles({0, yaw, 0});
    auto& v = block.add<engine::Volume>(Vec3{kRoadWidth, 3, kBlock + kRoadWidth}, true, false);
    v.center = {0, 1.5f, 0};
    e.create("Base", &block);
    for (int r = 0; r < 5; ++r) {
        Object& row = e.create("Row" + std::to_string(r), &block);
        float s = 6.0f + 2.5f * r;  // from the street's start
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
    static constexpr int kCols = 4, kRows = 4;
    static float x(int j) { return kWestX + kBlock * j; }
    static float z(int i) { return kSouthZ + kBlock * i; }
    static bool inside(int i, int j) { return i >= 0 && i < kRows && j >= 0 && j < kCols; }
    static void step(Dir d, int& i, int& j) {
        if (d == East) ++j;
        if (d == West) --j;
        if (d == North) ++i;
        if (d == South) --i;
    }
    static bool arm(int i, int j, Dir d) {
        step(d, i, j);
        return inside(i, j);
    }
};

}  // namespace

void buildCity(engine::Engine& e, const CityOptions& options) {
    GameOptions game;
    game.avatarAt = [](int) { return Vec3{kLobbyX, 0.32537f, kLobbyZ}; };
    game.avatarYaw = -90;
    game.menuCameraAt = {kLobbyX - 7.5f, 2.2f, kLobbyZ};
    game.menuCameraAngles = {8, 90, 0};
    GameObjects g = buildGame(e, game);
    Object* markers = g.questionMarkers;

    Object& city = e.create("City");
    Object& streets = e.create("Streets", &city);
    Object& junctions = e.create("Junctions", &city);
    Object& pieces = e.create("Pieces", &city);
    Object& blocks = e.create("Buildings", &city);

    // --- the lobby street, into the west edge of the grid at row 1 -------------------------
    const int lobbyRow = 1;
    Vec3 k1{Grid::x(0), 0, Grid::z(lobbyRow)};
    {
        Object& lobbyStreet = e.create("LobbyStreet", &streets);
        float from = kLobbyX - 6, to = k1.x - kRoadWidth / 2;
        lobbyStreet.setPosition({(from + to) / 2, 0, k1.z});
        lobbyStreet.add<Look>("road", Look::Shape::Box, Vec3{to - from, 0.3f, kRoadWidth}, kRoad);
        // The lobby street only sets the heading for its corner: the run has not begun
        // answering, so nothing counts here.
        box(e, &lobbyStreet, "Heading", {kLobbyX + 7, 0, k1.z}, {kRoadWidth, 3, kRoadWidth}, "SensorX");
        Object& stage = e.create("LobbyStage", &city);
        stage.setPosition({kLobbyX, 0, kLobbyZ});
        stage.add<Look>("lobby", Look::Shape::Cylinder, Vec3{5, 0.32f, 5}, Color{0.35f, 0.3f, 0.55f, 1});
    }

    // --- permanent streets with their sensors and obstacle blocks -------------------------
    auto street = [&](int i, int j, Dir d) {
        Vec3 a{Grid::x(j), 0, Grid::z(i)};
        Vec3 mid = a + unit(d) * (kBlock / 2);
        std::string id = std::to_string(i) + "_" + std::to_string(j) + name(d);
        Object& s = e.create("Street" + id, &streets);
        s.setPosition(mid);
        Vec3 size = alongX(d) ? Vec3{kBlock - kRoadWidth, 0.3f, kRoadWidth} : Vec3{kRoadWidth, 0.3f, kBlock - kRoadWidth};
        s.add<Look>("road", Look::Shape::Box, size, kRoad);
        Object& sensor = box(e, &s, "Sensor", mid, {kRoadWidth, 3, kRoadWidth}, alongX(d) ? "SensorX" : "Sensor");
        sensor.add<SensoresRotation>();
        if (options.obstacles) obstacleBlock(e, &s, "Obstacles", a, d);
    };
    for (int i = 0; i < Grid::kRows; ++i)
        for (int j = 0; j < Grid::kCols; ++j) {
            if (Grid::arm(i, j, East)) street(i, j, East);
            if (Grid::arm(i, j, North)) street(i, j, North);
        }

    // --- junctions and their question markers ------------------------------------------------
    for (int i = 0; i < Grid::kRows; ++i)
        for (int j = 0; j < Grid::kCols; ++j) {
            Vec3 k{Grid::x(j), 0, Grid::z(i)};
            Object& jn = e.create("Junction" + std::to_string(i) + "_" + std::to_string(j), &junctions);
            jn.setPosition(k);
            jn.add<Look>("junction", Look::Shape::Box, Vec3{kRoadWidth, 0.3f, kRoadWidth}, kJunction);
            for (Dir d : kDirs) {
                bool lobbyArm = i == lobbyRow && j == 0 && d == West;
                if (!Grid::arm(i, j, d) && !lobbyArm) continue;
                Vec3 size = alongX(d) ? Vec3{0.5f, 3, kRoadWidth} : Vec3{kRoadWidth, 3, 0.5f};
                box(e, markers, std::string("Marker") + std::to_string(i) + "_" + std::to_string(j) + name(d),
                    k + unit(d) * kMarker, size, "QustionTime");
            }
        }

    // --- the pieces the chain reveals: one per junction and run direction ------------------
    // Where each piece stands: only its x is read, by the question's side rule.
    auto pieceX = [&](int i, int j, Dir o) {
        float kx = Grid::x(j);
        if (o == East) return kx + 6;
        if (o == West) return kx - 6;
        // Turning onto a street along z: beyond the x of every junction the runner can come
        // from along x (a lane to either side), and of the run's first question (x = 0).
        float lo = 1e9f, hi = -1e9f;
        for (int dj : {-1, 1})
            if (Grid::inside(i, j + dj)) {
                lo = std::min(lo, Grid::x(j + dj) - kLane - 0.1f);
                hi = std::max(hi, Grid::x(j + dj) + kLane + 0.1f);
            }
        if (i == lobbyRow && j == 0) {
            lo = std::min(lo, 0.0f);
            hi = std::max(hi, 0.0f);
        }
        return o == South ? hi + 5 : lo - 5;
    };
    std::map<std::string, Object*> pieceOf;
    auto key = [](int i, int j, Dir d) { return std::to_string(i) + "_" + std::to_string(j) + name(d); };
    std::vector<std::tuple<int, int, Dir, RoadBlockInstansiete*>> triggers;
    for (int i = 0; i < Grid::kRows; ++i)
        for (int j = 0; j < Grid::kCols; ++j)
            for (Dir o : kDirs) {
                if (!Grid::arm(i, j, o)) continue;
                Vec3 k{Grid::x(j), 0, Grid::z(i)};
                Object& p = e.create("Piece" + key(i, j, o), &pieces);
                p.setPosition({pieceX(i, j, o), 0, k.z});
                p.setShown(false);
                p.add<RoadBlockScript>();
                // The closed side: a barrier a few units into the other arm.
                Vec3 bsize = alongX(o) ? Vec3{1, 3, kRoadWidth} : Vec3{kRoadWidth, 3, 1};
                Object& barrier = box(e, &p, "Barrier", k + unit(opposite(o)) * kBarrierAt, bsize, "RoadBlock");
                barrier.add<Look>("barrier", Look::Shape::Box, Vec3{bsize.x, 1.2f, bsize.z}, kBarrier);
                Vec3 tsize = alongX(o) ? Vec3{1, 3, kRoadWidth} : Vec3{kRoadWidth, 3, 1};
                Object& t = box(e, &p, "ChainTrigger", k + unit(o) * kTriggerAt, tsize, "Untagged");
                auto& chain = t.add<RoadBlockInstansiete>();
                pieceOf[key(i, j, o)] = &p;
                triggers.emplace_back(i, j, o, &chain);
            }

    // The lobby's own piece, shown from the start: the run's first chain trigger.
    Object& lobbyPiece = e.create("PieceLobby", &pieces);
    lobbyPiece.setPosition({kLobbyX, 0, kLobbyZ});
    lobbyPiece.add<RoadBlockScript>();
    Object& lobbyTrigger = box(e, &lobbyPiece, "ChainTrigger", k1 + unit(West) * 16, {1, 3, kRoadWidth}, "Untagged");
    triggers.emplace_back(lobbyRow, -1, East, &lobbyTrigger.add<RoadBlockInstansiete>());

    // Each chain trigger lays out the corner at the end of its stretch; both layouts are
    // filled alike, so the corner works whichever heading the toggle gives.
    std::vector<engine::Template> packs = {coinPack(0), coinPack(-1), coinPack(1)};
    for (auto& [i0, j0, o, chain] : triggers) {
        int i = i0, j = j0;
        Grid::step(o, i, j);  // the junction the stretch ends at
        Vec3 m{Grid::x(j), 0, Grid::z(i)};
        chain->CoinsPacks = packs;
        Dir p1 = alongX(o) ? North : East, p2 = alongX(o) ? South : West;
        Object* c1 = Grid::arm(i, j, p1) ? pieceOf[key(i, j, p1)] : nullptr;
        Object* c2 = Grid::arm(i, j, p2) ? pieceOf[key(i, j, p2)] : nullptr;
        Object* must = c1 && c2 ? nullptr : (c1 ? c1 : c2);
        float line = alongX(o) ? m.x : m.z;  // the centre line of the road turned onto
        chain->XPosition = chain->ZPosition = line;
        chain->RoadBlockMustOn0 = chain->RoadBlockMustOn90 = must;
        chain->Maybe1On0 = chain->Maybe1On90 = must ? nullptr : c1;
        chain->Maybe2On0 = chain->Maybe2On90 = must ? nullptr : c2;
        if (options.coins) {
            // One pack a few units into each arm: whichever side is open has one.
            Vec3 a1 = c1 ? m + unit(p1) * 6 : Vec3{};
            Vec3 a2 = c2 ? m + unit(p2) * 14 : Vec3{};
            chain->CoinsOn0 = chain->CoinsOn90 = a1;
            chain->CoinsOn0Two = chain->CoinsOn90Two = a2;
            chain->CoinsOn90Rotation = alongX(o) ? Vec3{0, 0, 0} : Vec3{0, 90, 0};
        }
    }

    // --- the city walls, permanent, with the lobby street's end closed too ------------------
    Object& walls = e.create("Walls", &city);
    float west = Grid::x(0) - 8, east = Grid::x(Grid::kCols - 1) + 8;
    float south = Grid::z(0) - 8, north = Grid::z(Grid::kRows - 1) + 8;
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

    // --- buildings in the blocks between the streets -----------------------------------------
    int n = 0;
    for (int i = 0; i + 1 < Grid::kRows; ++i)
        for (int j = 0; j + 1 < Grid::kCols; ++j)
            for (int q = 0; q < 4; ++q) {
                float cx = Grid::x(j) + kBlock / 2 + (q % 2 ? 4.2f : -4.2f);
                float cz = Grid::z(i) + kBlock / 2 + (q / 2 ? 4.2f : -4.2f);
                float h = 8 + static_cast<float>((i * 7 + j * 13 + q * 5) % 9) * 3;
                Object& b = e.create("Building" + std::to_string(n++), &blocks);
                b.setPosition({cx, 0, cz});
                const Color tints[] = {{0.8f, 0.72f, 0.6f, 1}, {0.62f, 0.68f, 0.78f, 1}, {0.75f, 0.55f, 0.5f, 1},
                                       {0.7f, 0.75f, 0.65f, 1}};
                b.add<Look>("building", Look::Shape::Box, Vec3{7.2f, h, 7.2f}, tints[(i + j + q) % 4]);
            }

    // --- street life on the pavements ---------------------------------------------------------
    Object& life = e.create("StreetLife", &city);
    Vec3 pavement = k1 + unit(West) * 12 + Vec3{0, 0, kRoadWidth / 2 + 1.5f};
    Object& vendor = streetCharacter(e, &life, "HotDogMan", pavement, 180, engine::CharacterKind::Boy, 3);
    vendor.add<HotDogMan>();
    Object& cop = streetCharacter(e, &life, "Cop", pavement + Vec3{6, 0, 0}, 200, engine::CharacterKind::Boy, 1);
    cop.add<CopEngine>();
    for (int q = 0; q < 3; ++q) {
        Object& l = streetCharacter(e, &life, "InLine" + std::to_string(q),
                                    {Grid::x(1) + 6 + q * 0.9f, 0, Grid::z(1) - kRoadWidth / 2 - 1.5f}, 90,
                                    q % 2 ? engine::CharacterKind::Girl : engine::CharacterKind::Boy, q);
        l.add<LinePeople>();
    }
    for (int q = 0; q < 4; ++q) {
        Object& p = streetCharacter(e, &life, "Poser" + std::to_string(q),
                                    {Grid::x(2) - 6 + q * 1.5f, 0, Grid::z(2) + kRoadWidth / 2 + 1.5f}, 180,
                                    q % 2 ? engine::CharacterKind::Boy : engine::CharacterKind::Girl, q + 2);
        p.add<poses>().pose = q == 0 ? 12 : 0;
    }
    Object& walker = streetCharacter(e, &life, "Walker", {Grid::x(3) + 5, 0, Grid::z(0) + 5}, 0,
                                     engine::CharacterKind::Girl, 4);
    walker.add<WalkingPeople>();
    // A crowd spawner on the pavement of the lobby street, with a remover ahead of it.
    Object& spawner = e.create("Spawner", &life);
    // Well clear of the road: a remover takes whatever walks into it, the runner too.
    spawner.setPosition({kLobbyX + 3, 0, k1.z + 8});
    spawner.setEulerAngles({0, 90, 0});
    auto& sp = spawner.add<SPAWNER>();
    sp.characters = pedestrians();
    sp.deviation = 4;  // with the one-unit offset, every walker stays within the remover's width
    sp.randomTime = 1;
    Object& remover = box(e, &life, "Remover", {k1.x - 10, 0, k1.z + 8}, {1, 3, 8}, "Untagged");
    remover.add<DESTROYER>();
}

}  // namespace scene
