#include "game/questions/MainPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/Contacts.h"
#include "engine/Engine.h"
#include "engine/Scheduler.h"
#include "game/menu/Btns.h"
#include "game/run/Headings.h"
#include "game/state/Asked.h"
#include "game/state/Counts.h"
#include "game/state/Preferences.h"
#include "game/state/State.h"

using engine::Routine;
using engine::wait;

MainPlayer::MainPlayer() : GamplayLevel(1), CoinSound(1, nullptr) {}

// A short buzz of the phone, for a player who keeps vibration on.
void MainPlayer::buzz(int ms) {
    if (state::Preferences.vibration) engine().vibrator().vibrate(ms);
}

void MainPlayer::play(const engine::AudioClip* clip) {
    if (ClockAndObjAudioSource) ClockAndObjAudioSource->play(clip);
}

void MainPlayer::setMusicVolume(float v) {
    if (MainAudioSource) MainAudioSource->volume = v;
}

// ---- per-frame step and contacts ---------------------------------------------------------

void MainPlayer::onFrame() {
    auto& mp = state::MainPlayer;
    // Continue: the crash met under the pause comes now, before the runner moves on.
    if (crashWaiting_ && !state::Gameplay.Paused) {
        crashWaiting_ = false;
        stopAtCrash();
    }
    if (state::Gameplay.avatarMovmantSpeed != 0) runningSpeed_ = state::Gameplay.avatarMovmantSpeed;
    if (!mp.SetEndOfGameScreen) {
        if (PlaySaveLifeAudio) play(BackToLifeAudio);
        PlaySaveLifeAudio = false;
    }
    if (mp.GameStartedStartLevelCoroutine) {
        // The runner comes before the run controller in the scene, so this is the best
        // score the run began with, before the run's first frame of score.
        runStartHighScore_ = state::Gameplay.HighScore;
        startRoutine(TimeTillHarderQustions());
        mp.GameStartedStartLevelCoroutine = false;
        CorrentlyPlaying = true;
    } else if (!CorrentlyPlaying) {
        if (auto* a = animator()) a->play("idle2");
    }
    if (mp.SaveMyLifeChance == 3 && UseLifeSave) {
        mp.SaveMyLifeChance = 1;
        UseLifeSave = false;
        play(LostHeartSound);
        startRoutine(SaveLifeTurn());
        setMusicVolume(0.1f);
    }
    // The clock's tick follows the question's clock: silent under the pause pop-up, where
    // the clock stands, and ticking again after Continue.
    if (StartTickingSound && ClockAndObjAudioSource) {
        if (state::Gameplay.Paused) ClockAndObjAudioSource->stop(ClockAoudio);
        else if (!ClockAndObjAudioSource->isPlaying()) play(ClockAoudio);
    }
    if (state::Gameplay.EndClockTime) {
        StartTickingSound = false;
        setMusicVolume(1.0f);
        state::Gameplay.EndClockTime = false;
    }
    if (mp.GiveUpActivate) {
        state::askedEnd(state::AskedRecord::GiveUp, engine().unpausedTime());
        // "No, thanks" comes after a crash: the run ends for the mistake that crashed it (a
        // wrong turn names the sum it missed), as it would have without the tap.
        if (endReason_ != 1 && endReason_ != 4) noteEnd(3, std::string());
        LastChancePopupUsed = true;
        startRoutine(LastChancePopUpTimer());
        mp.GiveUpActivate = false;
    }
}

