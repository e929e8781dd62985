/*
 * Writes a session's input as text lines, reads that text back, and plays it in a fresh engine to
 * get a frame count and a hash of the final state. Input lines gather in a pending frame and an f
 * line closes it, so framesText must write a frame's inputs before its f, and a new kind of line
 * needs a change there, in parse and in play. ReplayWriter saves a growing session: its first
 * write shifts the older files and creates replay-1.txt, and later writes append the new frames.
 */
#include "shared/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "game/menu/Btns.h"
#include "game/run/Gameplay.h"
#include "game/state/State.h"
#include "game/state/StateFields.h"
#include "platform/Background.h"
#include "platform/KeySwipes.h"
#include "platform/PrivateFiles.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"

namespace sim {

// A frame past the cap is dropped and truncated is set, which makes text() end with the truncation
// note.
bool Replay::add(Frame f) {
    if (frames.size() >= kMostFrames) {
        truncated = true;
        return false;
    }
    frames.push_back(std::move(f));
    return true;
}

std::string Replay::text() const {
    std::string out = headerText() + framesText(0, frames.size());
    if (truncated) out += truncatedLine();
    return out;
}

std::string Replay::headerText() const {
    // Written with std::to_string and snprintf, not a stream: the browser's game then carries
    // no stream machinery at all.
    std::string out = "numberstreet-replay 1\n";
    out += "scene " + scene + "\nseed " + std::to_string(seed) + "\nscreen " + std::to_string(width) + " " +
           std::to_string(height) + "\n";
    // Dumping the save as a JSON string escapes its line breaks, so it fits one line. No save
    // writes no line, which parse keeps apart from an empty save.
    if (save) out += "save " + nlohmann::json(*save).dump() + "\n";
    return out;
}

// Covers frames from up to but not including to, without the header, so that ReplayWriter can
// append just a tail. A to beyond the end is cut back.
std::string Replay::framesText(std::size_t from, std::size_t to) const {
    std::string out;
    char buf[64];
    to = std::min(to, frames.size());
    for (std::size_t i = from; i < to; ++i) {
        const Frame& f = frames[i];
        if (f.width) out += "s " + std::to_string(f.width) + " " + std::to_string(f.height) + "\n";
        if (f.safeChanged) {
            // Nine significant digits bring a float back exactly, as the seventeen used for dt
            // below do for a double; fewer could make a playback drift from its session.
            std::snprintf(buf, sizeof buf, "i %.9g %.9g %.9g %.9g\n", f.safe.left, f.safe.bottom, f.safe.right, f.safe.top);
            out += buf;
        }
        if (f.ad) {
            out += "a ";
            out += f.ad;
            out += "\n";
        }
        for (char k : f.keys) {
            out += "k ";
            out += k;
            out += "\n";
        }
        if (f.away) {
            out += "b ";
            out += f.away;
            out += "\n";
        }
        for (const auto& ev : f.events) {
            std::snprintf(buf, sizeof buf, "p %c %.9g %.9g\n", ev.kind == engine::PointerEvent::Down ? (ev.aimed ? 'D' : 'd')
                                                              : ev.kind == engine::PointerEvent::Up ? 'u' : 'm',
                          ev.x, ev.y);
            out += buf;
        }
        // Written last, because this line makes parse close the frame.
        std::snprintf(buf, sizeof buf, "f %.17g\n", f.dt);
        out += buf;
    }
    return out;
}

bool Replay::parse(const std::string& text, Replay& r, std::string& problem) {
    std::istringstream in(text);
    std::string line;
    // Starts from an empty replay; after a failure r holds whatever was read before the bad line.
    r = Replay{};
    if (!std::getline(in, line) || line != "numberstreet-replay 1") {
        problem = "not a replay of this game";
        return false;
    }
    // Collects input until an f line arrives. Input after the last f belongs to no frame and is
    // dropped.
    Frame next;
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream w(line);
        std::string key;
        w >> key;
        bool ok = true;
        if (key == "scene") {
            // Refusing unknown scenes here lets play dereference the result of find.
            ok = static_cast<bool>(w >> r.scene) && scene::find(r.scene);
        } else if (key == "seed") {
            ok = static_cast<bool>(w >> r.seed);
        } else if (key == "screen") {
            ok = static_cast<bool>(w >> r.width >> r.height) && r.width > 0 && r.height > 0 && r.width < 100000 &&
                 r.height < 100000;
        } else if (key == "save") {
            std::string rest, why;
            // Takes the whole rest of the line, since the JSON text may hold spaces, where >>
            // would stop.
            std::getline(w, rest);
            nlohmann::json j = engine::parseJsonText(rest, why);
            ok = j.is_string();
            if (ok) r.save = j.get<std::string>();
        } else if (key == "s") {
            ok = static_cast<bool>(w >> next.width >> next.height) && next.width > 0 && next.height > 0 &&
                 next.width < 100000 && next.height < 100000;
        } else if (key == "i") {
            engine::Insets& i = next.safe;
            ok = static_cast<bool>(w >> i.left >> i.bottom >> i.right >> i.top) && std::isfinite(i.left) &&
                 std::isfinite(i.bottom) && std::isfinite(i.right) && std::isfinite(i.top);
            next.safeChanged = ok;
        } else if (key == "a") {
            std::string a;
            ok = static_cast<bool>(w >> a) && (a == "f" || a == "s");
            if (ok) next.ad = a[0];
        } else if (key == "k") {
            std::string a;
            platform::KeySwipes::Key k;
            // The length is tested before a[0] is trusted as the whole key. One frame takes up to
            // 64 keys; a 65th refuses the replay.
            ok = static_cast<bool>(w >> a) && a.size() == 1 && platform::KeySwipes::fromLetter(a[0], k) && next.keys.size() < 64;
            if (ok) next.keys += a[0];
        } else if (key == "b") {
            std::string a;
            ok = static_cast<bool>(w >> a) && (a == "g" || a == "w");
            // A frame has room for one such letter: a second b line before the f replaces the
            // first.
            if (ok) next.away = a[0];
        } else if (key == "p") {
            std::string kind;
            float x, y;
            // "D" is a press a script aimed at a named control.
            ok = static_cast<bool>(w >> kind >> x >> y) && (kind == "d" || kind == "D" || kind == "u" || kind == "m");
            if (ok)
                next.events.push_back({kind == "d" || kind == "D" ? engine::PointerEvent::Down
                                       : kind == "u"              ? engine::PointerEvent::Up
                                                                  : engine::PointerEvent::Move,
                                       x, y, kind == "D"});
        } else if (key == "f") {
            // No session records more frames: a file of millions of short lines is no replay
            // of ours, and would fill the memory.
            ok = static_cast<bool>(w >> next.dt) && next.dt >= 0 && next.dt <= 1 && r.frames.size() < kMostFrames;
            if (ok) {
                r.frames.push_back(std::move(next));
                // Without a new Frame the old width, ad and away would stay set and be played
                // again in the next frame.
                next = Frame{};
            }
        } else if (!key.empty() && key[0] == '#') {
            r.truncated = true;  // the one note a replay holds: the session went on
        } else if (!key.empty()) {
            ok = false;
        }
        if (!ok) {
            problem = "line " + std::to_string(n) + " cannot be read";
            return false;
        }
    }
    if (r.scene.empty()) {
        problem = "no scene";
        return false;
    }
    return true;
}

