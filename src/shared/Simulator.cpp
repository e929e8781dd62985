/*
 * Runs a script of text commands against a game engine held in one process. run() feeds lines to
 * runLine(), which splits a line into words, looks up the verb in a table and calls its function;
 * most verbs that pass game time do so through advance(), which lets the bot act, records the
 * frame if asked, runs it and reports on it. Between these functions a status of -1 means "go on",
 * and a status of 0 or more ends the script with that exit code. launch() builds the engine, its
 * stores and its hooks. What has to outlive an engine, such as the scene name, the simulated date
 * and the advertisement setting, is kept in the Simulator and applied again by the next launch().
 */
#include "shared/Simulator.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "platform/FilePrefsStore.h"
#include "platform/FileSaveStore.h"
#include "platform/WallClock.h"
#include "game/questions/Practice.h"
#include "game/questions/PracticeRecord.h"
#include "game/questions/PracticeReport.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/HeapCount.h"

namespace sim {

namespace {

// The whole word must be the number: "12x" stops from_chars before the end and is refused, and so
// are an empty word, a leading "+" and a value too large for the type. After "12x" v already holds
// 12, so callers must test the result before they use v.
bool parseInt(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As parseInt, but for the full 64-bit unsigned range. from_chars takes no minus sign for an
// unsigned type, so "-1" is refused and does not wrap round to a huge number.
bool parseUnsigned(const std::string& s, std::uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Counts and times are written in plain decimal ("1.5", not "0x1p4" or "+5").
bool parseNumber(const std::string& s, double& v) {
    // This test has to come before strtod, which by itself would also take hexadecimal, "inf",
    // "nan" and leading blanks.
    if (!engine::isPlainDecimal(s)) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // A long enough row of digits passes the decimal test and still overflows to infinity in
    // strtod, so finiteness is checked as well. Callers can then compare the value with their
    // bounds without a thought for NaN.
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// Why a run ended, as the report says it.
const char* endReasonText(std::int32_t reason) {
    // The numbers are the values of state::MainPlayer.RunEndReason. reportFrame() also tests for 2
    // by itself, so a change of numbering has to be made in both places.
    switch (reason) {
        case 1: return "wrong side";
        case 2: return "time-out";
        case 3: return "give-up";
        case 4: return "obstacle";
        default: return "no reason recorded";
    }
}

// Only the spelling is checked here. Whether the comparison suits the type of the value is found
// out later by engine::compareValues, which gives a message of its own in compare().
bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

}  // namespace

// Splits a line at blanks but keeps a quoted part together, quotes and backslashes included:
// `expect A.B == "x y"` gives four words, the last one `"x y"` with its quotes. Undoing the
// quoting is left to whoever reads the word. A quote opens such a part only at the start of a
// word, so `a"b c` is the two words `a"b` and `c`. A blank line gives no words and still returns
// true.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        unsigned char ch = static_cast<unsigned char>(line[i]);
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        std::size_t start = i;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            // The test is >= because a backslash skips two characters: as the last character of
            // the line it carries i one past the end.
            if (i >= line.size()) return false;  // no closing quote
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') ++i;
        }
        // Each branch above takes at least one character, so no word in the list is empty.
        // runLine() relies on this when it looks at the first character of the first word.
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// names_ is given a function that fetches the engine, not the engine itself, because `relaunch`
// replaces the engine and a stored pointer would then point at a destroyed one. The scene name
// must be set before launch(), which loads the scene by it.
Simulator::Simulator(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      names_([this] { return engine_.get(); }) {
    sceneName_ = options_.scene.empty() ? scene::defaultName() : options_.scene;
    launch();
}

// The ordinary end of a script comes here, since run() calls quit() itself only when it was
// stopped from outside. In that case the engine's quit is called a second time from here.
Simulator::~Simulator() { quit(); }

// Starts an empty replay whose seed and save are those of the last launch, not of this moment.
// Frames run between the launch and this call are not in the replay, so it belongs directly after
// the launch, before any frame.
void Simulator::startRecording() {
    recording_ = true;
    replay_ = Replay{};
    replay_.scene = engine_->sceneName();
    replay_.seed = options_.seed;
    replay_.width = recordedW_ = engine_->screenWidth();
    replay_.height = recordedH_ = engine_->screenHeight();
    replay_.save = launchSave_;
}

// Writes down the input of the frame about to run. It must be called before Engine::frame(), while
// the pointer events for that frame are still pending.
void Simulator::recordFrame(double dt) {
    if (!recording_) return;
    Replay::Frame f;
    f.dt = dt;
    f.events = engine_->pointer().pending();
    f.ad = pendingAd_;
    // Each pending note is cleared once it is in a frame, so an advertisement, an absence or a key
    // press is played back once and not again in every later frame.
    pendingAd_ = 0;
    f.away = pendingAway_;
    pendingAway_ = 0;
    f.keys = pendingKeys_;
    pendingKeys_.clear();
    // A size is stored only in the frame where it changes; in the others width and height stay 0,
    // which means "as before". A turn from 1080 x 1920 to 1920 x 1080 thus fills one frame, and
    // recordedW_ and recordedH_ take the new size for the next comparison.
    if (engine_->screenWidth() != recordedW_ || engine_->screenHeight() != recordedH_) {
        f.width = recordedW_ = engine_->screenWidth();
        f.height = recordedH_ = engine_->screenHeight();
    }
    replay_.add(std::move(f));  // bounded: a long session stops being recorded
}

// Tolerates a missing engine, which is the state before the first launch and between the reset and
// the launch in `relaunch`.
void Simulator::quit() {
    if (engine_) engine_->quit();
}

// Builds a fresh engine with its stores, hooks and scene; the constructor and `relaunch` both come
// here. The order matters: stores and hooks are in place before the records are opened, and the
// records and preferences are read before the scene is loaded, so that the scene starts on them.
void Simulator::launch() {
    engine::EngineConfig config;
    // The seed comes from the options at every launch. One set by the `seed` command lives only in
    // the running engine and is gone after a `relaunch`.
    config.seed = options_.seed;
    engine_ = std::make_unique<engine::Engine>(config);
    std::string dir = options_.saveDir.empty() ? platform::defaultSaveDir() : options_.saveDir;
    saveDir_ = dir;
    auto store = std::make_unique<platform::FileSaveStore>(dir);
    // A plain pointer taken before the store is moved into saves_. It stays good afterwards,
    // because moving a unique_ptr hands over ownership and leaves the object where it is. The
    // practice store is given it, so the progress store must live as long as the practice store
    // uses it.
    const platform::FileSaveStore* folder = store.get();
    saves_ = std::make_unique<engine::SaveSystem>(std::move(store));
    engine_->setSaveSystem(saves_.get());
    // The practice record beside the progress, in a file of its own under the same lock.
    practice_ = std::make_unique<engine::RecordFile>(
        "practice record",
        std::make_unique<platform::FileSaveStore>(dir, "practice.json", practice::kMaxFileBytes, folder));
    engine_->addRecordFile(practice_.get());
    // The clock looks at dateBase_ on each call, so `date` takes effect without a new hook. With a
    // date it adds the whole seconds of game time since the date was set: set at engine time 10.0
    // and asked at 12.7, it returns the base plus 2.
    engine_->wallClock = [this]() -> std::int64_t {
        if (!dateBase_) return platform::localNow();
        return *dateBase_ + static_cast<std::int64_t>(std::floor(engine_->time() - dateAt_));
    };
    // Returns the path written, or an empty string when the write failed. The folder is captured
    // by value, so the hook does not depend on this function's local variables.
    engine_->fileExporter = [dir](const std::string& name, const std::string& text) -> std::string {
        std::string path = dir + "/" + name;
        return platform::writeFileAtomically(dir, path, text) ? path : std::string();
    };
    engine_->ads().settings.loadDelay = scene::settings().adLoadDelay;
    // Taken from the Simulator, not left at the engine's default, so an earlier `ads fill` still
    // holds after a `relaunch`.
    engine_->ads().settings.fill = adsFill_;
    // The hook is set at every launch and asks echoLog_ for each line, so `log on` and `log off`
    // work at once and outlast a `relaunch`.
    engine_->log().echo = [this](const std::string& line) {
        if (echoLog_) out_ << "log: " << line << '\n';
    };
    // The save system is opened first; the practice file is then bound before it is opened, so
    // that what is read has somewhere to go.
    saves_->open(*engine_);
    practice::bindFile(*engine_, *practice_);
    practice_->open(*engine_);
    // The preferences live beside the progress, in a file of their own.
    prefs_ = std::make_unique<platform::FilePrefsStore>(dir);
    engine_->setPrefsStore(prefs_.get());
    state::loadPreferences(*engine_);
    // An unknown name loads no scene and reports nothing here. The `scene` command checks a name
    // before it stores it in sceneName_, so only the name given in the options can be unknown at
    // this point.
    if (const engine::SceneDef* def = scene::find(sceneName_)) engine_->load(*def);
    // The save as it was when opened, kept for startRecording(): a playback has to begin from this
    // text and not from what the session has made of it since.
    launchSave_ = saves_->openedText();
}

// Runs up to the given number of frames of 1/fps_ seconds each. It returns early, without an
// error, on a stop request or while an advertisement is shown, so a caller cannot take it that all
// the frames were run.
void Simulator::advance(long frames) {
    double dt = 1.0 / fps_;
    for (long i = 0; i < frames; ++i) {
        if (stopRequested()) return;
        if (engine_->suspended()) {
            // The advertisement is a screen of its own: the game waits until it ends.
            if (!toldSuspended_)
                err_ << options_.program << ": an advertisement is shown; no game time passes until it ends" << std::endl;
            // Keeps the message to one per script line: `click` and `until` call advance() several
            // times, and runLine() clears the flag before each line.
            toldSuspended_ = true;
            return;
        }
        // The bot moves first so that the pointer events it queues belong to this frame, and are
        // already pending when recordFrame() copies them.
        bot_.beforeFrame(*engine_);
        // With a frameDriver set, advance() neither records the frame nor runs it by itself; both
        // are then up to the driver.
        if (recording_ && !frameDriver) recordFrame(dt);
        if (frameDriver) {
            frameDriver(*engine_, dt);
        } else {
            engine_->frame(dt);
        }
        if (report_) reportFrame();
    }
}

// One line for each thing a watcher of the run would notice.
void Simulator::reportFrame() {
    // Compares the game with what seen_ held after the last frame and prints a line where
    // something has changed. Every value is stored back whether or not a line was printed, or the
    // same event would be reported again in the next frame.
    auto& e = *engine_;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", e.time());
    // Looked up anew in each frame, since loading a scene replaces its components and a kept
    // pointer would outlive them. Without a runner there is nothing to report, and seen_ stays as
    // it was.
    Gameplay* g = e.findComponent<Gameplay>();
    MainPlayer* p = g && g->runner() ? g->runner()->get<MainPlayer>() : nullptr;
    if (!p) return;
    // A question counts as open only while both the class-wide flag and the pop-up say so. The
    // start of that state prints the two sentences, its end prints the outcome.
    bool question = state::Gameplay.QustionTime && p->QustionTimePopUp && p->QustionTimePopUp->active();
    if (question && !seen_.question)
        out_ << "report: " << t << " s: question, left \"" << (p->LeftSentence ? p->LeftSentence->text() : "")
             << "\", right \"" << (p->RightSentence ? p->RightSentence->text() : "") << "\"\n";
    if (!question && seen_.question)
        out_ << "report: " << t << " s: " << (state::MainPlayer.RunEndReason == 2 ? "time-out" : "answered") << "\n";
    seen_.question = question;
    // Only a rise is reported. When a counter drops, for instance from 5 to 0, nothing is printed,
    // but the 0 is stored, so the next rise to 1 is reported again.
    if (state::Btns.MainStatsCorrectAnswers > seen_.right)
        out_ << "report: " << t << " s: the road went on (right answers " << state::Btns.MainStatsCorrectAnswers << ")\n";
    seen_.right = state::Btns.MainStatsCorrectAnswers;
    // A frame that adds several coins still prints one line; the number in brackets is the new
    // total, not the gain.
    if (state::Btns.MyCoins > seen_.coins) out_ << "report: " << t << " s: coin (" << state::Btns.MyCoins << ")\n";
    seen_.coins = state::Btns.MyCoins;
    if (state::Btns.MainWrongAnswers > seen_.wrong) out_ << "report: " << t << " s: crash\n";
    seen_.wrong = state::Btns.MainWrongAnswers;
    bool last = p->LastChancePopUp && p->LastChancePopUp->active();
    if (last && !seen_.lastChance) out_ << "report: " << t << " s: last chance\n";
    seen_.lastChance = last;
    bool end = p->LoseScreenPopUp && p->LoseScreenPopUp->active();
    if (end && !seen_.end)
        out_ << "report: " << t << " s: end of the run (" << endReasonText(state::MainPlayer.RunEndReason)
             << "), score " << Btns::WriteMyMoneyCorectly(state::Gameplay.Score)
             << ", coins " << Btns::WriteMyMoneyCorectly(state::Btns.GameCoins) << "\n";
    seen_.end = end;
}

// Returns the status it was given, so that a caller can report and leave in one statement. `line`
// is the line of the script, not of the source.
int Simulator::fail(int status, int line, const std::string& message) {
    err_ << options_.program << ": line " << line << ": " << message << std::endl;
    return status;
}

// Evaluates `NAME OP VALUE` starting at args[at]; returns -1 when it could be evaluated.
int Simulator::compare(const std::vector<std::string>& args, std::size_t at, int line, bool& holds) {
    // A return of 0 or more is an error already reported, to be passed on as it is; `holds` has a
    // meaning only when -1 comes back. For `expect` and `until` the name is at index 1, so at
    // least four words are needed.
    if (args.size() < at + 3) return fail(kError, line, "expected NAME OP VALUE");
    const engine::FieldAccess* f = names_.field(args[at]);
    if (!f) return fail(kError, line, "unknown name '" + args[at] + "'");
    if (!isOp(args[at + 1])) return fail(kError, line, "unknown comparison '" + args[at + 1] + "'");
    // The field's present value decides how the word is read: the expected value is parsed as the
    // same kind, so the same text may be good for one field and a bad value for another.
    engine::Value actual = f->get();
    engine::Value expected;
    if (!engine::parseValueLike(actual, args[at + 2], expected))
        return fail(kError, line, "bad value '" + args[at + 2] + "' for " + args[at]);
    bool ok = true;
    holds = engine::compareValues(actual, args[at + 1], expected, ok);
    if (!ok) return fail(kError, line, "'" + args[at + 1] + "' does not apply to " + args[at]);
    return -1;
}

int Call::fail(int status, const std::string& message) const { return sim.fail(status, line, message); }

// The bounds are worked out when the message is made, so a limit that depends on the simulator,
// like the one of `frames`, shows its present value.
int Call::usage() const {
    return sim.fail(Simulator::kError, line, "usage: " + verb.usage + (verb.bounds ? verb.bounds(sim) : std::string()));
}

// For verbs whose limits do not depend on the simulator. The text is added straight after the
// usage line, so it has to bring its own leading space.
std::function<std::string(const Simulator&)> fixedBounds(std::string text) {
    return [text = std::move(text)](const Simulator&) { return text; };
}

// Prints each verb's usage and, under it, the effect wrapped at 80 columns and indented by 6.
// `column` counts the characters on the current line, and 0 means that the line has not been
// begun.
void writeVerbs(std::ostream& out, const std::vector<Verb>& verbs) {
    constexpr std::size_t kWidth = 80, kIndent = 6;
    for (const Verb& v : verbs) {
        out << "  " << v.usage << '\n';
        std::size_t at = 0, column = 0;
        while (at < v.effect.size()) {
            std::size_t end = v.effect.find(' ', at);
            if (end == std::string::npos) end = v.effect.size();
            std::size_t word = end - at;
            // The 1 is the space before the word: at column 70 a word of 9 letters just fits (70 +
            // 1 + 9 = 80), one of 10 goes to the next line. A word too long for any line is
            // written whole on a line of its own, as the test is skipped at column 0.
            if (column > 0 && column + 1 + word > kWidth) {
                out << '\n';
                column = 0;
            }
            if (column == 0) {
                out << std::string(kIndent, ' ');
                column = kIndent;
            } else {
                out << ' ';
                ++column;
            }
            out.write(v.effect.data() + at, static_cast<std::streamsize>(word));
            column += word;
            at = end + 1;
        }
        // Ends the last line only if one was begun, so a verb with an empty effect leaves no blank
        // line.
        if (column > 0) out << '\n';
    }
}

namespace {

// How many of the line's first words name the verb, or 0 when they do not.
std::size_t wordsNaming(const Verb& verb, const std::vector<std::string>& words) {
    // Compares the verb's name, word by word, with the start of the line. "print buttons" gives 2
    // for `print buttons` and 0 for `print coins`: a name that fits only in part does not count.
    std::string_view name = verb.name;
    std::size_t i = 0;
    for (std::size_t at = 0; at <= name.size(); ++i) {
        // find gives npos at the last word, and min turns that into the end of the name. `at` then
        // becomes size + 1, which ends the loop after the last word has been compared.
        std::size_t end = std::min(name.find(' ', at), name.size());
        if (i >= words.size() || words[i] != name.substr(at, end - at)) return 0;
        at = end + 1;
    }
    return i;
}

}  // namespace

// The verb whose name covers the most words wins, so `print buttons` goes to the longer name and
// not to `print` with a field called "buttons".
const Verb* Simulator::findVerb(const std::vector<std::string>& words) const {
    const Verb* found = nullptr;
    std::size_t foundWords = 0;
    for (const std::vector<Verb>* table : {&verbs(), &appVerbs_}) {
        for (const Verb& v : *table) {
            std::size_t n = wordsNaming(v, words);
            // On a tie the verb found first stays. The built-in table is searched first, so an
            // added verb cannot take over the one-word name of a built-in one.
            if (n <= foundWords) continue;
            long long args = static_cast<long long>(words.size() - n);
            // A name of several words is passed over when the number of arguments does not suit
            // it, and the line falls back to the shorter verb: more words after `print record` can
            // make it a plain `print` with "record" as its first name. A one-word verb is kept
            // even with a wrong count, so that runLine() can answer with its usage.
            if (n > 1 && (args < v.least || args > v.most)) continue;
            found = &v;
            foundWords = n;
        }
    }
    return found;
}

// Runs one line of the script. It returns -1 to go on, also for blank lines and those whose first
// word begins with #, and otherwise the status that ends the script.
int Simulator::runLine(const std::string& text, int line) {
    toldSuspended_ = false;
    std::vector<std::string> w;
    if (!splitWords(text, w)) return fail(kError, line, "unclosed quote");
    if (w.empty() || w[0][0] == '#') return -1;
    const Verb* verb = findVerb(w);
    if (!verb) return fail(kError, line, "unknown command '" + w[0] + "'");
    Call call{*this, *verb, w, line};
    // The words after the verb's own ("print buttons" is two).
    long long args = static_cast<long long>(w.size()) - 1 - std::count(verb->name.begin(), verb->name.end(), ' ');
    // Here the one-word verbs are caught, which findVerb() lets through with any count: `click`
    // alone has 1 - 1 - 0 = 0 arguments where 1 is needed. After this test a verb's function may
    // read its required words without looking at the size again.
    if (args < verb->least || args > verb->most) return call.usage();
    return verb->run(call);
}

// The table is built once, on the first call, and shared by all simulators. That works because the
// functions in it capture nothing and reach their simulator through the Call; a new verb must do
// the same.
const std::vector<Verb>& Simulator::verbs() {
    using W = std::vector<std::string>;
    static const std::vector<Verb> table = {
        {.name = "scene",
         .usage = "scene NAME",
         .effect = "load that scene afresh (class-wide state kept, as a reload does): `city` (the default), "
                   "`city-calm` (the same city without obstacles and coins) or `straight` (an endless straight "
                   "road, a test bed)",
         .least = 1,
         .most = 1,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 const engine::SceneDef* def = scene::find(w[1]);
                 if (!def) return c.fail(kError, "unknown scene '" + w[1] + "'");
                 // Stored only after the scene was found, so a mistyped name leaves the current
                 // one alone. `crowd` and `relaunch` load by this name later.
                 s.sceneName_ = w[1];
                 s.engine_->load(*def);
                 return -1;
             }},
        {.name = "crowd",
         .usage = "crowd N [shown|hidden]",
         .effect = "load the current scene afresh with its street's crowd N times as large (N from 1 to 100): "
                   "N - 1 more crowd spawners, each with its remover, in rows beside the lobby street, as the "
                   "benchmarks build it; `hidden` hides the street life and the extra rows from the start. "
                   "Restarts keep it; `scene` loads the plain scene",
         .least = 1,
         .most = 2,
         .bounds = fixedBounds(" (N from 1 to 100)"),
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 long long n;
                 if (!parseInt(w[1], n) || n < 1 || n > 100 || (w.size() == 3 && w[2] != "shown" && w[2] != "hidden"))
                     return c.usage();
                 // Starts from the plain scene under sceneName_, which `crowd` itself does not
                 // change. So `crowd 3` followed by `crowd 2` gives twice the crowd, not six
                 // times, and a `relaunch` loads the plain scene.
                 const engine::SceneDef* def = scene::find(s.sceneName_);
                 if (!def) return c.fail(kError, "unknown scene '" + s.sceneName_ + "'");
                 s.engine_->load(scene::crowded(*def, static_cast<int>(n), w.size() == 3 && w[2] == "hidden"));
                 return -1;
             }},
        {.name = "seed",
         .usage = "seed N",
         .effect = "reseed the game's random numbers",
         .least = 1,
         .most = 1,
         .run =
             [](const Call& c) {
                 std::uint64_t seed;
                 if (!parseUnsigned(c.words[1], seed)) return c.usage();
                 c.sim.engine_->random().reseed(seed);
                 return -1;
             }},
        {.name = "date",
         .usage = "date YYYY-MM-DD [HH:MM:SS]",
         .effect = "set the wall clock the game reads (the local date and time; midnight when no time is given); it "
                   "runs on with game time from there, across `relaunch`. Until a script sets it the clock is the "
                   "machine's",
         .least = 1,
         .most = 2,
         .bounds = fixedBounds(" (years 2000 to 2199)"),
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 std::string when = c.words[1] + " " + (c.words.size() > 2 ? c.words[2] : std::string("00:00:00"));
                 std::int64_t t;
                 if (!practice::parseDateTime(when, t)) return c.usage();
                 // Both values have to be set together: dateAt_ is the engine time at which
                 // dateBase_ was true, and the clock counts on from the difference.
                 s.dateBase_ = t;
                 s.dateAt_ = s.engine_->time();
                 return -1;
             }},
        {.name = "fps",
         .usage = "fps N",
         .effect = "frame rate of the simulated clock from now on (default 60)",
         .least = 1,
         .most = 1,
         .bounds = fixedBounds(" (1 to 1000)"),
         .run =
             [](const Call& c) {
                 long long n;
                 if (!parseInt(c.words[1], n) || n < 1 || n > 1000) return c.usage();
                 // Used by the next advance(). As 0 is refused above, the division 1.0 / fps_ is
                 // sound everywhere.
                 c.sim.fps_ = static_cast<int>(n);
                 return -1;
             }},
        // Counts and times are finite, not negative, and at most a simulated day.
        {.name = "frames",
         .usage = "frames N",
         .effect = "advance N frames",
         .least = 1,
         .most = 1,
         .bounds =
             [](const Simulator& s) {
                 return " (0 to " + std::to_string(static_cast<long long>(kMostSeconds) * s.fps_) + ", a simulated day)";
             },
         .run =
             [](const Call& c) {
                 long long n;
                 // The limit is a length of time, so in frames it grows with the frame rate. The
                 // bounds text above uses the same product; the two must stay alike.
                 long long most = static_cast<long long>(kMostSeconds) * c.sim.fps_;
                 if (!parseInt(c.words[1], n) || n < 0 || n > most) return c.usage();
                 c.sim.advance(static_cast<long>(n));
                 return -1;
             }},
        {.name = "seconds",
         .usage = "seconds S",
         .effect = "advance as many frames as S seconds take, rounded up",
         .least = 1,
         .most = 1,
         .bounds = fixedBounds(" (0 to " + std::to_string(kMostSeconds) + ", a simulated day)"),
         .run =
             [](const Call& c) {
                 double seconds;
                 if (!parseNumber(c.words[1], seconds) || seconds < 0 || seconds > kMostSeconds) return c.usage();
                 // The small amount taken off stops a rounding error from adding a frame: at 100
                 // frames a second, 1.1 * 100 comes out slightly above 110 and would round up to
                 // 111. A real fraction still counts, so 0.01 s at 60 frames a second (0.6) is one
                 // frame, and 0 s is none.
                 c.sim.advance(static_cast<long>(std::ceil(seconds * c.sim.fps_ - 1e-9)));
                 return -1;
             }},
        {.name = "until",
         .usage = "until NAME OP VALUE max S",
         .effect = "advance frame by frame until the comparison holds; fails after S seconds",
         .least = 5,
         .most = 5,
         .bounds = fixedBounds(" (S from 0 to " + std::to_string(kMostSeconds) + ")"),
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 double maxSeconds;
                 if (w[4] != "max" || !parseNumber(w[5], maxSeconds) || maxSeconds < 0 || maxSeconds > kMostSeconds)
                     return c.usage();
                 long limit = static_cast<long>(std::ceil(maxSeconds * s.fps_ - 1e-9));
                 // The comparison comes before the frame, so a condition that already holds costs
                 // no time and `max 0` tests it exactly once. With a limit of 3 there are up to 3
                 // frames and 4 comparisons, the last one after the last frame.
                 for (long i = 0;; ++i) {
                     bool holds = false;
                     if (int r = s.compare(w, 1, c.line, holds); r >= 0) return r;
                     if (holds) return -1;
                     // i counts attempts, not frames run: while an advertisement is shown
                     // advance(1) does nothing, and the count still brings the loop to its end.
                     if (i >= limit || s.stopRequested()) break;
                     s.advance(1);
                 }
                 // The name is known to exist here, because compare() would have returned an error
                 // for an unknown one. After a stop request this failure is printed too, but run()
                 // ignores its status.
                 const engine::FieldAccess* f = s.names_.field(w[1]);
                 return c.fail(kFailed, w[1] + " " + w[2] + " " + w[3] + " did not hold within " + w[5] +
                                            " s (it is " + engine::formatValue(f->get()) + ")");
             }},
        {.name = "expect",
         .usage = "expect NAME OP VALUE",
         .effect = "fail unless the comparison holds (`==` `!=` `<` `<=` `>` `>=`; floats within 1e-4)",
         .least = 3,
         .most = 3,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 bool holds = false;
                 if (int r = s.compare(w, 1, c.line, holds); r >= 0) return r;
                 // kFailed says that the script was understood and the game did not do as
                 // expected; a script that cannot be evaluated has already left with kError from
                 // compare().
                 if (!holds) {
                     const engine::FieldAccess* f = s.names_.field(w[1]);
                     return c.fail(kFailed, "expected " + w[1] + " " + w[2] + " " + w[3] + ", got " +
                                                engine::formatValue(f->get()));
                 }
                 return -1;
             }},
        {.name = "op",
         .usage = "op Class.Operation [I]",
         .effect = "call a public operation of the scene's component, as a bound control would",
         .least = 1,
         .most = 2,
         .run =
             [](const Call& c) {
                 const W& w = c.words;
                 const Names::Op* op = c.sim.names_.op(w[1]);
                 if (!op) return c.fail(kError, "unknown operation '" + w[1] + "'");
                 long long arg = 0;
                 if (op->takesArg) {
                     // The range is checked in long long before the cast to int below, so a number
                     // that is too large is refused and not cut down. For an operation that takes
                     // no argument, arg stays 0.
                     if (w.size() != 3 || !parseInt(w[2], arg) || arg < INT32_MIN || arg > INT32_MAX)
                         return c.fail(kError, w[1] + " takes a whole number");
                 } else if (w.size() != 2) {
                     return c.fail(kError, w[1] + " takes no argument");
                 }
                 if (!op->call(static_cast<int>(arg))) return c.fail(kError, "the scene has no component for " + w[1]);
                 return -1;
             }},
        {.name = "set",
         .usage = "set Class.Field VALUE",
         .effect = "set a field",
         .least = 2,
         .most = 2,
         .run =
             [](const Call& c) {
                 const W& w = c.words;
                 const engine::FieldAccess* f = c.sim.names_.field(w[1]);
                 if (!f) return c.fail(kError, "unknown name '" + w[1] + "'");
                 // There are two different refusals: a name without a setter can never be set,
                 // while a setter that returns false, further down, means that it cannot be done
                 // in the present scene.
                 if (!f->set) return c.fail(kError, w[1] + " cannot be set");
                 engine::Value v;
                 // A whole number the field cannot hold is refused, never wrapped round.
                 if (!engine::parseValueLike(f->get(), w[2], v) ||
                     (v.kind == engine::Value::Int && (v.i < f->least || v.i > f->most)))
                     return c.fail(kError, "bad value '" + w[2] + "' for " + w[1]);
                 if (!f->set(v)) return c.fail(kError, w[1] + " cannot be set in this scene");
                 return -1;
             }},
        {.name = "print",
         .usage = "print NAME ...",
         .effect = "one line `NAME=VALUE` per name",
         .least = 1,
         .most = Verb::kAny,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 // All names are looked up before the first line is printed, so one unknown name
                 // gives an error and no partial output.
                 std::vector<const engine::FieldAccess*> fs;
                 for (std::size_t i = 1; i < w.size(); ++i) {
                     const engine::FieldAccess* f = s.names_.field(w[i]);
                     if (!f) return c.fail(kError, "unknown name '" + w[i] + "'");
                     fs.push_back(f);
                 }
                 // The first word is the verb, so field i belongs to word i + 1.
                 for (std::size_t i = 0; i < fs.size(); ++i)
                     s.out_ << w[i + 1] << '=' << engine::formatValue(fs[i]->get()) << '\n';
                 s.out_.flush();
                 return -1;
             }},
        {.name = "print record",
         .usage = "print record",
         .effect = "one line `record=` and the saved record as the menu would save it now",
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 Btns* b = s.engine_->findComponent<Btns>();
                 if (!b) return c.fail(kError, "the scene has no menu controller");
                 s.out_ << "record=" << b->OnSave() << '\n';
                 s.out_.flush();
                 return -1;
             }},
        {.name = "print report",
         .usage = "print report",
         .effect = "the grown-ups' report as the pop-up shows it, all time: one line `report KIND LEVEL answers N "
                   "right N wrong N timeout N median S` per kind (1 plus and minus, 2 double and divide, 3 "
                   "percentages) and level (S the median think time of the right answers in seconds, `-` for none; "
                   "answers counts every question asked), then one line `missed \"SUM\" times N picked "
                   "\"WRONG\"` for each of the 10 sums most often missed (JSON-escaped; `picked \"\"` when it "
                   "only ran out)",
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 practice::takeAsked(s.engine_->localTime());
                 practice::Report r = practice::makeReport(practice::Book, s.engine_->localTime());
                 for (const practice::ReportRow& row : r.rows)
                     s.out_ << "report " << row.kind << ' ' << row.level << " answers " << row.all.answers
                            << " right " << row.all.right << " wrong " << row.all.wrong << " timeout "
                            << row.all.timeouts << " median " << practice::secondsText(row.all.median) << '\n';
                 for (const practice::Missed& m : r.missed)
                     s.out_ << "missed " << nlohmann::json(m.sum).dump() << " times " << m.times << " picked "
                            << nlohmann::json(m.picked).dump() << '\n';
                 s.out_.flush();
                 return -1;
             }},
        {.name = "print buttons",
         .usage = "print buttons",
         .effect = "one line `button PATH X0 Y0 X1 Y1` for each button a player could tap now, with its "
                   "rectangle in screen pixels",
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 // The corners are rounded to whole pixels, halves away from zero: 10.5 is printed
                 // as 11.
                 for (const auto& b : engine::UiEvents::tappableButtons(*s.engine_))
                     s.out_ << "button " << b.path << ' ' << std::lround(b.rect.x0) << ' ' << std::lround(b.rect.y0)
                            << ' ' << std::lround(b.rect.x1) << ' ' << std::lround(b.rect.y1) << '\n';
                 s.out_.flush();
                 return -1;
             }},
        {.name = "print texts",
         .usage = "print texts",
         .effect = "one line `text PATH \"TEXT\"` (JSON-escaped) for each text a player can read now, button "
                   "labels included, in drawing order; what lies behind a pop-up's dim is left out",
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 for (const auto& t : engine::UiEvents::visibleTexts(*s.engine_))
                     s.out_ << "text " << t.path << ' ' << engine::jsonQuote(t.text) << '\n';
                 s.out_.flush();
                 return -1;
             }},
        {.name = "start",
         .usage = "start",
         .effect = "press the play pop-up's start control (the run start and the camera switch)",
         .run =
             [](const Call& c) {
                 // The play pop-up's start control, as the scene binds it.
                 engine::Object* control = c.sim.engine_->find("UI/PlayPopUp/StartBtn");
                 engine::Button* b = control ? control->get<engine::Button>() : nullptr;
                 if (!b) return c.fail(kError, "the scene has no start control");
                 // Calls the button's action directly. Unlike `click` it queues no pointer event,
                 // makes no hit test and runs no frame, so the effect is there before the next
                 // line of the script.
                 b->invoke();
                 return -1;
             }},
        {.name = "pointer",
         .usage = "pointer down|move|up X Y",
         .effect = "a pointer event for the next frame (pixels, origin bottom left); it reaches the swipe "
                   "input and clicks buttons",
         .least = 3,
         .most = 3,
         .bounds = fixedBounds(" (pixels, at most a million)"),
         .run =
             [](const Call& c) {
                 const W& w = c.words;
                 double x, y;
                 // The size is limited while the numbers are still doubles, before they are
                 // narrowed to float below.
                 if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || std::fabs(x) > kMostPixels ||
                     std::fabs(y) > kMostPixels)
                     return c.usage();
                 engine::PointerEvent::Kind kind;
                 if (w[1] == "down") kind = engine::PointerEvent::Down;
                 else if (w[1] == "move") kind = engine::PointerEvent::Move;
                 else if (w[1] == "up") kind = engine::PointerEvent::Up;
                 else return c.fail(kError, "usage: " + c.verb.usage);
                 // Only queued: no frame runs here. Several `pointer` lines without a `frames` or
                 // `seconds` between them therefore wait for the same frame.
                 c.sim.engine_->pointer().queue({kind, static_cast<float>(x), static_cast<float>(y)});
                 return -1;
             }},
        {.name = "click",
         .usage = "click PATH",
         .effect = "tap the button at that scene path (pressed in the next frame, released in the one after); "
                   "fails if it cannot be tapped now. The press is aimed at that control, so it is taken also on "
                   "a screen that has just come up (a finger's `pointer down` there is lost for a quarter of a "
                   "second: `screen.settled` tells when it would be taken)",
         .least = 1,
         .most = 1,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 engine::Object* o = s.engine_->find(w[1]);
                 engine::Button* b = o ? o->get<engine::Button>() : nullptr;
                 if (!b) return c.fail(kError, "no button at '" + w[1] + "'");
                 // The screen has one pointer: a tap or a swipe of the built-in player under way
                 // is let go first, or the two would run into one and click neither.
                 if (s.bot_.fingerDown()) s.advance(1);
                 // Read after the frame that may have been run for the bot, since that frame can
                 // move the button or bring up another screen.
                 engine::ScreenRect r = engine::UiEvents::screenRect(*o);
                 float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
                 // The tap must land on this very button at its centre; with x from 100 to 300
                 // that is 200. Something lying over it makes the hit differ, which is a failed
                 // step (kFailed), whereas a path without a button is a mistake in the script
                 // (kError).
                 if (engine::UiEvents::hit(*s.engine_, cx, cy) != b)
                     return c.fail(kFailed, "the button at '" + w[1] + "' cannot be clicked now");
                 // A tap: pressed in the next frame, released in the one after. The press is aimed
                 // at the named control, so a screen that has only just come up takes it (a
                 // finger's quick second tap, `pointer down`, is lost there instead).
                 s.engine_->pointer().queue({engine::PointerEvent::Down, cx, cy, true});
                 s.advance(1);
                 s.engine_->pointer().queue({engine::PointerEvent::Up, cx, cy});
                 s.advance(1);
                 return -1;
             }},
        {.name = "swipe",
         .usage = "swipe DX DY",
         .effect = "press at the centre in the next frame, release at centre + (DX, DY) in the one after",
         .least = 2,
         .most = 2,
         .bounds = fixedBounds(" (pixels, at most a million)"),
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 double dx, dy;
                 if (!parseNumber(w[1], dx) || !parseNumber(w[2], dy) || std::fabs(dx) > kMostPixels ||
                     std::fabs(dy) > kMostPixels)
                     return c.usage();
                 // On a screen of 1080 x 1920, `swipe 0 300` presses at (540, 960) and releases at
                 // (540, 1260). The two events go into separate frames, with no move event between
                 // them.
                 float cx = s.engine_->screenWidth() / 2.0f, cy = s.engine_->screenHeight() / 2.0f;
                 if (s.bot_.fingerDown()) s.advance(1);  // one pointer: the bot's tap ends first
                 s.engine_->pointer().queue({engine::PointerEvent::Down, cx, cy});
                 s.advance(1);
                 s.engine_->pointer().queue({engine::PointerEvent::Up, cx + float(dx), cy + float(dy)});
                 s.advance(1);
                 return -1;
             }},
        {.name = "ads",
         .usage = "ads fill on|off, ads finish or ads skip",
         .effect = "`ads fill on` and `ads fill off`: advertisements load (after the load delay) or fail to "
                   "fill; `ads finish` and `ads skip`: the advertisement on screen ends, watched to the end or "
                   "skipped. While one is on screen `frames` and `seconds` pass no game time and say so on "
                   "standard error",
         .least = 1,
         .most = 2,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 engine::AdPlayer& player = s.engine_->ads().player;
                 if (w.size() == 3 && w[1] == "fill" && (w[2] == "on" || w[2] == "off")) {
                     // Kept in the Simulator for later launches and also given to the running
                     // engine, whose own setting was copied at launch and would not follow.
                     s.adsFill_ = w[2] == "on";
                     s.engine_->ads().settings.fill = s.adsFill_;
                     return -1;
                 }
                 if (w.size() == 2 && (w[1] == "finish" || w[1] == "skip")) {
                     if (!player.showing()) return c.fail(kError, "no advertisement is shown");
                     // Noted while the advertisement is still up, with the letters that
                     // Replay::Frame::ad uses: 'f' for watched to the end, 's' for skipped.
                     s.noteAd(w[1] == "finish" ? 'f' : 's');
                     if (w[1] == "finish") {
                         player.finish();
                     } else {
                         player.skip();
                     }
                     return -1;
                 }
                 return c.usage();
             }},
        {.name = "bot",
         .usage = "bot on [DELAY] or bot off",
         .effect = "the built-in player: answers every question on the true side DELAY seconds after it opens "
                   "(1 by default) and swipes past obstacles",
         .least = 1,
         .most = 2,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 // The default applies to every `bot on` without a number, so a delay from an
                 // earlier `bot on 3` is not kept.
                 double d = 1.0;
                 if (w.size() == 2 && w[1] == "off") {
                     s.bot_.on = false;
                     return -1;
                 }
                 if (w[1] == "on" && (w.size() == 2 || (parseNumber(w[2], d) && d >= 0 && d <= kMostSeconds))) {
                     s.bot_.on = true;
                     s.bot_.delay = d;
                     return -1;
                 }
                 return c.usage();
             }},
        {.name = "report",
         .usage = "report on|off",
         .effect = "one line `report: ...` for each question, answer (`time-out` for one that ran out), coin, "
                   "crash, last chance and end of a run, which says why it ended (`wrong side`, `time-out`, "
                   "`give-up` or `obstacle`)",
         .least = 1,
         .most = 1,
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 const W& w = c.words;
                 if (w[1] != "on" && w[1] != "off") return c.usage();
                 s.report_ = w[1] == "on";
                 // Starts from the present counters, so that only what happens from now on is
                 // reported. With them left at zero, coins and answers gained earlier would show
                 // up as new in the next frame.
                 s.seen_ = Seen{};
                 s.seen_.coins = state::Btns.MyCoins;
                 s.seen_.wrong = state::Btns.MainWrongAnswers;
                 s.seen_.right = state::Btns.MainStatsCorrectAnswers;
                 return -1;
             }},
        {.name = "log",
         .usage = "log on|off",
         .effect = "echo the game's debug log as `log: LINE`",
         .least = 1,
         .most = 1,
         .run =
             [](const Call& c) {
                 const W& w = c.words;
                 if (w[1] != "on" && w[1] != "off") return c.usage();
                 c.sim.echoLog_ = w[1] == "on";
                 return -1;
             }},
        {.name = "relaunch",
         .usage = "relaunch",
         .effect = "quit as the game quits (saving), reset the class-wide state, launch again on the same save "
                   "directory",
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 // The order of the steps matters: quit while the engine and the class-wide state
                 // are still there to be saved, carry the date over, drop the engine, and clear
                 // the state before launch() reads the save and the preferences again.
                 s.quit();
                 if (s.dateBase_) {  // the simulated clock runs on across the relaunch
                     // Must be read before the old engine goes, as the clock is computed from its
                     // time. The new engine counts from 0, hence dateAt_ = 0; the old offset would
                     // set the clock back.
                     s.dateBase_ = s.engine_->localTime();
                     s.dateAt_ = 0;
                 }
                 s.engine_.reset();
                 s.bot_.forget();
                 // This state belongs to no engine, so destroying the engine does not clear it.
                 // Without this call the new launch would start with the values of the last
                 // session.
                 state::resetAll();
                 s.launch();
                 return -1;
             }},
        {.name = "bench",
         .usage = "bench N",
         .effect = "N frames as fast as they go: the built-in player plays, an end of a run restarts at once, "
                   "advertisements are watched through; prints `bench_frames=N`, `bench_ns_per_frame=` and "
                   "`bench_allocs_per_frame=` (`n/a` where the program does not count its allocations)",
         .least = 1,
         .most = 1,
         .bounds = fixedBounds(" (1 to a simulated day of frames)"),
         .run =
             [](const Call& c) {
                 Simulator& s = c.sim;
                 long long n;
                 if (!parseInt(c.words[1], n) || n < 1 || n > static_cast<long long>(kMostSeconds) * s.fps_)
                     return c.usage();
                 return s.bench(n);
             }},
    };
    return table;
}