void MainPlayer::onTriggerEntered(engine::Object& other) {
    const std::string& tag = other.tag;
    if (tag == "Coins") {
        if (CoinSoundCounter >= 0 && CoinSoundCounter < static_cast<int>(CoinSound.size()))
            play(CoinSound[CoinSoundCounter]);
        buzz(kCoinBuzzMs);
    }
    if (tag == "QustionTime" && state::MainPlayer.ActivateQustions && acrossTheRoad(other)) {
        state::Gameplay.QustionTime = true;
        SetTrueOrFalse();
        if (QustionTimePopUp) QustionTimePopUp->setShown(true);
        if (movmentBtns) movmentBtns->setShown(false);
        state::MovmentBtns.MoveEnabeld = false;
        StartTickingSound = true;
        PLayerXPos = object().position().x;
        // What the child sees: the true sentence on the side it was written to.
        bool trueOnRight = RightSentence && RightSentence->text() == TrueQustion;
        // The level is the row the sums came from: one beyond a kind's table asks its nearest.
        static constexpr std::int32_t kRows[4] = {1, 8, 3, 10};
        std::int32_t row = std::clamp(GamplayLevel, 1, kRows[askedKind_ >= 1 && askedKind_ <= 3 ? askedKind_ : 0]);
        state::askedOpen(askedKind_, row, TrueQustion, FalseQustion, trueOnRight,
                         engine().unpausedTime());
        play(ClockAoudio);
        setMusicVolume(0.1f);
    }
    if (tag == "Sensor") state::SensoresRotation.YRotation = 90.0f;
    if (tag == "SensorX") state::SensoresRotation.YRotation = 0.0f;
    if (tag == "StopMovingRight") state::MovmentBtns.KeepMovingRight = false;
    if (tag == "StopMovingLeft") state::MovmentBtns.KeepMovingLeft = false;
    if (tag == "RoadBlock") crash(CrashKind::RoadBlock);
    if (tag == "Obstecle") crash(CrashKind::Obstacle);
}

// A question still open when the scene goes (the menu from the pause pop-up) was given up.
void MainPlayer::onRemove() { state::askedEnd(state::AskedRecord::GiveUp, engine().unpausedTime()); }

// A question marker lies across the road it serves. Only a marker across the runner's own
// heading opens a question: one across a side street, touched in a lane change or a jump
// near the corner, lies along the runner's way and belongs to a road it is not on.
bool MainPlayer::acrossTheRoad(const engine::Object& marker) const {
    if (marker.volumes().empty()) return true;
    engine::Aabb b = marker.volumes().front()->bounds();
    float alongX = b.max.x - b.min.x, alongZ = b.max.z - b.min.z;
    switch (headingOf(object().yaw())) {
        case Heading::PlusX:
        case Heading::MinusX: return alongX <= alongZ;
        case Heading::PlusZ:
        case Heading::MinusZ: return alongZ <= alongX;
        case Heading::None: return false;
    }
    return false;
}

void MainPlayer::onCollision(engine::Object& other) {
    if (other.tag == "Obstecle") crash(CrashKind::Obstacle);
}

void MainPlayer::noteEnd(std::int32_t reason, std::string missed) {
    endReason_ = reason;
    endMissed_ = std::move(missed);
}

void MainPlayer::crash(CrashKind kind) {
    auto& g = state::Gameplay;
    // The half turn of a revival happens on the spot where the runner crashed: the corner
    // of its turning body can touch the next obstacle of the row, which must not cost the
    // life it is being given back.
    if (reviving_) return;
    // A closed road piece is the side a wrong answer turned to: the true sentence was missed.
    if (kind == CrashKind::RoadBlock) noteEnd(1, TrueQustion);
    else noteEnd(4, std::string());
    // An obstacle met with the sums still up ends that question unanswered.
    if (kind == CrashKind::Obstacle) state::askedEnd(state::AskedRecord::ObstacleCrash, engine().unpausedTime());
    state::addCount(state::Btns.MainStatsCorrectAnswers, -1);
    state::addCount(state::Btns.MainWrongAnswers, 1);
    // Met in the step the pause came in (a contact reaches the game in the step after the
    // move): the mistake is counted now, so a phone that is put away keeps it, and the
    // runner stops at Continue. The last
    // chance never opens under the pause pop-up nor runs out there, and Continue never
    // runs the runner on through the barrier.
    if (g.Paused) {
        crashWaiting_ = true;
        return;
    }
    stopAtCrash();
}

