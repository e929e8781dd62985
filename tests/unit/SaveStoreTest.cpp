// The save store on a real folder over every way a file or a disk can fail: what the
// player sees (the menu's notice, where the progress starts) and that no record is lost.
// Faults the test cannot cause as root (a file it may not read, a full disk) are injected
// through the store's file layer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/Utf8.h"
#include "game/menu/Btns.h"
#include "game/state/State.h"
#include "game/state/Counts.h"
#include "game/state/Preferences.h"
#include "platform/FilePrefsStore.h"
#include "platform/FileSaveStore.h"
#include "scene/SaveNotice.h"
#include "scene/Scenes.h"

namespace fs = std::filesystem;

namespace {

using Fault = std::function<int(const std::string& step)>;

// A fault on one step of the file layer, every time it is taken.
Fault failing(std::string step, int err) {
    return [step, err](const std::string& s) { return s == step ? err : 0; };
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A save file as the game writes it, with this much money.
std::string saveWithCoins(int coins) {
    std::string r =
        R"({"CurrentAvatarSave":0,"MyMoney":)" + std::to_string(coins) +
        R"(,"MyTotalMoney":0,"StatsRuns":55,"StatsTotalCoinsEarned":0,"StatsCorrectAnswers":0,"WrongAnswers":0,)"
        R"("MyScore":0,"PlusMinusMax":0,"DoubleDivideMax":0,"PresentageMax":0,"PresentageMin":0,)"
        R"("GamplayLevelChoice":1,"BuyMatrixUsing":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
        R"("BuyMatrixBought":[0,0,20000,20000,50000,50000,50000,75000,75000,100000,100000,100000,150000,)"
        R"(150000,150000,200000,200000,200000]})";
    return nlohmann::json{{"Btns", r}}.dump();
}

// One launch of the game on a save folder, as the desktop game makes it.
struct FileGame {
    platform::FileSaveStore* store = nullptr;
    std::unique_ptr<engine::SaveSystem> saves;
    std::unique_ptr<platform::FilePrefsStore> prefs;
    std::unique_ptr<engine::Engine> engine;

    explicit FileGame(const fs::path& dir, Fault fault = {}) {
        state::resetAll();
        auto s = std::make_unique<platform::FileSaveStore>(dir.string());
        store = s.get();
        store->failStep = std::move(fault);
        saves = std::make_unique<engine::SaveSystem>(std::move(s));
        engine = std::make_unique<engine::Engine>();
        engine->setSaveSystem(saves.get());
        saves->open(*engine);
        prefs = std::make_unique<platform::FilePrefsStore>(dir.string());
        engine->setPrefsStore(prefs.get());
        state::loadPreferences(*engine);
        engine->load(*scene::find("straight"));
        frames(2);
    }
    Btns& btns() { return *engine->findComponent<Btns>(); }
    ~FileGame() {
        if (engine) engine->quit();
        engine.reset();
        state::resetAll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
    }
    // The end of a run: the scene goes away and its records are collected.
    void savePoint() {
        engine->load(*scene::find("straight"));
        frames(2);
    }
    // The notice on the menu, as the player reads it; empty when it is hidden.
    std::string notice() {
        engine::Object* panel = engine->find("UI/Menu/SaveNotice/Panel");
        if (!panel || !panel->active()) return "";
        return engine->find("UI/Menu/SaveNotice/Panel/Text")->get<engine::Text>()->text();
    }
    int logLines(const std::string& part) {
        int n = 0;
        for (auto& l : engine->log().lines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

struct StoreCase {
    const char* name;
    // Lays out the folder before the game starts; returns the bytes a player would want kept.
    std::function<std::string(const fs::path& dir)> before;
    Fault atLaunch;          // the file layer's faults from the launch to the first save point
    Fault afterSavePoint;    // and from then until the quit
    int startCoins;          // the money the player starts with
    const char* noticeAtStart;      // a part of the menu's notice at start ("" when none)
    const char* noticeAfterSave;    // a part of it after the first save point
    bool oldFileStays;       // save.json still holds the bytes `before` returned after the quit
    enum Aside { None, TheBytes, TheEntry } aside;  // what lies at save.json.unreadable-1: nothing,
                                                    // the bytes `before` returned, or the entry itself
    int coinsNextLaunch;     // the money of the next launch, without faults
    const char* noticeNextLaunch = "";  // a part of its notice ("" when none)
};

// What the menu says when the progress found could not be read and was kept aside.
const char* kKeptAside = "The saved progress could not be read; it was kept as save.json.unreadable-1";

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreFailures : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SaveStoreFailures, ThePlayerIsToldAndNoRecordIsLost) {
    const StoreCase& c = GetParam();
    TempDir dir;
    std::string original = c.before(dir.path);
    {
        FileGame g(dir.path, c.atLaunch);
        EXPECT_EQ(state::Btns.MyCoins, c.startCoins);
        std::string notice = g.notice();
        if (*c.noticeAtStart) {
            EXPECT_TRUE(notice.rfind("Progress can't be saved: ", 0) == 0 || notice == kKeptAside) << notice;
            EXPECT_NE(notice.find(c.noticeAtStart), std::string::npos) << notice;
        } else {
            EXPECT_EQ(notice, "");
        }
        state::Btns.MyCoins = 777;
        g.savePoint();
        notice = g.notice();
        if (*c.noticeAfterSave) {
            EXPECT_NE(notice.find(c.noticeAfterSave), std::string::npos) << notice;
            if (notice != kKeptAside) EXPECT_EQ(g.logLines("Progress can't be saved"), 1) << "said once";
        } else {
            EXPECT_EQ(notice, "");
        }
        g.store->failStep = c.afterSavePoint;
        // The quit: nothing changed since the save point, yet a failed save is tried again.
    }
    if (c.oldFileStays) EXPECT_EQ(slurp(dir.path / "save.json"), original);
    fs::path aside = dir.path / "save.json.unreadable-1";
    if (c.aside == StoreCase::TheBytes) EXPECT_EQ(slurp(aside), original);
    EXPECT_EQ(fs::exists(fs::symlink_status(aside)), c.aside != StoreCase::None);
    for (auto& ent : fs::directory_iterator(dir.path))
        EXPECT_EQ(ent.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << ent.path();
    // Never a file the next launch would refuse for its size.
    if (fs::is_regular_file(fs::symlink_status(dir.path / "save.json")) && !c.oldFileStays)
        EXPECT_LE(fs::file_size(dir.path / "save.json"), platform::FileSaveStore::kMaxBytes);
    FileGame next(dir.path);
    EXPECT_EQ(state::Btns.MyCoins, c.coinsNextLaunch);
    if (*c.noticeNextLaunch)
        EXPECT_NE(next.notice().find(c.noticeNextLaunch), std::string::npos) << next.notice();
    else
        EXPECT_EQ(next.notice(), "");
}

// A save file of exactly `bytes` bytes: the record with this much money, and a member this
// version does not know that fills the rest.
std::string saveOfSize(int coins, std::size_t bytes) {
    std::string start = saveWithCoins(coins);
    start.pop_back();  // the closing brace
    start += R"(,"fromALaterVersion":")";
    return start + std::string(bytes - start.size() - 2, 'x') + "\"}";
}

// A record that no play makes, as a save file.
std::string saveWith(const std::string& from, const std::string& to) {
    std::string s = saveWithCoins(9000);
    return s.replace(s.find(from), from.size(), to);
}

std::function<std::string(const fs::path&)> writes(std::string bytes) {
    return [bytes](const fs::path& dir) {
        std::ofstream(dir / "save.json", std::ios::binary) << bytes;
        return bytes;
    };
}

std::string goodSave(const fs::path& dir) {
    std::string s = saveWithCoins(9000);
    std::ofstream(dir / "save.json", std::ios::binary) << s;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveStoreFailures,
    ::testing::Values(
        StoreCase{"nothing wrong", goodSave, {}, {}, 9000, "", "", false, StoreCase::None, 777},
        // A file left by one run of the game with sudo: the game plays on, never writes
        // over it, and the next launch that may read it finds the 9000 coins.
        StoreCase{"permission denied", goodSave, failing("open", EACCES), failing("open", EACCES), 0,
                  "permission denied on ", "permission denied on ", true, StoreCase::None, 9000},
        StoreCase{"an I/O error while reading", goodSave, failing("read", EIO), {}, 0, "input/output error on ",
                  "input/output error on ", true, StoreCase::None, 9000},
        // A full disk at the first save point, room again before the quit: the quit saves.
        StoreCase{"a write that fails and then succeeds", goodSave, failing("write", ENOSPC), {}, 9000, "",
                  "no space left on device on ", false, StoreCase::None, 777},
        StoreCase{"a rename that fails and then succeeds", goodSave, failing("rename", EROFS), {}, 9000, "",
                  "read-only file system on ", false, StoreCase::None, 777},
        StoreCase{"a folder that cannot be written all session", goodSave, failing("create", EACCES),
                  failing("create", EACCES), 9000, "", "permission denied on ", true, StoreCase::None, 9000},
        // The progress found cannot be read: kept aside, and the menu says so all session.
        StoreCase{"a file over the cap",
                  [](const fs::path& dir) {
                      std::string big = saveWithCoins(5) + std::string(platform::FileSaveStore::kMaxBytes, ' ');
                      std::ofstream(dir / "save.json", std::ios::binary) << big;
                      return big;
                  },
                  {}, {}, 0, kKeptAside, kKeptAside, false, StoreCase::TheBytes, 777},
        // One byte under the cap, grown by the new money: what this version does not know
        // goes, so the next launch still reads it.
        StoreCase{"a file one byte under the cap",
                  writes(saveOfSize(5, platform::FileSaveStore::kMaxBytes - 1)), {}, {}, 5, "", "", false,
                  StoreCase::None, 777},
        StoreCase{"a file of exactly the cap", writes(saveOfSize(5, platform::FileSaveStore::kMaxBytes)), {}, {}, 5,
                  "", "", false, StoreCase::None, 777},
        StoreCase{"a symbolic link to a device",
                  [](const fs::path& dir) {
                      fs::create_symlink("/dev/zero", dir / "save.json");
                      return std::string();
                  },
                  {}, {}, 0, kKeptAside, kKeptAside, false, StoreCase::TheEntry, 777},
        StoreCase{"a pipe",
                  [](const fs::path& dir) {
                      mkfifo((dir / "save.json").c_str(), 0600);
                      return std::string();
                  },
                  {}, {}, 0, kKeptAside, kKeptAside, false, StoreCase::TheEntry, 777},
        StoreCase{"money below 0", writes(saveWith(R"(\"MyMoney\":9000)", R"(\"MyMoney\":-1)")), {}, {}, 0,
                  kKeptAside, kKeptAside, false, StoreCase::TheBytes, 777},
        StoreCase{"an avatar in use that was never paid for",
                  writes(saveWith(R"(\"CurrentAvatarSave\":0)", R"(\"CurrentAvatarSave\":17)")
                             .replace(saveWithCoins(9000).find("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]") + 1, 37,
                                      "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]")),
                  {}, {}, 0, kKeptAside, kKeptAside, false, StoreCase::TheBytes, 777},
        StoreCase{"a record followed by a NUL byte and more", writes(saveWithCoins(9000) + '\0' + std::string(5000, 'x')),
                  {}, {}, 0, kKeptAside, kKeptAside, false, StoreCase::TheBytes, 777},
        // A record the game cannot use, on a folder where it cannot be moved aside: kept
        // where it is, and nothing is written over it.
        StoreCase{"an unusable record that cannot be kept aside",
                  [](const fs::path& dir) {
                      std::string s = "{not json";
                      std::ofstream(dir / "save.json", std::ios::binary) << s;
                      return s;
                  },
                  failing("aside", EROFS), failing("aside", EROFS), 0, "read-only file system on ",
                  "read-only file system on ", true, StoreCase::None, 0, kKeptAside}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SaveStoreFailures, ALinkToADeviceIsKeptAsALinkAndTheDeviceIsNeverRead) {
    TempDir dir;
    fs::create_symlink("/dev/zero", dir.path / "save.json");
    auto started = std::chrono::steady_clock::now();
    { FileGame g(dir.path); }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(fs::is_symlink(dir.path / "save.json.unreadable-1"));
    EXPECT_EQ(fs::read_symlink(dir.path / "save.json.unreadable-1"), "/dev/zero");
    EXPECT_TRUE(fs::is_regular_file(dir.path / "save.json"));
}

// Two copies of the game on one save folder, each launching, playing and quitting in a
// loop: the one that holds the folder saves, the other plays read-only and says so; no
// launch reads an empty or missing record, nothing is moved aside, no save is lost.
TEST(SaveStoreFailures, TwoGamesOnOneFolderNeverTearOrLoseARecord) {
    TempDir dir;
    std::ofstream(dir.path / "save.json", std::ios::binary) << saveWithCoins(0);
    double seconds = 10;
    if (const char* s = std::getenv("NS_SAVE_RACE_SECONDS")) seconds = std::atof(s);
    int pipes[2][2];
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(pipe(pipes[k]), 0);
        kids[k] = fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            // Counts: launches that saved, launches that were told the folder is taken, bad reads.
            int saved = 0, refused = 0, bad = 0;
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < end) {
                FileGame g(dir.path);
                if (g.saves->openedText() == std::nullopt || g.logLines("could not") > 0) ++bad;
                if (g.saves->blocked()) {
                    ++refused;
                    if (g.notice().find("already running with this save folder") == std::string::npos) ++bad;
                    continue;
                }
                ++state::Btns.MyCoins;  // one coin per launch that holds the folder
                g.engine->quit();
                if (!g.saves->status().empty() || g.saves->pending()) ++bad;
                ++saved;
            }
            std::string report = std::to_string(saved) + " " + std::to_string(refused) + " " + std::to_string(bad);
            ssize_t wrote = write(pipes[k][1], report.data(), report.size());
            _exit(wrote > 0 ? 0 : 3);
        }
        close(pipes[k][1]);
    }
    int saved = 0, refused = 0;
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        waitpid(kids[k], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        char buf[128] = {};
        ASSERT_GT(read(pipes[k][0], buf, sizeof buf - 1), 0);
        close(pipes[k][0]);
        int s = 0, r = 0, bad = -1;
        ASSERT_EQ(std::sscanf(buf, "%d %d %d", &s, &r, &bad), 3);
        EXPECT_EQ(bad, 0) << "copy " << k;
        saved += s;
        refused += r;
    }
    EXPECT_GT(saved, 10);
    for (auto& ent : fs::directory_iterator(dir.path))
        EXPECT_EQ(ent.path().filename().string().find("unreadable"), std::string::npos) << ent.path();
    FileGame last(dir.path);
    EXPECT_EQ(state::Btns.MyCoins, saved) << "every launch that saved added one coin; " << refused << " were refused";
}

}  // namespace

namespace {

// The save folder taken away or swapped while the game runs (a player tidying up, a
// cleaner, a copy of an old folder put back): the lock went with the old folder, so each
// save checks the folder, takes the lock on the new one or is refused and keeps the
// progress pending. Never two copies writing, never a lost record, never a crash.
struct FolderCase {
    const char* name;
    // Done to the folder after a first save; what it returns lives until the mend (another
    // copy of the game holding the folder).
    std::function<std::shared_ptr<void>(const fs::path& dir)> change;
    bool newCoins;        // the player earned coins after the change (else nothing new to save)
    const char* notice;   // a part of the menu's notice after the next save point ("" when it saved)
    bool rootFault;       // as root, which may write anywhere, the folder's refusal is injected
    std::function<void(const fs::path& dir)> mend;  // the player puts it right
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class SaveFolderChanged : public ::testing::TestWithParam<FolderCase> {};

int coinsOnDisk(const fs::path& dir) {
    auto file = nlohmann::json::parse(slurp(dir / "save.json"), nullptr, false);
    if (!file.is_object() || !file["Btns"].is_string()) return -1;
    return nlohmann::json::parse(file["Btns"].get<std::string>(), nullptr, false).value("MyMoney", -1);
}

std::string lockedBy(const fs::path& dir) {
    platform::FileSaveStore other(dir.string());
    return other.read().readOnly;
}

TEST_P(SaveFolderChanged, TheNextSaveTakesTheLockAnewOrWaitsAndSaysSo) {
    const FolderCase& c = GetParam();
    TempDir dir;
    goodSave(dir.path);
    int last = 777;
    {
        FileGame g(dir.path);
        state::Btns.MyCoins = 777;
        g.savePoint();
        ASSERT_EQ(g.notice(), "");
        std::shared_ptr<void> other = c.change(dir.path);
        if (c.rootFault && geteuid() == 0) g.store->failStep = failing("create", EACCES);
        if (c.newCoins) state::Btns.MyCoins = last = 778;
        g.savePoint();
        if (!*c.notice) {
            EXPECT_EQ(g.notice(), "");
            EXPECT_FALSE(g.saves->pending());
            EXPECT_EQ(coinsOnDisk(dir.path), last);
        } else {
            EXPECT_NE(g.notice().find(c.notice), std::string::npos) << g.notice();
            EXPECT_TRUE(g.saves->pending()) << "the progress waits for the next save";
            // The player puts it right (the other copy quits); the next save point saves.
            other.reset();
            g.store->failStep = {};
            c.mend(dir.path);
            state::Btns.MyCoins = last = 779;
            g.savePoint();
            EXPECT_EQ(g.notice(), "");
            EXPECT_FALSE(g.saves->pending());
            EXPECT_EQ(coinsOnDisk(dir.path), last);
        }
        // The folder there now is this game's: a second copy only reads.
        EXPECT_EQ(lockedBy(dir.path), "the game is already running with this save folder");
    }
    EXPECT_EQ(lockedBy(dir.path), "") << "the lock goes with the game";
    for (auto& ent : fs::directory_iterator(dir.path))
        EXPECT_EQ(ent.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << ent.path();
    FileGame next(dir.path);
    EXPECT_EQ(state::Btns.MyCoins, last);
    EXPECT_EQ(next.notice(), "");
    fs::remove_all(dir.path.string() + ".old");
}

std::shared_ptr<void> nothingHeld() { return nullptr; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveFolderChanged,
    ::testing::Values(
        FolderCase{"deleted",
                   [](const fs::path& dir) {
                       fs::remove_all(dir);
                       return nothingHeld();
                   },
                   true, "", false, {}},
        // Nothing new since the last save, yet the record is gone with its folder: written again.
        FolderCase{"deleted with nothing new to save",
                   [](const fs::path& dir) {
                       fs::remove_all(dir);
                       return nothingHeld();
                   },
                   false, "", false, {}},
        FolderCase{"replaced by another folder",
                   [](const fs::path& dir) {
                       fs::rename(dir, dir.string() + ".old");
                       fs::create_directory(dir);
                       std::ofstream(dir / "save.json", std::ios::binary) << saveWithCoins(5);
                       return nothingHeld();
                   },
                   true, "", false, {}},
        // Another copy of the game started on the new folder and holds it: this one waits.
        FolderCase{"replaced by a folder another copy holds",
                   [](const fs::path& dir) -> std::shared_ptr<void> {
                       fs::remove_all(dir);
                       auto holder = std::make_shared<platform::FileSaveStore>(dir.string());
                       holder->read();
                       return holder;
                   },
                   true, "the game is already running with this save folder", false, [](const fs::path&) {}},
        FolderCase{"replaced by a file",
                   [](const fs::path& dir) {
                       fs::remove_all(dir);
                       std::ofstream(dir, std::ios::binary) << "not a folder";
                       return nothingHeld();
                   },
                   true, "not a directory on ", false, [](const fs::path& dir) { fs::remove(dir); }},
        FolderCase{"made unwritable",
                   [](const fs::path& dir) {
                       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                       return nothingHeld();
                   },
                   true, "permission denied on ", true,
                   [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

namespace {

// Two copies of the game on one save folder, the second one started while the first holds
// it: the second plays, saves nothing (neither the progress nor the preferences) and says
// so, and takes the folder over at its first save point after the first one is gone (quit,
// or stuck and killed). It then saves what both made: coins, totals, statistics and
// purchases added or joined, the greater high score, its own choices where it made them.
struct TakeOverCase {
    const char* name;
    std::function<void(FileGame&)> firstPlays;   // before the second starts (saved at once)
    std::function<void(FileGame&)> secondPlays;  // while the first still holds the folder
    bool firstKilled;                            // the first is stuck and killed (else it quits)
    std::function<void(FileGame&)> firstLate;    // the first, after the second started, before it goes
    // The record after the takeover: money, total coins, runs, right answers, high score,
    // the avatar in use, the avatars paid for (indices whose price is 0), the question kind.
    int coins, total, runs, right;
    float high;
    int avatar;
    std::vector<int> paid;
    int kind;
    bool vibration;  // the vibration switch stored after the takeover
};

void PrintTo(const TakeOverCase& c, std::ostream* os) { *os << c.name; }

class SaveTakeOver : public ::testing::TestWithParam<TakeOverCase> {};

// The progress at the start of every row: 1000 coins, 2000 in all, 3 runs, 5 right answers,
// a high score of 50, avatar 0 in use, avatars 0 and 1 free.
std::string baseSave() {
    std::string s = saveWithCoins(1000);
    for (auto [from, to] : {std::pair{R"(\"MyTotalMoney\":0)", R"(\"MyTotalMoney\":2000)"},
                            std::pair{R"(\"StatsRuns\":55)", R"(\"StatsRuns\":3)"},
                            std::pair{R"(\"StatsCorrectAnswers\":0)", R"(\"StatsCorrectAnswers\":5)"},
                            std::pair{R"(\"MyScore\":0)", R"(\"MyScore\":50)"}})
        s.replace(s.find(from), std::string(from).size(), to);
    return s;
}

Btns::SaveData recordOnDisk(const fs::path& dir) {
    Btns::SaveData d;
    std::string problem;
    auto file = nlohmann::json::parse(slurp(dir / "save.json"), nullptr, false);
    if (!file.is_object() || !file["Btns"].is_string() || !Btns::ParseRecord(file["Btns"].get<std::string>(), d, problem))
        ADD_FAILURE() << "no record on disk: " << problem;
    return d;
}

void earn(int coins, int runs, int right, float high) {
    state::addCount(state::Btns.MyCoins, coins);
    state::addCount(state::Btns.TotalCoins, coins);
    state::addCount(state::Btns.MainStatsRuns, runs);
    state::addCount(state::Btns.MainStatsCorrectAnswers, right);
    (void)high;
}

void buy(FileGame& g, int avatar) {
    state::Btns.avatrChooseNum = avatar;
    g.btns().BuyButton();
    g.btns().PlayWithThisAvatar();
}

TEST_P(SaveTakeOver, TheSecondCopySavesWhatBothMadeOnceTheFirstIsGone) {
    const TakeOverCase& c = GetParam();
    TempDir dir;
    std::ofstream(dir.path / "save.json", std::ios::binary) << baseSave();
    // The first copy in a process of its own (the class-wide state is one per process).
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        int status = 0;
        {
            FileGame g(dir.path);
            c.firstPlays(g);
            g.savePoint();
            status = g.saves->blocked() ? 4 : 0;
            char b = 'r';
            if (write(ready[1], &b, 1) != 1 || read(go[0], &b, 1) != 1) _exit(3);
            if (c.firstLate) c.firstLate(g);
        }  // the quit saves
        _exit(status);
    }
    char b = 0;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    std::string heldFile = slurp(dir.path / "save.json");
    {
        FileGame g(dir.path);
        EXPECT_NE(g.notice().find("already running with this save folder"), std::string::npos) << g.notice();
        c.secondPlays(g);
        g.savePoint();
        EXPECT_EQ(slurp(dir.path / "save.json"), heldFile) << "the second copy wrote the progress";
        EXPECT_FALSE(fs::exists(dir.path / "prefs.json")) << "the second copy wrote the preferences";
        EXPECT_NE(g.notice().find("already running with this save folder"), std::string::npos) << g.notice();
        // The first copy goes.
        if (c.firstKilled) {
            kill(first, SIGKILL);
        } else {
            b = 'q';
            ASSERT_EQ(write(go[1], &b, 1), 1);
        }
        int status = 0;
        waitpid(first, &status, 0);
        if (!c.firstKilled) ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // The next save point takes over: the notice goes, and what both made is saved and shown.
        g.savePoint();
        EXPECT_EQ(g.notice(), "");
        EXPECT_FALSE(g.saves->blocked());
        EXPECT_EQ(state::Btns.MyCoins, c.coins) << "the menu shows the coins of both";
        Btns::SaveData d = recordOnDisk(dir.path);
        EXPECT_EQ(d.MyMoney, c.coins);
        EXPECT_EQ(d.MyTotalMoney, c.total);
        EXPECT_EQ(d.StatsRuns, c.runs);
        EXPECT_EQ(d.StatsCorrectAnswers, c.right);
        EXPECT_EQ(d.MyScore, c.high);
        EXPECT_EQ(d.CurrentAvatarSave, c.avatar);
        std::vector<int> paid;
        for (int i = 0; i < 18; ++i)
            if (d.BuyMatrixBought[i] == 0) paid.push_back(i);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(d.GamplayLevelChoice, c.kind);
        // From now on it is the one that saves: a second copy only reads.
        EXPECT_EQ(lockedBy(dir.path), "the game is already running with this save folder");
        // Nothing bought twice: the shop's table follows the merged purchases.
        for (int i : c.paid) EXPECT_EQ(g.btns().CharectersBuyMatrix[i][2], 0.0f) << i;
    }
    FileGame next(dir.path);
    EXPECT_EQ(state::Btns.MyCoins, c.coins);
    EXPECT_EQ(state::Btns.MainStatsRuns, c.runs);
    EXPECT_EQ(state::Preferences.vibration, c.vibration);
    EXPECT_EQ(next.notice(), "");
    for (auto& ent : fs::directory_iterator(dir.path))
        EXPECT_EQ(ent.path().filename().string().find("unreadable"), std::string::npos) << ent.path();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveTakeOver,
    ::testing::Values(
        // Coins 1000 + 40 + 2 (the first) + 41 (the second); runs 3 + 1 + 2; right 5 + 4 - 2.
        TakeOverCase{"the first quits",
                     [](FileGame& g) { earn(40, 1, 4, 0), g.btns().MyHighScore = 80; },
                     [](FileGame& g) { earn(41, 2, -2, 0), g.btns().MyHighScore = 120; }, false,
                     [](FileGame&) { earn(2, 0, 0, 0); }, 1083, 2083, 6, 7, 120, 0, {0, 1}, 1, true},
        // The first was stuck and killed: what it saved counts, the rest of its session is gone.
        TakeOverCase{"the first is stuck and killed",
                     [](FileGame& g) { earn(42, 1, 0, 0), g.btns().MyHighScore = 200; },
                     [](FileGame& g) { earn(41, 0, 0, 0), g.btns().MyHighScore = 60; }, true,
                     [](FileGame&) { earn(5, 0, 0, 0); }, 1083, 2083, 4, 5, 200, 0, {0, 1}, 1, true},
        // Both spend the same coins on an avatar each: both are kept, the money stops at 0.
        TakeOverCase{"both buy an avatar with the same coins",
                     [](FileGame&) { earn(19000, 0, 0, 0); }, [](FileGame& g) { buy(g, 3); }, false,
                     [](FileGame& g) { buy(g, 2); }, 0, 21000, 3, 5, 50, 3, {0, 1, 2, 3}, 1, true},
        // The second changes the question kind and the vibration switch while it may not save:
        // both are its own choices, saved once it has the folder; the first's avatar stays.
        TakeOverCase{"the second changes its choices",
                     [](FileGame& g) { buy(g, 1); },
                     [](FileGame& g) {
                         state::MainPlayer.GamplayChoose = 3;
                         g.btns().VibrationOnOrOff();
                     },
                     false, {}, 1000, 2000, 3, 5, 50, 1, {0, 1}, 3, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

// The menu's notice names the save folder as the player knows it, from home, whatever it is
// called: shortened once in its middle, between whole characters, while the log keeps it
// whole.
TEST(SaveStoreFailures, TheNoticeNamesAFolderOfAnyNameShortenedOnceInItsMiddle) {
    TempDir home;
    const char* was = std::getenv("HOME");
    const std::string oldHome = was ? was : "";
    setenv("HOME", home.path.c_str(), 1);
    struct Case {
        const char* what;
        std::string folder;  // under home
    };
    const std::vector<Case> cases = {
        {"spaces", "My Saved Games/Number Street Games/Family Laptop/numberstreet"},
        {"German letters", "Meine Spielst\xc3\xa4nde f\xc3\xbcr J\xc3\xbcrgen \xc3\x96zt\xc3\xbcrk/Gr\xc3\xb6\xc3\x9f" "e/numberstreet"},
        {"Turkish letters", "Oyun Kay\xc4\xb1tlar\xc4\xb1 \xc5\x9e\xc3\xbckr\xc3\xbc \xc3\x87" "a\xc4\x9flar \xc4\xb0\xc4\xb1/numberstreet"},
        {"invalid bytes", "caf\xe9 \xff\xfe und noch viel mehr W\xc3\xb6rter hier/numberstreet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string notice, whole = "~/" + c.folder;
        {
            FileGame g(home.path / c.folder, failing("create", EACCES));
            state::Btns.MyCoins = 777;  // something new to save
            g.savePoint();
            notice = g.notice();
            EXPECT_EQ(g.logLines("Progress can't be saved: permission denied on " + whole), 1) << "the log: whole";
        }
        const std::string before = "Progress can't be saved: permission denied on ~/";
        ASSERT_EQ(notice.rfind(before, 0), 0u) << notice;
        EXPECT_EQ(engine::utf8::valid(notice), notice);
        const std::size_t dots = notice.find("...");
        ASSERT_NE(dots, std::string::npos) << notice;
        EXPECT_EQ(notice.find("...", dots + 1), std::string::npos) << notice;
        const std::string kept = engine::utf8::valid(whole), head = notice.substr(before.size() - 2, dots - before.size() + 2),
                          tail = notice.substr(dots + 3);
        EXPECT_EQ(kept.rfind(head, 0), 0u) << notice;
        EXPECT_EQ(kept.substr(kept.size() - tail.size()), tail) << notice;
        EXPECT_LE(engine::utf8::count(notice), scene::SaveNotice::kSentenceMost);
    }
    setenv("HOME", oldHome.c_str(), 1);
}