// Hashes the state fields, the engine's counters, the runner's place and the save text, so that
// two runs can be compared by one short string. Both the contents and their order count: adding,
// renaming or moving a state field changes the hash of the same session.
std::string stateHash(engine::Engine& e) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        // The closing byte marks where a string ends, so "ab" then "c" does not feed the same
        // bytes as "a" then "bc".
        h = (h ^ 0xff) * 1099511628211ULL;
    };
    for (const auto& f : state::fieldTable()) mix(f.name + "=" + engine::formatValue(f.get()));
    char buf[96];
    // The number of random draws is included because two runs may look alike now and still have
    // used the generator differently.
    std::snprintf(buf, sizeof buf, "%llu %.9f %zu %llu", static_cast<unsigned long long>(e.frameCount()), e.time(),
                  e.objectCount(), static_cast<unsigned long long>(e.random().draws()));
    mix(buf);
    if (Gameplay* g = e.findComponent<Gameplay>())
        if (engine::Object* r = g->runner()) {
            engine::Vec3 p = r->position();
            mix(engine::formatFloat(p.x) + engine::formatFloat(p.y) + engine::formatFloat(p.z) +
                engine::formatFloat(r->yaw()));
        }
    if (Btns* b = e.findComponent<Btns>()) mix(b->OnSave());
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Works on the global game state, which it resets before and after, so a game already under way in
// this process would lose its state. The replay's scene must be a known one, as parse makes sure.
Playback play(const Replay& r) {
    state::resetAll();
    engine::EngineConfig config;
    config.seed = r.seed;
    config.screenWidth = r.width;
    config.screenHeight = r.height;
    engine::Engine e(config);
    auto store = std::make_unique<engine::MemorySaveStore>();
    // The recorded save is put in before the store is moved into the save system. Playback then
    // works on this copy in memory.
    store->text = r.save;
    engine::SaveSystem saves(std::move(store));
    e.setSaveSystem(&saves);
    // A replay does not carry the load delay: it comes from the settings in force, which must
    // match those of the recording for advertisements to load at the same moments.
    e.ads().settings.loadDelay = scene::settings().adLoadDelay;
    saves.open(e);
    e.load(*scene::find(r.scene));
    for (const auto& f : r.frames) {
        // A width of 0 means the screen did not change in this frame. All the frame's input is
        // given before e.frame, which then runs with it.
        if (f.width) e.setScreenSize(f.width, f.height);
        if (f.safeChanged) e.setSafeArea(f.safe);
        if (f.ad == 'f') e.ads().player.finish();
        if (f.ad == 's') e.ads().player.skip();
        for (char c : f.keys) {
            platform::KeySwipes::Key k;
            if (platform::KeySwipes::fromLetter(c, k)) platform::KeySwipes::tap(e, k);
        }
        if (f.away) platform::playAway(e, f.away);
        for (const auto& ev : f.events) e.pointer().queue(ev);
        e.frame(f.dt);
    }
    // The hash reads the global state, so it is taken before the reset below.
    Playback out{e.frameCount(), stateHash(e)};
    // saves was declared after e and is destroyed before it, so the engine lets go of it first.
    e.setSaveSystem(nullptr);
    state::resetAll();
    return out;
}