void MainPlayer::stopAtCrash() {
    auto& mp = state::MainPlayer;
    auto& g = state::Gameplay;
    play(ObctecleCrash);
    buzz(kCrashBuzzMs);
    g.CorrentMovmentSpeed = g.avatarMovmantSpeed;
    if (mp.SaveMyLifeChance == 3) {  // the extra life: the runner turns around next frame
        UseLifeSave = true;
        return;
    }
    UseLifeSave = true;
    g.avatarMovmantSpeed = 0;
    if (mp.SaveMyLifeChance == 1) {
        if (LastChancePopUp) LastChancePopUp->setShown(true);
        startRoutine(LastChancePopUpTimer());
    }
}

// ---- questions ---------------------------------------------------------------------------

void MainPlayer::SetTrueOrFalse() {
    engine::Random& rnd = engine().random();
    std::int32_t kind = state::MainPlayer.GamplayChoose;
    if (kind == 4) {
        // The mix asks the three kinds in rounds, each round all three in a random order, so
        // that every kind keeps coming however the levels stand.
        if (mixLeft_ == 0) {
            std::int32_t first = rnd.range(1, 4);
            std::int32_t a = first == 1 ? 2 : 1, b = first == 3 ? 2 : 3;
            if (rnd.range(0, 2) == 1) std::swap(a, b);
            mixRound_[0] = first;
            mixRound_[1] = a;
            mixRound_[2] = b;
            mixLeft_ = 3;
        }
        kind = mixRound_[3 - mixLeft_];
        mixLeft_ -= 1;
    }
    // Never the sum just asked again: drawn anew until it differs (every row of every kind
    // holds many sums, so a second draw almost always does).
    const std::string previous = TrueQustion;
    const bool learn = learning::on();
    if (learn) {
        learning::observe(state::Asked);
        learnedLevels();
    }
    for (int tries = 0; tries < 64; ++tries) {
        switch (kind) {
            case 1: PlusAndMinusQustions(); break;
            case 2: DoubleOrDevideQustions(); break;
            case 3: PrestengeQustions(); break;
            default: break;
        }
        if (kind >= 1 && kind <= 3) askedKind_ = kind;
        if (previous.empty() || TrueQustion != previous) break;
    }
    if (learn) learningQuestion(kind, previous);
    questions_ += 1;
    startRoutine(QustionsTimer());

    // The true sentence goes on the side where the road goes on: the continuation the
    // chain showed lies at C, the runner was at X when the previous question began.
    float c = state::RoadBlockInstansiete.CurrentXPosRoadBlock;
    float x = PLayerXPos;
    bool trueRight = false, place = c != x;
    switch (headingOf(object().yaw())) {
        case Heading::PlusX:
        case Heading::PlusZ: trueRight = c > x; break;
        case Heading::MinusX:
        case Heading::MinusZ: trueRight = c < x; break;
        case Heading::None: place = false; break;
    }
    if (place) {
        if (RightSentence) RightSentence->setText(trueRight ? TrueQustion : FalseQustion);
        if (LeftSentence) LeftSentence->setText(trueRight ? FalseQustion : TrueQustion);
    }
    state::MainPlayer.ActivateQustions = false;
}

void MainPlayer::PlusAndMinusQustions() {
    engine::Random& rnd = engine().random();
    // A difference below zero is thrown away and everything is drawn again.
    while (true) {
        if (state::MainPlayer.GamplayChoose == 4) GamplayLevel = GamplayMax1;
        static const int ranges[8][2] = {{1, 10},    {10, 25},   {25, 50},   {50, 100},
                                         {100, 200}, {200, 300}, {300, 400}, {400, 500}};
        // A level beyond the table (the mix raises its levels past the last row) asks the
        // last row's sums.
        const int* r = ranges[std::clamp(GamplayLevel, 1, 8) - 1];
        int a = rnd.range(r[0], r[1] + 1);
        int b = rnd.range(r[0], r[1] + 1);
        bool subtract = rnd.range(1, 3) == 2;
        int result = subtract ? a - b : a + b;
        if (subtract && result < 0) continue;
        std::string lhs = std::to_string(a) + (subtract ? " - " : " + ") + std::to_string(b) + " = ";
        TrueQustion = lhs + std::to_string(result);
        FalseQustion = lhs + std::to_string(result + 1);
        lastSum_ = {1, std::clamp(GamplayLevel, 1, 8), subtract ? '-' : '+', a, b, result, lhs};
        return;
    }
}

