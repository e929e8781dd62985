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
#include "game/menu/Btns.h"
#include "game/state/State.h"
#include "platform/FileSaveStore.h"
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
        engine->load(*scene::find("straight"));
        frames(2);
    }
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
        return engine->find("UI/Menu/SaveNotice/Panel/Text")->get<engine::Text>()->text;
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
};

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
            EXPECT_EQ(notice.rfind("Progress can't be saved: ", 0), 0u) << notice;
            EXPECT_NE(notice.find(c.noticeAtStart), std::string::npos) << notice;
        } else {
            EXPECT_EQ(notice, "");
        }
        state::Btns.MyCoins = 777;
        g.savePoint();
        notice = g.notice();
        if (*c.noticeAfterSave) {
            EXPECT_NE(notice.find(c.noticeAfterSave), std::string::npos) << notice;
            EXPECT_EQ(g.logLines("Progress can't be saved"), 1) << "said once";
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
    FileGame next(dir.path);
    EXPECT_EQ(state::Btns.MyCoins, c.coinsNextLaunch);
    EXPECT_EQ(next.notice(), "");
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
        StoreCase{"a file over the cap",
                  [](const fs::path& dir) {
                      std::string big = saveWithCoins(5) + std::string(platform::FileSaveStore::kMaxBytes, ' ');
                      std::ofstream(dir / "save.json", std::ios::binary) << big;
                      return big;
                  },
                  {}, {}, 0, "", "", false, StoreCase::TheBytes, 777},
        StoreCase{"a symbolic link to a device",
                  [](const fs::path& dir) {
                      fs::create_symlink("/dev/zero", dir / "save.json");
                      return std::string();
                  },
                  {}, {}, 0, "", "", false, StoreCase::TheEntry, 777},
        StoreCase{"a pipe",
                  [](const fs::path& dir) {
                      mkfifo((dir / "save.json").c_str(), 0600);
                      return std::string();
                  },
                  {}, {}, 0, "", "", false, StoreCase::TheEntry, 777},
        // A record the game cannot use, on a folder where it cannot be moved aside: kept
        // where it is, and nothing is written over it.
        StoreCase{"an unusable record that cannot be kept aside",
                  [](const fs::path& dir) {
                      std::string s = "{not json";
                      std::ofstream(dir / "save.json", std::ios::binary) << s;
                      return s;
                  },
                  failing("aside", EROFS), failing("aside", EROFS), 0, "read-only file system on ",
                  "read-only file system on ", true, StoreCase::None, 0}),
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