bool Replay::readFile(const std::string& path, Replay& out, std::string& problem) {
    std::string text;
    if (!engine::readRegularFile(path, kMostBytes, text, problem)) return false;
    return parse(text, out, problem);
}

// A new writer has no file open, so each call shifts the older replays down and writes a whole new
// replay-1.txt.
bool keepReplay(const std::string& saveDir, const Replay& r, int keep) {
    ReplayWriter w(saveDir, keep);
    return w.write(r);
}

ReplayWriter::~ReplayWriter() {
    if (fd_ >= 0) ::close(fd_);
}

// The older replays move down one (the oldest kept goes), and the session's whole replay so
// far becomes replay-1.txt. Renames move links themselves; nothing is opened through one.
bool ReplayWriter::start(const Replay& r, int dirFd) {
    // Goes from the oldest down, so each rename finds its target free. With keep_ at 3, replay-3
    // is removed, 2 becomes 3, then 1 becomes 2; a gap in the numbers is skipped.
    for (int i = keep_; i >= 1; --i) {
        std::string from = "replay-" + std::to_string(i) + ".txt";
        struct stat st;
        if (::fstatat(dirFd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (i == keep_) {
            ::unlinkat(dirFd, from.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
        } else {
            ::renameat(dirFd, from.c_str(), dirFd, ("replay-" + std::to_string(i + 1) + ".txt").c_str());
        }
    }
    std::string text = r.text();
    if (fd_ >= 0) ::close(fd_);
    // On failure fd_ is negative, so the next write comes back to start instead of appending.
    fd_ = platform::replacePrivateFile(dirFd, "replay-1.txt", text, problem_);
    if (fd_ < 0) return false;
    framesWritten_ = std::min(r.frames.size(), Replay::kMostFrames);
    endWritten_ = r.truncated;
    lastWritten_ = text.size();
    return true;
}

bool ReplayWriter::write(const Replay& r) {
    lastWritten_ = 0;
    problem_.clear();
    int dirFd = platform::openPrivateFolder(dir_, "replays", problem_);
    if (dirFd < 0) return false;
    // Closes the folder on every way out of this function, including the return through start.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeDir{dirFd};
    // Appending needs replay-1.txt to be the file open in fd_; otherwise the whole replay is
    // written afresh.
    if (fd_ < 0 || !platform::stillAt(dirFd, "replay-1.txt", fd_)) return start(r, dirFd);
    // With 100 frames written and 160 recorded, this gives frames 100 to 159.
    std::string text = r.framesText(framesWritten_, r.frames.size());
    framesWritten_ = std::max(framesWritten_, r.frames.size());
    // endWritten_ keeps the note from being appended again by later writes.
    if (r.truncated && !endWritten_) {
        text += Replay::truncatedLine();
        endWritten_ = true;
    }
    // Nothing new counts as success, with lastWritten_ left at 0.
    if (text.empty()) return true;
    if (!platform::appendAndSync(fd_, text, problem_)) return false;
    lastWritten_ = text.size();
    return true;
}

}  // namespace sim