void MainPlayer::DoubleOrDevideQustions() {
    if (state::MainPlayer.GamplayChoose == 4) GamplayLevel = GamplayMax2;
    static const int rows[3][3] = {{1, 10, 2}, {10, 20, 10}, {20, 30, 10}};  // range, false result's excess
    const int* r = rows[std::clamp(GamplayLevel, 1, 3) - 1];
    engine::Random& rnd = engine().random();
    int a = rnd.range(r[0], r[1] + 1);
    int b = rnd.range(r[0], r[1] + 1);
    std::string lhs = std::to_string(a) + " X " + std::to_string(b) + " = ";
    TrueQustion = lhs + std::to_string(a * b);
    FalseQustion = lhs + std::to_string(a * b + r[2]);
    lastSum_ = {2, std::clamp(GamplayLevel, 1, 3), 'X', a, b, a * b, lhs};
}

void MainPlayer::PrestengeQustions() {
    if (state::MainPlayer.GamplayChoose == 4) GamplayLevel = GamplayMax3;
    static const int wholes[10] = {100, 200, 300, 400, 500, 100, 200, 300, 400, 500};
    static const int kMax[10] = {10, 10, 10, 10, 10, 10, 20, 30, 40, 50};
    int level = std::clamp(GamplayLevel, 1, 10);
    int w = wholes[level - 1];
    int k = engine().random().range(1, kMax[level - 1] + 1);
    // Single precision, as the game computes it; every value is a whole number.
    float hundredths = static_cast<float>(w) / 100.0f;
    float p, r;
    if (level <= 5) {
        p = static_cast<float>(k) * 5.0f;
        r = level == 1 ? p : p * hundredths;
    } else {
        p = static_cast<float>(k);
        r = hundredths * static_cast<float>(k);
    }
    auto whole = [](float v) { return std::to_string(static_cast<long long>(v)); };
    std::string lhs = whole(p) + "% of " + std::to_string(w) + " = ";
    TrueQustion = lhs + whole(r);
    FalseQustion = lhs + whole(r + 5.0f);
    lastSum_ = {3, level, '%', static_cast<int>(p), w, static_cast<int>(r), lhs};
    engine().log().write(TrueQustion);
    engine().log().write(FalseQustion);
}

namespace {
// What one of the mix's raises adds to each kind's level, at the mix's difficulty.
void mixRaise(std::int32_t difficulty, std::int32_t level, std::int32_t add[4]) {
    bool one = false, two = false, three = false;
    switch (difficulty) {
        case 1:
            if (level <= 0) one = two = three = true;
            else if (level == 1) one = three = true;
            else if (level <= 3) one = true;
            break;
        case 2:
            if (level <= 1) one = two = three = true;
            else if (level <= 4) one = three = true;
            else if (level == 5) one = true;
            break;
        case 3:
            if (level <= 2) one = two = three = true;
            else if (level <= 7) one = three = true;
            else if (level <= 9) three = true;
            break;
        default: break;
    }
    add[1] = one;
    add[2] = two;
    add[3] = three;
}
}  // namespace

// ---- the learning mode ---------------------------------------------------------------------

