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

class Simulator;
struct Verb;

// One line of a script as its verb's handler sees it.
struct Call {
    Simulator& sim;
    const Verb& verb;
    // The whole line, the verb's own words first.
    const std::vector<std::string>& words;
    int line;
    // Says on the error stream what is wrong with this line; returns the status to stop with.
    int fail(int status, const std::string& message) const;
    // The verb's usage and its bounds: the message for words the verb does not take.
    int usage() const;
};

// A row of the verb table, the script language's one list of commands: it runs the lines,
// and --help and the README's table of commands are printed from it.
struct Verb {
    static constexpr int kAny = 1 << 30;
    // The words that name it: "frames", or "print buttons" for a form with its own row. A row
    // of more than one word takes a line that has those words and an argument count it takes;
    // any other line is the shorter verb's.
    std::string name;
    // The first column of --help and of the README's table: "frames N".
    std::string usage;
    // What it does, as the README's table says it (backquotes for names, one line).
    std::string effect;
    // How many words may follow the name: other counts are refused with the usage.
    int least = 0, most = 0;
    // What the usage message adds after the usage (" (1 to 1000)"), as it is now: the most
    // frames follow the frame rate.
    std::function<std::string(const Simulator&)> bounds;
    // Runs a line the counts allow; returns -1 to go on, or the exit status to stop with.
    std::function<int(const Call&)> run;
};

// Fixed bounds for Verb::bounds.
std::function<std::string(const Simulator&)> fixedBounds(std::string text);

// The table as --help prints it: each usage on a line of its own indented by two spaces, its
// effect after it wrapped at 80 columns and indented by six.
void writeVerbs(std::ostream& out, const std::vector<Verb>& verbs);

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
    // The built-in verbs, the table --help prints.
    static const std::vector<Verb>& verbs();
    // Verbs of the program that embeds the simulator (`screenshot FILE`), taken after the
    // built-in ones.
    void addVerb(Verb verb) { appVerbs_.push_back(std::move(verb)); }
    const std::vector<Verb>& appVerbs() const { return appVerbs_; }
    // Says on the error stream what is wrong at a line of the script; returns status.
    int fail(int status, int line, const std::string& message);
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
    // The game went to the background ('g') or the player is still away ('w') before the
    // next frame; a trip away outweighs a frame still away.
    // A key tapped a control before the next frame ('E', 'L', 'R': KeySwipes::letter).
    void noteKey(char letter) {
        if (letter) pendingKeys_ += letter;
    }
    void noteAway(char how) {
        if (pendingAway_ != 'g') pendingAway_ = how;
    }
    const Replay& replay() const { return replay_; }
    const std::string& saveDir() const { return saveDir_; }
    int fps() const { return fps_; }

private:
    void launch();
    void advance(long frames);
    int bench(long long frames);
    const Verb* findVerb(const std::vector<std::string>& words) const;
    int compare(const std::vector<std::string>& args, std::size_t at, int line, bool& holds);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::SaveSystem> saves_;
    std::unique_ptr<engine::RecordFile> practice_;
    // The simulated wall clock once a script sets the date: that local time at that game time.
    std::optional<std::int64_t> dateBase_;
    double dateAt_ = 0;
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
    char pendingAway_ = 0;
    std::string pendingKeys_;
    int recordedW_ = 0, recordedH_ = 0;
    std::optional<std::string> launchSave_;
    std::string saveDir_;
    Bot bot_;
    std::vector<Verb> appVerbs_;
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
