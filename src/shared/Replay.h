// Replays: a played session written down frame by frame (its seed, scene, the save it began
// from, each frame's time and pointer events, the advertisements closed), and played back
// headless to the same end. A hash of the game state tells two endings apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace sim {

struct Replay {
    std::string scene;
    std::uint64_t seed = 1;
    int width = 1080, height = 1920;
    std::optional<std::string> save;  // the save file the session began with
    struct Frame {
        double dt = 0;
        std::vector<engine::PointerEvent> events;
        char ad = 0;  // 'f' an advertisement watched to the end before the frame, 's' skipped
        char away = 0;  // 'g' the game went to the background before the frame, 'w' the player still away
        std::string keys;  // the keys that tapped a control before the frame, in order ('E', 'L', 'R')
        int width = 0, height = 0;  // a new screen size before the frame
        bool safeChanged = false;     // a new safe area before the frame (a phone's insets)
        engine::Insets safe;
    };
    std::vector<Frame> frames;
    // A session is recorded up to a bound (twenty minutes at 60 frames a second, some 2 MB
    // written down): past it the replay stops, so memory and storage stay small however
    // long a page or window stays open. Playing it back ends where it stopped.
    static constexpr std::size_t kMostFrames = 72000;
    bool truncated = false;  // the session went on past the last frame
    // Adds a frame; false (and `truncated`) once the bound is reached.
    bool add(Frame f);

    std::string text() const;
    // The text in parts, for a file that grows as the session goes on.
    std::string headerText() const;
    std::string framesText(std::size_t from, std::size_t to) const;
    static const char* truncatedLine() { return "# the session went on past this point\n"; }
    static bool parse(const std::string& text, Replay& out, std::string& problem);
    // A replay file is far smaller than this; a larger one is refused unread.
    static constexpr std::size_t kMostBytes = std::size_t(32) << 20;
    // Reads and parses a replay file: only a regular file within the cap is read (a pipe
    // cannot hang it, a link to a device cannot fill the memory). `problem` ends the
    // sentence "the replay FILE ...".
    static bool readFile(const std::string& path, Replay& out, std::string& problem);
};

// A hash of everything a run leaves behind: the class-wide state, the clock, the runner,
// the saved record, the random numbers drawn.
std::string stateHash(engine::Engine& e);

// Plays a replay back headless; the engine ends where the session ended.
struct Playback {
    std::uint64_t frames = 0;
    std::string hash;
};
Playback play(const Replay& r);

// Keeps the last few replays beside the save data: replays/replay-1.txt is the newest.
bool keepReplay(const std::string& saveDir, const Replay& r, int keep = 3);

// Writes one session's replay as it grows: the first write moves the older replays down
// (keeping `keep`) and starts replays/replay-1.txt; each later write appends only the frames
// recorded since, so a long session is not written again and again, and a window killed
// outright keeps its session as far as the last write. The replay holds the record the
// session began with, so it is made as the record is (folder 0700, file 0600, a temporary
// file of its own renamed into place, no link followed) and appended to through the file
// it made, never through whatever is found at its name later: a file moved, deleted or
// replaced since starts the replay anew. One per session.
class ReplayWriter {
public:
    explicit ReplayWriter(std::string saveDir, int keep = 3) : dir_(std::move(saveDir)), keep_(keep) {}
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    bool write(const Replay& r);
    // Bytes written by the last call (0 when nothing was new).
    std::size_t lastWritten() const { return lastWritten_; }
    // Why the last write failed.
    const std::string& problem() const { return problem_; }

private:
    bool start(const Replay& r, int dirFd);
    std::string dir_;
    int keep_;
    int fd_ = -1;  // replays/replay-1.txt as this session made it
    bool endWritten_ = false;
    std::size_t framesWritten_ = 0;
    std::size_t lastWritten_ = 0;
    std::string problem_;
};

}  // namespace sim