// The rows a kind may take: from its first row to the maximum the menu's difficulty gives
// (in the mix, the row the mix's raises reach in a full run at its difficulty).
void MainPlayer::kindRows(std::int32_t kind, std::int32_t& lo, std::int32_t& hi) const {
    static constexpr std::int32_t kRows[4] = {1, 8, 3, 10};
    auto& mp = state::MainPlayer;
    lo = 1;
    hi = kRows[kind >= 1 && kind <= 3 ? kind : 0];
    if (mp.GamplayChoose == 4) {
        // The row a full run's ten raises reach, from the first.
        std::int32_t reach[4] = {0, 1, 1, 1};
        for (std::int32_t level = 1; level <= 10; ++level) {
            std::int32_t add[4] = {0, 0, 0, 0};
            mixRaise(mp.MixDifficulty, level, add);
            for (int k = 1; k <= 3; ++k) reach[k] += add[k];
        }
        hi = std::min(hi, reach[kind]);
    } else {
        std::int32_t most = kind == 1 ? mp.GamplayPlusAndMinusMax : kind == 2 ? mp.GamplayDoubleAndDivideMax
                                                                             : mp.GamplayPresentageMax;
        if (kind == 3 && mp.GamplayPresentageMin > 0) lo = std::min(mp.GamplayPresentageMin, hi);
        if (most > 0) hi = std::min(hi, most);
    }
    hi = std::max(lo, hi);
}

// Each kind asks at the level the child has shown.
void MainPlayer::learnedLevels() {
    std::int32_t lo = 1, hi = 1;
    if (state::MainPlayer.GamplayChoose == 4) {
        kindRows(1, lo, hi);
        GamplayMax1 = learning::level(1, lo, hi);
        kindRows(2, lo, hi);
        GamplayMax2 = learning::level(2, lo, hi);
        kindRows(3, lo, hi);
        GamplayMax3 = learning::level(3, lo, hi);
    } else if (std::int32_t kind = state::MainPlayer.GamplayChoose; kind >= 1 && kind <= 3) {
        kindRows(kind, lo, hi);
        GamplayLevel = learning::level(kind, lo, hi);
    }
}

// The question just drawn becomes a missed sum's return, when one is due, or keeps its true
// sum and gets a false one from the typical errors.
void MainPlayer::learningQuestion(std::int32_t kind, const std::string& previous) {
    if (kind < 1 || kind > 3) return;
    bool returns = false;
    if (const learning::MissedSum* due = learning::dueReturn(kind, previous)) {
        lastSum_ = due->sum;
        returns = true;
        GamplayLevel = lastSum_.level;
        askedKind_ = kind;
    }
    TrueQustion = lastSum_.trueSentence();
    FalseQustion = learning::falseSentence(lastSum_, engine().random());
    std::int32_t lo = 1, hi = 1;
    kindRows(kind, lo, hi);
    // The runner shows it next, as the question after the last one opened.
    learning::asking(lastSum_, returns, state::Asked.Opened + 1, questionSeconds(), lo, hi);
}

// A question's whole time at the run's pace: 100 steps.
double MainPlayer::questionSeconds() const {
    float skill = state::Btns.AvatarSkillValue;
    switch (state::MainPlayer.TimerTime) {
        case 1: return 100.0 * (skill + 0.05f);
        case 2: return 100.0 * (skill + 0.04f);
        case 3: return 100.0 * (skill + 0.03f);
        default: return 0.0;
    }
}

// ---- timers ------------------------------------------------------------------------------

// The difficulty timer: ten raises, 30 seconds of the run apart. The seconds are the run's
// own, as the speed schedule's: a long pause does not make the next sums harder.
Routine MainPlayer::TimeTillHarderQustions() {
    auto& mp = state::MainPlayer;
    switch (mp.GamplayChoose) {
        case 1: GamplayMax = mp.GamplayPlusAndMinusMax; break;
        case 2: GamplayMax = mp.GamplayDoubleAndDivideMax; break;
        case 3:
            GamplayMax = mp.GamplayPresentageMax;
            GamplayLevel = mp.GamplayPresentageMin;
            break;
        case 4: GamplayMax1 = GamplayMax2 = GamplayMax3 = 1; break;
        default: break;
    }
    // In the learning mode the level follows the child's answers, not the run's time.
    if (learning::on()) {
        learnedLevels();
        co_return;
    }
    auto now = [&] { return state::runTime(engine().time()); };
    std::int32_t raises = 0;
    while (true) {
        for (const double until = now() + 30; now() < until - engine::Scheduler::kTolerance;)
            co_await wait(state::Gameplay.Paused ? 0.0 : until - now());
        if (mp.GamplayChoose != 4) {
            if (GamplayLevel < GamplayMax) GamplayLevel += 1;
        } else {
            applyMixRaise(GamplayLevel);
            GamplayLevel += 1;
        }
        raises += 1;
        if (raises == 10) co_return;
    }
}


