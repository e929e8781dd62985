// numberstreet-sim's interpreter: runs the game on a scene, frame by frame, on a simulated
// 1080 x 1920 screen, driven by one command a line. The test harness and the tool for
// reproducing a bug; it prints nothing but what the script asks for.
// Layer 5: what the apps share (shared/: the script runner, the name table, replays, the
// built-in player) includes the platform's services and everything below, never an app.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "shared/Bot.h"
#include "shared/Replay.h"
#include "shared/Names.h"

namespace sim {

struct Options {
    std::string scene;
    std::uint64_t seed = 1;
    std::string saveDir;
    // The program that runs the script, named in its messages.
    std::string program = "numberstreet-sim";
};

class Simulator {
public:
    // Exit statuses of a run.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;  // an expect or until did not hold
    static constexpr int kError = 2;   // an unknown command or name, or a bad value
    // The longest stretch one command may ask for: a simulated day.
    static constexpr int kMostSeconds = 86400;
    static constexpr double kMostPixels = 1e6;

    Simulator(Options options, std::ostream& out, std::ostream& err);
    ~Simulator();

    // Runs one line of a script; returns -1 to go on, or the exit status to stop with.
    int runLine(const std::string& text, int lineNumber);
    // Runs a whole script, each line as soon as it is read; returns the exit status.
    int run(std::istream& in);

    engine::Engine& engine() { return *engine_; }
    // A window runs each frame itself (its clock, drawing, events); without one the
    // simulated clock steps the engine.
    std::function<void(engine::Engine&, double dt)> frameDriver;
    // Commands of the program that embeds the simulator (`screenshot FILE`): returns -2
    // when it does not know the command, else what runLine returns.
    std::function<int(const std::vector<std::string>& words, int line)> extraCommand;
    Bot& bot() { return bot_; }
    // Set from outside (a signal's number) to stop the script: the frames stop, the game
    // quits as it quits, and run() returns 128 + the number.
    const volatile std::sig_atomic_t* stopFlag = nullptr;
    bool stopRequested() const { return stopFlag && *stopFlag; }
    // Ends the run as the game quits: the records are saved.
    void quit();

    // Writing the session down as a replay: from now on every frame is recorded.
    void startRecording();
    // One frame about to run with this frame time (its pointer events are the pending ones).
    void recordFrame(double dt);
    // An advertisement closed by the player before the next frame: 'f' watched, 's' skipped.
    void noteAd(char how) { pendingAd_ = how; }
    const Replay& replay() const { return replay_; }
    const std::string& saveDir() const { return saveDir_; }
    int fps() const { return fps_; }

private:
    void launch();
    void advance(long frames);
    int fail(int status, int line, const std::string& message);
    int compare(const std::vector<std::string>& args, std::size_t at, int line, bool& holds);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::SaveSystem> saves_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    Names names_;
    std::string sceneName_;
    int fps_ = 60;
    bool echoLog_ = false;
    bool adsFill_ = true;
    bool toldSuspended_ = false;
    bool recording_ = false;
    Replay replay_;
    char pendingAd_ = 0;
    int recordedW_ = 0, recordedH_ = 0;
    std::optional<std::string> launchSave_;
    std::string saveDir_;
    Bot bot_;
    bool report_ = false;
    struct Seen {
        bool question = false, lastChance = false, end = false;
        int coins = 0, wrong = 0, right = 0;
    } seen_;
    void reportFrame();
};

// Splits a script line into words; a word that starts with a double quote runs to the
// closing quote (JSON escapes allowed), so texts with spaces stay one word.
bool splitWords(const std::string& line, std::vector<std::string>& words);

}  // namespace sim