// As fast as it goes: the bot plays, ends of runs restart at once, advertisements are
// watched through.
int Simulator::bench(long long n) {
    // The caller's bot setting is remembered and put back at the end, so a benchmark in the middle
    // of a script does not leave the bot switched on.
    bool wasOn = bot_.on;
    bot_.on = true;
    auto startRun = [&] {
        if (engine::Object* c = engine_->find("UI/PlayPopUp/StartBtn"))
            if (auto* b = c->get<engine::Button>()) b->invoke();
    };
    if (!state::MainPlayer.GameStarted) startRun();
    double dt = 1.0 / fps_;
    // A negative count means that the program does not count its allocations. Both this and the
    // clock are read after the run was started, so that the start is not part of the measurement.
    std::int64_t allocations = sim::heapAllocations();
    auto t0 = std::chrono::steady_clock::now();
    std::uint64_t seen = 0;
    engine::Object* lose = nullptr;
    engine::Button* restart = nullptr;
    for (long long i = 0; i < n && !stopRequested(); ++i) {
        // An advertisement would hold up the game for good here, since no script line can close it
        // during the loop; it is ended before the frame.
        if (engine_->suspended()) engine_->ads().player.finish();
        // The lose screen and its button are searched by path only when the scene has changed,
        // which keeps the search out of the measured frames. The refresh is necessary, as a new
        // scene makes the old pointers invalid.
        if (seen != engine_->sceneGeneration()) {
            seen = engine_->sceneGeneration();
            lose = engine_->find("UI/Run/LoseScreenPopUp");
            engine::Object* r = engine_->find("UI/Run/LoseScreenPopUp/RestartBtn");
            restart = r ? r->get<engine::Button>() : nullptr;
        }
        if (lose && lose->active() && restart) restart->invoke();
        // Frames are run directly and not through advance(), so nothing is recorded or reported
        // and a frameDriver is not used: only the bot and the engine are timed.
        bot_.beforeFrame(*engine_);
        engine_->frame(dt);
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
    // Read before any of the results are formatted, so that printing them does not count as
    // allocations of the game.
    std::int64_t allocated = sim::heapAllocations();
    bot_.on = wasOn;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", ns);
    out_ << "bench_frames=" << n << "\nbench_ns_per_frame=" << buf << "\n";
    if (allocations >= 0) {
        // The average over the frames asked for: 150 allocations in 100 frames print as 1.50.
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(allocated - allocations) / static_cast<double>(n));
        out_ << "bench_allocs_per_frame=" << buf << "\n";
    } else {
        out_ << "bench_allocs_per_frame=n/a\n";
    }
    out_.flush();
    return -1;
}

// Reads the script to its end, to the first status of 0 or more, or to a stop request. A script
// that ends normally returns kOk without quitting the engine, so the session can go on until the
// Simulator is destroyed.
int Simulator::run(std::istream& in) {
    std::string text;
    int line = 0;
    while (!stopRequested() && std::getline(in, text)) {
        // Blank lines and comments count too, so the number in a message is the one an editor
        // shows.
        ++line;
        int r = runLine(text, line);
        out_.flush();
        // Tested before the status: a stop request can make a command such as `until` fail, and
        // the run must then end as stopped and not as failed.
        if (stopRequested()) break;
        if (r >= 0) return r;
    }
    if (stopRequested()) {
        // Asked to quit from outside: quit as the game quits, saving.
        quit();
        err_ << options_.program << ": stopped by signal " << *stopFlag << " at line " << line
             << "; the progress was saved" << std::endl;
        // The shell's convention for a program ended by a signal: 130 for SIGINT (2), 143 for
        // SIGTERM (15).
        return 128 + *stopFlag;
    }
    return kOk;
}

}  // namespace sim