void MainPlayer::applyMixRaise(std::int32_t level) {
    std::int32_t add[4] = {0, 0, 0, 0};
    mixRaise(state::MainPlayer.MixDifficulty, level, add);
    GamplayMax1 += add[1];
    GamplayMax2 += add[2];
    GamplayMax3 += add[3];
}


// A question's countdown: the bar drains in 100 steps; if it was not set back to full by
// an answer, the time ran out. Step k ends at the first frame at or after k step waits of
// the run's own time from the countdown's start, so the question lasts its 100 step waits
// to within a frame at any frame rate (each wait rounded up to whole frames would give
// every step at least three frames at 60 a second, and the avatars' bonuses nothing), and
// a pause stops the clock where it stands. Once its question is answered, or a newer
// question has taken the bar, the countdown ends quietly: each question has its whole time.
Routine MainPlayer::QustionsTimer() {
    if (TimeTillEndOfQustion) TimeTillEndOfQustion->setValue(1.0f);
    const float decrement = 0.01f;
    float skill = state::Btns.AvatarSkillValue;
    float stepWait = 0.0f;
    switch (state::MainPlayer.TimerTime) {
        case 1: stepWait = skill + 0.05f; break;
        case 2: stepWait = skill + 0.04f; break;
        case 3: stepWait = skill + 0.03f; break;
        default: break;
    }
    const std::int64_t question = questions_;
    const std::int64_t answersAtStart = state::Gameplay.Answers;
    auto current = [&] { return questions_ == question && state::Gameplay.Answers == answersAtStart; };
    auto clock = [&] { return state::runTime(engine().time()); };
    const double start = clock();
    // The learning mode's grown-up may stop the clock: the bar stays full, nothing runs out.
    if (!learning::clockRuns()) {
        while (current()) co_await wait(0);
        co_return;
    }
    std::int32_t steps = 0;
    do {
        if (TimeTillEndOfQustion) TimeTillEndOfQustion->setValue(TimeTillEndOfQustion->value() - decrement);
        if (stepWait > 0) {
            const double until = start + static_cast<double>(stepWait) * (steps + 1);
            while (clock() < until - engine::Scheduler::kTolerance) {
                co_await wait(state::Gameplay.Paused ? 0.0 : until - clock());
                if (!current()) co_return;
            }
        } else {
            co_await wait(0);  // no pace: a frame a step, as a wait shorter than a frame
            if (!current()) co_return;
        }
        steps += 1;
    } while (steps < 100);
    // The question is still open and unanswered (a crash and revival in the middle of a
    // question close question time but leave the question up).
    noteEnd(2, TrueQustion);
    state::askedEnd(state::AskedRecord::TimeOut, engine().unpausedTime());
    play(ClockTimeOut);
    if (QustionTimePopUp) QustionTimePopUp->setShown(false);
    LoseScreenTime();
    StartTickingSound = false;
    setMusicVolume(1.0f);
}

// ---- last chance, revival, end ------------------------------------------------------------

