#include "shared/Simulator.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <istream>
#include <ostream>

#include "game/menu/Btns.h"
#include "game/questions/MainPlayer.h"
#include "game/run/Gameplay.h"
#include "platform/FilePrefsStore.h"
#include "platform/FileSaveStore.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"
#include "scene/Crowd.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/HeapCount.h"

namespace sim {

namespace {

bool parseInt(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseUnsigned(const std::string& s, std::uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// Why a run ended, as the report says it.
const char* endReasonText(std::int32_t reason) {
    switch (reason) {
        case 1: return "wrong side";
        case 2: return "time-out";
        case 3: return "give-up";
        case 4: return "obstacle";
        default: return "no reason recorded";
    }
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

}  // namespace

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
            if (i >= line.size()) return false;  // no closing quote
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

Simulator::Simulator(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      names_([this] { return engine_.get(); }) {
    sceneName_ = options_.scene.empty() ? scene::defaultName() : options_.scene;
    launch();
}

Simulator::~Simulator() { quit(); }

void Simulator::startRecording() {
    recording_ = true;
    replay_ = Replay{};
    replay_.scene = engine_->sceneName();
    replay_.seed = options_.seed;
    replay_.width = recordedW_ = engine_->screenWidth();
    replay_.height = recordedH_ = engine_->screenHeight();
    replay_.save = launchSave_;
}

void Simulator::recordFrame(double dt) {
    if (!recording_) return;
    Replay::Frame f;
    f.dt = dt;
    f.events = engine_->pointer().pending();
    f.ad = pendingAd_;
    pendingAd_ = 0;
    if (engine_->screenWidth() != recordedW_ || engine_->screenHeight() != recordedH_) {
        f.width = recordedW_ = engine_->screenWidth();
        f.height = recordedH_ = engine_->screenHeight();
    }
    replay_.add(std::move(f));  // bounded: a long session stops being recorded
}

void Simulator::quit() {
    if (engine_) engine_->quit();
}

void Simulator::launch() {
    engine::EngineConfig config;
    config.seed = options_.seed;
    engine_ = std::make_unique<engine::Engine>(config);
    std::string dir = options_.saveDir.empty() ? platform::defaultSaveDir() : options_.saveDir;
    saveDir_ = dir;
    saves_ = std::make_unique<engine::SaveSystem>(std::make_unique<platform::FileSaveStore>(dir));
    engine_->setSaveSystem(saves_.get());
    engine_->ads().settings.loadDelay = scene::settings().adLoadDelay;
    engine_->ads().settings.fill = adsFill_;
    engine_->log().echo = [this](const std::string& line) {
        if (echoLog_) out_ << "log: " << line << '\n';
    };
    saves_->open(*engine_);
    // The preferences live beside the progress, in a file of their own.
    prefs_ = std::make_unique<platform::FilePrefsStore>(dir);
    engine_->setPrefsStore(prefs_.get());
    state::loadPreferences(*engine_);
    if (const engine::SceneDef* def = scene::find(sceneName_)) engine_->load(*def);
    launchSave_ = saves_->openedText();
}

void Simulator::advance(long frames) {
    double dt = 1.0 / fps_;
    for (long i = 0; i < frames; ++i) {
        if (stopRequested()) return;
        if (engine_->suspended()) {
            // The advertisement is a screen of its own: the game waits until it ends.
            if (!toldSuspended_)
                err_ << options_.program << ": an advertisement is shown; no game time passes until it ends" << std::endl;
            toldSuspended_ = true;
            return;
        }
        bot_.beforeFrame(*engine_);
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
    auto& e = *engine_;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", e.time());
    Gameplay* g = e.findComponent<Gameplay>();
    MainPlayer* p = g && g->runner() ? g->runner()->get<MainPlayer>() : nullptr;
    if (!p) return;
    bool question = state::Gameplay.QustionTime && p->QustionTimePopUp && p->QustionTimePopUp->active();
    if (question && !seen_.question)
        out_ << "report: " << t << " s: question, left \"" << (p->LeftSentence ? p->LeftSentence->text : "")
             << "\", right \"" << (p->RightSentence ? p->RightSentence->text : "") << "\"\n";
    if (!question && seen_.question)
        out_ << "report: " << t << " s: " << (state::MainPlayer.RunEndReason == 2 ? "time-out" : "answered") << "\n";
    seen_.question = question;
    if (state::Btns.MainStatsCorrectAnswers > seen_.right)
        out_ << "report: " << t << " s: the road went on (right answers " << state::Btns.MainStatsCorrectAnswers << ")\n";
    seen_.right = state::Btns.MainStatsCorrectAnswers;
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

int Simulator::fail(int status, int line, const std::string& message) {
    err_ << options_.program << ": line " << line << ": " << message << std::endl;
    return status;
}

// Evaluates `NAME OP VALUE` starting at args[at]; returns -1 when it could be evaluated.
int Simulator::compare(const std::vector<std::string>& args, std::size_t at, int line, bool& holds) {
    if (args.size() < at + 3) return fail(kError, line, "expected NAME OP VALUE");
    const engine::FieldAccess* f = names_.field(args[at]);
    if (!f) return fail(kError, line, "unknown name '" + args[at] + "'");
    if (!isOp(args[at + 1])) return fail(kError, line, "unknown comparison '" + args[at + 1] + "'");
    engine::Value actual = f->get();
    engine::Value expected;
    if (!engine::parseValueLike(actual, args[at + 2], expected))
        return fail(kError, line, "bad value '" + args[at + 2] + "' for " + args[at]);
    bool ok = true;
    holds = engine::compareValues(actual, args[at + 1], expected, ok);
    if (!ok) return fail(kError, line, "'" + args[at + 1] + "' does not apply to " + args[at]);
    return -1;
}

int Simulator::runLine(const std::string& text, int line) {
    toldSuspended_ = false;
    std::vector<std::string> w;
    if (!splitWords(text, w)) return fail(kError, line, "unclosed quote");
    if (w.empty() || w[0][0] == '#') return -1;
    const std::string& cmd = w[0];
    auto argCount = [&](std::size_t n) { return w.size() == n + 1; };

    if (cmd == "scene") {
        if (!argCount(1)) return fail(kError, line, "usage: scene NAME");
        const engine::SceneDef* def = scene::find(w[1]);
        if (!def) return fail(kError, line, "unknown scene '" + w[1] + "'");
        sceneName_ = w[1];
        engine_->load(*def);
        return -1;
    }
    if (cmd == "crowd") {
        long long n;
        bool usage = (!argCount(1) && !argCount(2)) || !parseInt(w[1], n) || n < 1 || n > 100 ||
                     (argCount(2) && w[2] != "shown" && w[2] != "hidden");
        if (usage) return fail(kError, line, "usage: crowd N [shown|hidden] (N from 1 to 100)");
        const engine::SceneDef* def = scene::find(sceneName_);
        if (!def) return fail(kError, line, "unknown scene '" + sceneName_ + "'");
        engine_->load(scene::crowded(*def, static_cast<int>(n), argCount(2) && w[2] == "hidden"));
        return -1;
    }
    if (cmd == "seed") {
        std::uint64_t s;
        if (!argCount(1) || !parseUnsigned(w[1], s)) return fail(kError, line, "usage: seed N");
        engine_->random().reseed(s);
        return -1;
    }
    if (cmd == "fps") {
        long long n;
        if (!argCount(1) || !parseInt(w[1], n) || n < 1 || n > 1000)
            return fail(kError, line, "usage: fps N (1 to 1000)");
        fps_ = static_cast<int>(n);
        return -1;
    }
    // Counts and times are finite, not negative, and at most a simulated day.
    if (cmd == "frames") {
        long long n;
        long long most = static_cast<long long>(kMostSeconds) * fps_;
        if (!argCount(1) || !parseInt(w[1], n) || n < 0 || n > most)
            return fail(kError, line, "usage: frames N (0 to " + std::to_string(most) + ", a simulated day)");
        advance(static_cast<long>(n));
        return -1;
    }
    if (cmd == "seconds") {
        double s;
        if (!argCount(1) || !parseNumber(w[1], s) || s < 0 || s > kMostSeconds)
            return fail(kError, line, "usage: seconds S (0 to " + std::to_string(kMostSeconds) + ", a simulated day)");
        advance(static_cast<long>(std::ceil(s * fps_ - 1e-9)));
        return -1;
    }
    if (cmd == "expect") {
        if (!argCount(3)) return fail(kError, line, "usage: expect NAME OP VALUE");
        bool holds = false;
        if (int r = compare(w, 1, line, holds); r >= 0) return r;
        if (!holds) {
            const engine::FieldAccess* f = names_.field(w[1]);
            return fail(kFailed, line,
                        "expected " + w[1] + " " + w[2] + " " + w[3] + ", got " + engine::formatValue(f->get()));
        }
        return -1;
    }
    if (cmd == "until") {
        double maxSeconds;
        if (w.size() != 6 || w[4] != "max" || !parseNumber(w[5], maxSeconds) || maxSeconds < 0 ||
            maxSeconds > kMostSeconds)
            return fail(kError, line,
                        "usage: until NAME OP VALUE max S (S from 0 to " + std::to_string(kMostSeconds) + ")");
        long limit = static_cast<long>(std::ceil(maxSeconds * fps_ - 1e-9));
        for (long i = 0;; ++i) {
            bool holds = false;
            if (int r = compare(w, 1, line, holds); r >= 0) return r;
            if (holds) return -1;
            if (i >= limit || stopRequested()) break;
            advance(1);
        }
        const engine::FieldAccess* f = names_.field(w[1]);
        return fail(kFailed, line,
                    w[1] + " " + w[2] + " " + w[3] + " did not hold within " + w[5] + " s (it is " +
                        engine::formatValue(f->get()) + ")");
    }
    if (cmd == "op") {
        if (w.size() != 2 && w.size() != 3) return fail(kError, line, "usage: op Class.Operation [I]");
        const Names::Op* op = names_.op(w[1]);
        if (!op) return fail(kError, line, "unknown operation '" + w[1] + "'");
        long long arg = 0;
        if (op->takesArg) {
            if (w.size() != 3 || !parseInt(w[2], arg) || arg < INT32_MIN || arg > INT32_MAX)
                return fail(kError, line, w[1] + " takes a whole number");
        } else if (w.size() != 2) {
            return fail(kError, line, w[1] + " takes no argument");
        }
        if (!op->call(static_cast<int>(arg))) return fail(kError, line, "the scene has no component for " + w[1]);
        return -1;
    }
    if (cmd == "set") {
        if (!argCount(2)) return fail(kError, line, "usage: set Class.Field VALUE");
        const engine::FieldAccess* f = names_.field(w[1]);
        if (!f) return fail(kError, line, "unknown name '" + w[1] + "'");
        if (!f->set) return fail(kError, line, w[1] + " cannot be set");
        engine::Value v;
        if (!engine::parseValueLike(f->get(), w[2], v)) return fail(kError, line, "bad value '" + w[2] + "' for " + w[1]);
        if (!f->set(v)) return fail(kError, line, w[1] + " cannot be set in this scene");
        return -1;
    }
    if (cmd == "print") {
        if (w.size() < 2) return fail(kError, line, "usage: print NAME ...");
        std::vector<const engine::FieldAccess*> fs;
        if (w.size() == 2 && w[1] == "buttons") {
            // Every button a player could tap now, with its rectangle in screen pixels.
            for (const auto& b : engine::UiEvents::tappableButtons(*engine_))
                out_ << "button " << b.path << ' ' << std::lround(b.rect.x0) << ' ' << std::lround(b.rect.y0) << ' '
                     << std::lround(b.rect.x1) << ' ' << std::lround(b.rect.y1) << '\n';
            out_.flush();
            return -1;
        }
        if (w.size() == 2 && w[1] == "texts") {
            // Every text a player can read now, in drawing order (button labels too).
            for (const auto& t : engine::UiEvents::visibleTexts(*engine_))
                out_ << "text " << t.path << ' ' << engine::jsonQuote(t.text) << '\n';
            out_.flush();
            return -1;
        }
        if (w.size() == 2 && w[1] == "record") {
            Btns* b = engine_->findComponent<Btns>();
            if (!b) return fail(kError, line, "the scene has no menu controller");
            out_ << "record=" << b->OnSave() << '\n';
            out_.flush();
            return -1;
        }
        for (std::size_t i = 1; i < w.size(); ++i) {
            const engine::FieldAccess* f = names_.field(w[i]);
            if (!f) return fail(kError, line, "unknown name '" + w[i] + "'");
            fs.push_back(f);
        }
        for (std::size_t i = 0; i < fs.size(); ++i) out_ << w[i + 1] << '=' << engine::formatValue(fs[i]->get()) << '\n';
        out_.flush();
        return -1;
    }
    if (cmd == "start") {
        if (!argCount(0)) return fail(kError, line, "usage: start");
        // The play pop-up's start control, as the scene binds it.
        engine::Object* control = engine_->find("UI/PlayPopUp/StartBtn");
        engine::Button* b = control ? control->get<engine::Button>() : nullptr;
        if (!b) return fail(kError, line, "the scene has no start control");
        b->invoke();
        return -1;
    }
    if (cmd == "click") {
        if (!argCount(1)) return fail(kError, line, "usage: click PATH");
        engine::Object* o = engine_->find(w[1]);
        engine::Button* b = o ? o->get<engine::Button>() : nullptr;
        if (!b) return fail(kError, line, "no button at '" + w[1] + "'");
        engine::ScreenRect r = engine::UiEvents::screenRect(*o);
        float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        if (engine::UiEvents::hit(*engine_, cx, cy) != b)
            return fail(kFailed, line, "the button at '" + w[1] + "' cannot be clicked now");
        // A tap: pressed in the next frame, released in the one after. The press is aimed
        // at the named control, so a screen that has only just come up takes it (a
        // finger's quick second tap, `pointer down`, is lost there instead).
        engine_->pointer().queue({engine::PointerEvent::Down, cx, cy, true});
        advance(1);
        engine_->pointer().queue({engine::PointerEvent::Up, cx, cy});
        advance(1);
        return -1;
    }
    if (cmd == "pointer") {
        double x, y;
        if (!argCount(3) || !parseNumber(w[2], x) || !parseNumber(w[3], y) || std::fabs(x) > kMostPixels ||
            std::fabs(y) > kMostPixels)
            return fail(kError, line, "usage: pointer down|move|up X Y (pixels, at most a million)");
        engine::PointerEvent::Kind kind;
        if (w[1] == "down") kind = engine::PointerEvent::Down;
        else if (w[1] == "move") kind = engine::PointerEvent::Move;
        else if (w[1] == "up") kind = engine::PointerEvent::Up;
        else return fail(kError, line, "usage: pointer down|move|up X Y");
        engine_->pointer().queue({kind, static_cast<float>(x), static_cast<float>(y)});
        return -1;
    }
    if (cmd == "swipe") {
        double dx, dy;
        if (!argCount(2) || !parseNumber(w[1], dx) || !parseNumber(w[2], dy) || std::fabs(dx) > kMostPixels ||
            std::fabs(dy) > kMostPixels)
            return fail(kError, line, "usage: swipe DX DY (pixels, at most a million)");
        float cx = engine_->screenWidth() / 2.0f, cy = engine_->screenHeight() / 2.0f;
        engine_->pointer().queue({engine::PointerEvent::Down, cx, cy});
        advance(1);
        engine_->pointer().queue({engine::PointerEvent::Up, cx + float(dx), cy + float(dy)});
        advance(1);
        return -1;
    }
    if (cmd == "bench") {
        long long n;
        if (!argCount(1) || !parseInt(w[1], n) || n < 1 || n > static_cast<long long>(kMostSeconds) * fps_)
            return fail(kError, line, "usage: bench N (1 to a simulated day of frames)");
        // As fast as it goes: the bot plays, ends of runs restart at once, advertisements
        // are watched through.
        bool wasOn = bot_.on;
        bot_.on = true;
        auto startRun = [&] {
            if (engine::Object* c = engine_->find("UI/PlayPopUp/StartBtn"))
                if (auto* b = c->get<engine::Button>()) b->invoke();
        };
        if (!state::MainPlayer.GameStarted) startRun();
        double dt = 1.0 / fps_;
        std::int64_t allocations = sim::heapAllocations();
        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t seen = 0;
        engine::Object* lose = nullptr;
        engine::Button* restart = nullptr;
        for (long long i = 0; i < n && !stopRequested(); ++i) {
            if (engine_->suspended()) engine_->ads().player.finish();
            if (seen != engine_->sceneGeneration()) {
                seen = engine_->sceneGeneration();
                lose = engine_->find("UI/Run/LoseScreenPopUp");
                engine::Object* r = engine_->find("UI/Run/LoseScreenPopUp/RestartBtn");
                restart = r ? r->get<engine::Button>() : nullptr;
            }
            if (lose && lose->active() && restart) restart->invoke();
            bot_.beforeFrame(*engine_);
            engine_->frame(dt);
        }
        double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
        std::int64_t allocated = sim::heapAllocations();
        bot_.on = wasOn;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", ns);
        out_ << "bench_frames=" << n << "\nbench_ns_per_frame=" << buf << "\n";
        if (allocations >= 0) {
            std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(allocated - allocations) / static_cast<double>(n));
            out_ << "bench_allocs_per_frame=" << buf << "\n";
        } else {
            out_ << "bench_allocs_per_frame=n/a\n";
        }
        out_.flush();
        return -1;
    }
    if (cmd == "bot") {
        double d = 1.0;
        if (argCount(1) && w[1] == "off") {
            bot_.on = false;
            return -1;
        }
        if ((argCount(1) || argCount(2)) && w[1] == "on" && (w.size() == 2 || (parseNumber(w[2], d) && d >= 0 && d <= kMostSeconds))) {
            bot_.on = true;
            bot_.delay = d;
            return -1;
        }
        return fail(kError, line, "usage: bot on [DELAY] or bot off");
    }
    if (cmd == "report") {
        if (!argCount(1) || (w[1] != "on" && w[1] != "off")) return fail(kError, line, "usage: report on|off");
        report_ = w[1] == "on";
        seen_ = Seen{};
        seen_.coins = state::Btns.MyCoins;
        seen_.wrong = state::Btns.MainWrongAnswers;
        seen_.right = state::Btns.MainStatsCorrectAnswers;
        return -1;
    }
    if (cmd == "ads") {
        engine::AdPlayer& player = engine_->ads().player;
        if (argCount(2) && w[1] == "fill" && (w[2] == "on" || w[2] == "off")) {
            adsFill_ = w[2] == "on";
            engine_->ads().settings.fill = adsFill_;
            return -1;
        }
        if (argCount(1) && (w[1] == "finish" || w[1] == "skip")) {
            if (!player.showing()) return fail(kError, line, "no advertisement is shown");
            noteAd(w[1] == "finish" ? 'f' : 's');
            if (w[1] == "finish") {
                player.finish();
            } else {
                player.skip();
            }
            return -1;
        }
        return fail(kError, line, "usage: ads fill on|off, ads finish or ads skip");
    }
    if (cmd == "log") {
        if (!argCount(1) || (w[1] != "on" && w[1] != "off")) return fail(kError, line, "usage: log on|off");
        echoLog_ = w[1] == "on";
        return -1;
    }
    if (cmd == "relaunch") {
        if (!argCount(0)) return fail(kError, line, "usage: relaunch");
        quit();
        engine_.reset();
        state::resetAll();
        launch();
        return -1;
    }
    if (extraCommand) {
        int r = extraCommand(w, line);
        if (r != -2) return r;
    }
    return fail(kError, line, "unknown command '" + cmd + "'");
}

int Simulator::run(std::istream& in) {
    std::string text;
    int line = 0;
    while (!stopRequested() && std::getline(in, text)) {
        ++line;
        int r = runLine(text, line);
        out_.flush();
        if (stopRequested()) break;
        if (r >= 0) return r;
    }
    if (stopRequested()) {
        // Asked to quit from outside: quit as the game quits, saving.
        quit();
        err_ << options_.program << ": stopped by signal " << *stopFlag << " at line " << line
             << "; the progress was saved" << std::endl;
        return 128 + *stopFlag;
    }
    return kOk;
}

}  // namespace sim