Routine MainPlayer::LastChancePopUpTimer() {
    auto& mp = state::MainPlayer;
    if (movmentBtns) movmentBtns->setShown(false);
    if (auto* a = animator()) a->play("fallbackFLY");
    if (LastChancePopupUsed) {
        // The run is over: nothing but the end screen comes next.
        mp.RunOver = true;
        if (LastChancePopUp) LastChancePopUp->setShown(false);
        co_await wait(1);
        LoseScreenTime();
        co_return;
    }
    // While the player decides, the road holds as during a pause: the pieces the chain
    // showed age only while the runner runs, so a revival taken at the last moment still
    // finds the corner it crashed at.
    struct Hold {
        engine::Engine& e;
        explicit Hold(engine::Engine& engine) : e(engine) { e.setPaused(true); }
        // A pause the player took meanwhile (in the revival's half turn, before the
        // countdown's last step) holds on until Continue.
        ~Hold() { e.setPaused(state::Gameplay.Paused); }
    } hold(engine());
    const double stepWait = 0.025;
    const float decrement = 0.01f;
    std::int32_t counter = 0;
    auto lower = [&] {
        if (TimeTillGameOver) TimeTillGameOver->setValue(TimeTillGameOver->value() - decrement);
    };
    lower();
    co_await wait(stepWait);
    while (true) {
        // A revival granted in the last step still wins: the player tapped it while the
        // pop-up was up, and the end screen must not come up over the runner it revives.
        if (mp.YouSavedYourLife) {
            if (LastChancePopUp) LastChancePopUp->setShown(false);
            mp.YouSavedYourLife = false;
            break;
        }
        if (counter >= 99) mp.SetEndOfGameScreen = true;
        if (LastChancePopupUsed) co_return;  // the player gave up meanwhile
        counter += 1;
        if (counter >= 100) break;
        lower();
        co_await wait(stepWait);
    }
    if (mp.SetEndOfGameScreen) {
        if (LastChancePopupUsed) co_return;
        LoseScreenTime();
    }
    if (LastChancePopUp) LastChancePopUp->setShown(false);
    if (TimeTillGameOver) TimeTillGameOver->setValue(1.0f);
    PlaySaveLifeAudio = true;
    LastChancePopupUsed = true;
}

// The revival: half a turn on the spot, then running back the way it came.
Routine MainPlayer::SaveLifeTurn() {
    auto& g = state::Gameplay;
    if (auto* a = animator()) a->play("TTB_IP_run");
    if (HeartImage && HeartImage->active()) HeartImage->setShown(false);
    // A revival from the last chance takes its pop-up away in the frame's steps, so that
    // the screen's rules give the pause control back in this frame: left to the
    // countdown's next step, the frame would be drawn with nothing to tap.
    if (LastChancePopUp && LastChancePopUp->active()) LastChancePopUp->setShown(false);
    // No swipes while the runner turns on the spot: the controls come back with the run.
    if (movmentBtns) movmentBtns->setShown(false);
    // Nor does a lane change swiped before the crash go on while it turns.
    state::MovmentBtns.EndLaneChanges = true;
    reviving_ = true;
    auto runNow = [&] { return state::runTime(engine().time()); };
    std::int32_t counter = 0;
    do {
        g.avatarMovmantSpeed = 0;
        object().setEulerAngles({0, object().yaw() + 10, 0});
        // The half turn counts the run's own time, as the corner turn does: a pause holds
        // the runner as it faced.
        for (const double until = runNow() + 0.005; runNow() < until - engine::Scheduler::kTolerance;)
            co_await wait(g.Paused ? 0.0 : until - runNow());
        counter += 1;
    } while (counter <= 17);
    setMusicVolume(1.0f);
    state::MainPlayer.SwitchMovmentSides = true;
    g.QustionTime = false;
    if (movmentBtns) movmentBtns->setShown(true);
    // A speed step that fell while the runner stood saved a speed of 0; the revival then
    // gives back the speed the run had reached instead of leaving the runner standing.
    float speed = g.CorrentMovmentSpeed != 0 ? g.CorrentMovmentSpeed : runningSpeed_;
    // Paused during the half turn: the pause saved the standing speed, so the runner stays
    // under the pause pop-up and Continue gives back the running speed.
    if (engine().paused()) {
        g.PauseMovmentSpeed = speed;
    } else {
        g.avatarMovmantSpeed = speed;
    }
    if (auto* a = animator()) a->play("TTB_IP_run");
    state::MainPlayer.SaveMyLifeChance = 1;
    reviving_ = false;
}

void MainPlayer::LoseScreenTime() {
    auto& g = state::Gameplay;
    auto& mp = state::MainPlayer;
    mp.RunOver = true;
    if (mp.RunEndReason == 0) {  // the first end of the run is the one the player sees
        mp.RunEndReason = endReason_;
        mp.MissedQuestion = endMissed_;
    }
    if (LastChancePopUp) LastChancePopUp->setShown(false);
    if (auto* a = animator()) a->play("TTB_IP_runOUT");
    state::GoogleAds.ShowThisAd = 1;
    if (EndGameScore) EndGameScore->setText(Btns::WriteMyMoneyCorectly(g.Score));
    if (HighScore) HighScore->setText(Btns::WriteMyMoneyCorectly(g.HighScore));
    if (MyGameCoins) MyGameCoins->setText(Btns::WriteMyMoneyCorectly(state::Btns.GameCoins));
    if (g.Score > runStartHighScore_ && EndGameTitle) EndGameTitle->setText("New HighScore");
    if (LoseScreenPopUp) LoseScreenPopUp->setShown(true);
}

void MainPlayer::BackToMainMenu() {
    object().setPosition({-103.1f, 0.32537f, 17.99799f});
    object().setEulerAngles({0, -90, 0});
    if (GampleyCamera) GampleyCamera->setShown(false);
    if (MainGameCamera) MainGameCamera->setShown(true);
    if (auto* a = animator()) a->play("TTB_idle1");
}

const engine::FieldTable<MainPlayer>& MainPlayer::fields() {
    using T = MainPlayer;
    static const auto table = [] {
        engine::FieldTable<T> t;
        t.add("TrueQustion", &T::TrueQustion)
            .add("FalseQustion", &T::FalseQustion)
            .add("RightSentence", &T::RightSentence)
            .add("LeftSentence", &T::LeftSentence)
            .add("GamplayLevel", &T::GamplayLevel)
            .add("GamplayMax", &T::GamplayMax)
            .add("GamplayMax1", &T::GamplayMax1)
            .add("GamplayMax2", &T::GamplayMax2)
            .add("GamplayMax3", &T::GamplayMax3)
            .add("PLayerXPos", &T::PLayerXPos)
            .add("QustionTimePopUp", &T::QustionTimePopUp)
            .add("movmentBtns", &T::movmentBtns)
            .add("LastChancePopUp", &T::LastChancePopUp)
            .add("CoinSoundCounter", &T::CoinSoundCounter)
            .add("UseLifeSave", &T::UseLifeSave)
            .add("StartTickingSound", &T::StartTickingSound)
            .add("CorrentlyPlaying", &T::CorrentlyPlaying)
            .add("PlaySaveLifeAudio", &T::PlaySaveLifeAudio)
            .add("LastChancePopupUsed", &T::LastChancePopupUsed)
            .add("TimeTillEndOfQustion", &T::TimeTillEndOfQustion)
            .add("LoseScreenPopUp", &T::LoseScreenPopUp)
            .add("HeartImage", &T::HeartImage)
            .add("EndGameScore", &T::EndGameScore)
            .add("HighScore", &T::HighScore)
            .add("EndGameTitle", &T::EndGameTitle)
            .add("MyGameCoins", &T::MyGameCoins)
            .add("TimeTillGameOver", &T::TimeTillGameOver)
            .add("MainGameCamera", &T::MainGameCamera)
            .add("GampleyCamera", &T::GampleyCamera);
        return t;
    }();
    return table;
}

const engine::OpTable<MainPlayer>& MainPlayer::operations() {
    static const auto table = [] {
        engine::OpTable<MainPlayer> t;
        t.add("SetTrueOrFalse", &MainPlayer::SetTrueOrFalse)
            .add("PlusAndMinusQustions", &MainPlayer::PlusAndMinusQustions)
            .add("DoubleOrDevideQustions", &MainPlayer::DoubleOrDevideQustions)
            .add("PrestengeQustions", &MainPlayer::PrestengeQustions)
            .add("LoseScreenTime", &MainPlayer::LoseScreenTime)
            .add("BackToMainMenu", &MainPlayer::BackToMainMenu);
        return t;
    }();
    return table;
}
