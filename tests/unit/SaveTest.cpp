// The saved-progress record and the component save system: the record's text, what
// survives a return to the menu, a restart and a process end, bad records, and a crash in
// the middle of a save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <limits>
#include <random>
#include <string>

#include "GameProcess.h"
#include "TempDir.h"
#include "game/questions/MainPlayer.h"
#include "platform/FileSaveStore.h"

using fixture::GameProcess;

namespace {

const char* kFirstStart =
    R"({"CurrentAvatarSave":0,"MyMoney":0,"MyTotalMoney":0,"StatsRuns":0,"StatsTotalCoinsEarned":0,)"
    R"("StatsCorrectAnswers":0,"WrongAnswers":0,"MyScore":0.0,"PlusMinusMax":0,"DoubleDivideMax":0,)"
    R"("PresentageMax":0,"PresentageMin":0,"GamplayLevelChoice":1,)"
    R"("BuyMatrixUsing":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("BuyMatrixBought":[0,0,20000,20000,50000,50000,50000,75000,75000,100000,100000,100000,150000,150000,)"
    R"(150000,200000,200000,200000]})";

}  // namespace

TEST(SavedRecord, AFirstStartWithNothingDoneSavesTheBuiltInValues) {
    GameProcess g;
    g.frames(1);
    EXPECT_EQ(g.btns().OnSave(), kFirstStart);
    EXPECT_TRUE(g.btns().OnFirstGAmeStart);
    g.relaunch();
    ASSERT_TRUE(g.disk.has_value());
    EXPECT_EQ(*g.saves->record("Btns"), kFirstStart);
    EXPECT_FALSE(g.btns().OnFirstGAmeStart);
}

TEST(SavedRecord, EveryFieldRoundTripsThroughARelaunch) {
    GameProcess g;
    g.frames(1);
    auto& b = state::Btns;
    auto& mp = state::MainPlayer;
    b.PlayingAvatarNum = 7;
    b.MyCoins = 15;
    // Right answers below 0 are a record the game makes (a crash takes one back).
    b.TotalCoins = 123456;
    b.MainStatsRuns = 42;
    b.MainStatsCorrectAnswers = -4;
    b.MainWrongAnswers = 9;
    mp.GamplayPlusAndMinusMax = 6;
    mp.GamplayDoubleAndDivideMax = 10;
    mp.GamplayPresentageMax = 3;
    mp.GamplayPresentageMin = 6;
    mp.GamplayChoose = 4;
    g.btns().MyHighScore = 1234.5677f;
    for (int i = 0; i < 18; ++i) {
        g.btns().CharaectersBuyMatrixSaveSystemUsing[i] = i == 7;
        g.btns().CharaectersBuyMatrixSaveSystemBought[i] = i % 3 ? 0 : static_cast<int>(g.btns().CharectersBuyMatrix[i][2]);
    }
    std::string saved = g.btns().OnSave();
    EXPECT_NE(saved.find("\"MyScore\":1234.5677,"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\n'), std::string::npos);
    g.relaunch();
    g.frames(1);
    EXPECT_EQ(g.btns().OnSave(), saved);
    EXPECT_EQ(g.btns().MyHighScore, 1234.5677f);
    EXPECT_EQ(b.MyCoins, 15);
    EXPECT_EQ(b.MainStatsCorrectAnswers, -4);
    EXPECT_EQ(mp.GamplayChoose, 4);
    EXPECT_EQ(g.btns().CharectersBuyMatrix[7][1], 1.0f);  // the table follows the arrays
    EXPECT_EQ(g.btns().CharectersBuyMatrix[3][2], 20000.0f);
    EXPECT_TRUE(g.at("Avatars/Avatar7").shown());
}

TEST(SavedRecord, APurchaseAChoiceAndAHighScoreSurviveEveryWayOut) {
    GameProcess g;
    g.frames(1);
    state::Btns.MyCoins = 60000;
    state::Btns.avatrChooseNum = 4;
    g.btns().BuyButton();
    g.btns().PlayWithThisAvatar();
    g.startRun();
    g.frames(900);
    float best = state::Gameplay.HighScore;
    ASSERT_GT(best, 0);
    g.btns().RestartGame();
    g.frames(2);
    EXPECT_EQ(g.btns().MyHighScore, best);
    EXPECT_EQ(state::Gameplay.HighScore, best);
    g.frames(100);
    g.btns().OnEndGameSetActive();
    g.frames(2);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(state::Btns.PlayingAvatarNum, 4) << pass;
        EXPECT_EQ(state::Btns.MyCoins, 10000) << pass;
        EXPECT_EQ(g.btns().CharectersBuyMatrix[4][2], 0.0f) << pass;
        EXPECT_EQ(g.btns().CharectersBuyMatrix[4][1], 1.0f) << pass;
        EXPECT_GE(g.btns().MyHighScore, best) << pass;
        EXPECT_EQ(state::Btns.MainStatsRuns, 2) << pass;
        g.relaunch();
        g.frames(1);
    }
}

TEST(SavedRecord, SoundAndMixDifficultyDoNotSurviveAProcessEnd) {
    GameProcess g;
    g.frames(1);
    state::Btns.SoundOn = false;
    state::MainPlayer.MixDifficulty = 3;
    state::MainPlayer.GamplayChoose = 4;
    state::Btns.AvatarSkillValue = 0.015f;
    state::MainPlayer.SaveMyLifeChance = 3;
    g.btns().OnEndGameSetActive();
    g.frames(2);
    EXPECT_FALSE(state::Btns.SoundOn);  // a reload keeps them
    EXPECT_EQ(state::MainPlayer.MixDifficulty, 3);
    g.relaunch();
    g.frames(1);
    EXPECT_TRUE(state::Btns.SoundOn);
    EXPECT_EQ(state::MainPlayer.MixDifficulty, 0);  // no mix's three levels were saved
    EXPECT_EQ(state::Btns.AvatarSkillValue, 0.0f);  // the skill of avatar 0, the one in use
    EXPECT_EQ(state::MainPlayer.SaveMyLifeChance, 1);
    EXPECT_EQ(state::MainPlayer.GamplayChoose, 4);  // the kind is saved
}

// The mix's difficulty comes back from the three levels it set, whichever was chosen; a
// kind other than the mix has none.
TEST(SavedRecord, TheMixDifficultyChosenComesBackAfterARelaunch) {
    struct Case {
        const char* name;
        void (Btns::*choose)();  // after the mix's own control
        bool leaveTheMix;        // then plus and minus instead
        std::int32_t difficulty;
    };
    for (Case c : {Case{"easy", &Btns::DifficultyMixEasy, false, 1}, Case{"medium", &Btns::DifficultyMixMedium, false, 2},
                   Case{"hard", &Btns::DifficultyMixHard, false, 3},
                   Case{"hard, then plus and minus", &Btns::DifficultyMixHard, true, 0}}) {
        SCOPED_TRACE(c.name);
        GameProcess g;
        g.frames(1);
        g.btns().MixChoose();
        (g.btns().*c.choose)();
        if (c.leaveTheMix) g.btns().PlusAndMinusChoose();
        g.btns().OnEndGameSetActive();
        g.frames(2);
        g.relaunch();
        g.frames(1);
        EXPECT_EQ(state::MainPlayer.MixDifficulty, c.difficulty);
    }
}

// The avatar in use brings its bonus from the saved progress: after a relaunch (and after
// a return to the menu) a question lasts 5 seconds plus 100 times that avatar's skill, as
// the shop says, without the use button pressed again.
TEST(SavedRecord, TheAvatarInUseKeepsItsSkillAfterARelaunch) {
    const float skills[18] = {0,     0,     0.0025f, 0.0025f, 0.005f,  0.005f,  0.005f, 0.0075f, 0.0075f,
                              0.01f, 0.01f, 0.01f,   0.0125f, 0.0125f, 0.0125f, 0.015f, 0.015f,  0.015f};
    for (int n = 0; n < 18; ++n) {
        SCOPED_TRACE("avatar " + std::to_string(n));
        GameProcess g("city-calm");
        g.frames(1);
        state::Btns.MyCoins = 200000;
        state::Btns.avatrChooseNum = n;
        g.btns().BuyButton();
        g.btns().PlayWithThisAvatar();
        ASSERT_EQ(state::Btns.AvatarSkillValue, skills[n]);
        g.relaunch();
        g.frames(1);
        EXPECT_EQ(state::Btns.PlayingAvatarNum, n);
        EXPECT_EQ(state::Btns.AvatarSkillValue, skills[n]);
        g.btns().OnEndGameSetActive();  // a return to the menu loads the record again
        g.frames(2);
        EXPECT_EQ(state::Btns.AvatarSkillValue, skills[n]);
        if (n % 3 != 0 && n != 17) continue;  // the question's own time for a few of them
        g.startRun();
        MainPlayer* p = nullptr;
        ASSERT_TRUE(g.until(
            [&] {
                p = g.gameplay().runner()->get<MainPlayer>();
                return state::Gameplay.QustionTime && p->QustionTimePopUp->active();
            },
            30));
        double opened = g.engine->time();
        ASSERT_TRUE(g.until([&] { return p->LoseScreenPopUp->active(); }, 10));
        double took = g.engine->time() - opened, total = 100 * (skills[n] + 0.05f);
        EXPECT_GE(took, total - 1e-6);
        EXPECT_LT(took, total + 1.0 / 60);
    }
}

TEST(SavedRecord, StatsTotalCoinsEarnedIsIgnoredAndSavedAsZero) {
    std::string record = kFirstStart;
    record.replace(record.find("\"StatsTotalCoinsEarned\":0"), 25, "\"StatsTotalCoinsEarned\":77");
    GameProcess g("straight", nlohmann::json{{"Btns", record}}.dump());
    g.frames(1);
    EXPECT_EQ(g.btns().OnSave(), kFirstStart);
}

struct BadCase {
    const char* name;
    std::string file;  // the whole save file
};

class BadRecords : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecords, StartAfreshKeepTheFileAndSayItOnce) {
    TempDir dir;
    auto file = dir.path / "save.json";
    { std::ofstream(file) << GetParam().file; }
    auto launch = [&](engine::Engine& e, engine::SaveSystem& s) {
        e.setSaveSystem(&s);
        s.open(e);
        e.load(*scene::find("straight"));
        for (int i = 0; i < 2; ++i) e.frame(1.0 / 60);
    };
    state::resetAll();
    {
        engine::Engine e;
        engine::SaveSystem s(std::make_unique<platform::FileSaveStore>(dir.path.string()));
        launch(e, s);
        Btns& b = *e.findComponent<Btns>();
        EXPECT_EQ(b.OnSave(), kFirstStart) << GetParam().name;
        EXPECT_TRUE(b.OnFirstGAmeStart);
        EXPECT_EQ(state::Btns.PlayingAvatarNum, 0);
        int lines = 0;
        for (auto& l : e.log().lines()) lines += l.find("could not be") != std::string::npos;
        EXPECT_EQ(lines, 1) << GetParam().name;
        state::Btns.MyCoins = 5;
        e.quit();
    }
    // The unreadable file is kept under a new name; the new progress is saved beside it.
    std::ifstream kept(dir.path / "save.json.unreadable-1");
    std::stringstream ss;
    ss << kept.rdbuf();
    EXPECT_EQ(ss.str(), GetParam().file) << GetParam().name;
    state::resetAll();
    engine::Engine e;
    engine::SaveSystem s(std::make_unique<platform::FileSaveStore>(dir.path.string()));
    launch(e, s);
    EXPECT_EQ(state::Btns.MyCoins, 5);
    state::resetAll();
}

namespace {
std::string withRecord(std::initializer_list<std::pair<std::string, std::string>> changes) {
    std::string r = kFirstStart;
    for (auto& [from, to] : changes) r.replace(r.find(from), from.size(), to);
    return nlohmann::json{{"Btns", r}}.dump();
}
std::string withRecord(const std::string& from, const std::string& to) { return withRecord({{from, to}}); }
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, BadRecords,
    ::testing::Values(BadCase{"not json", "{this is not json"}, BadCase{"empty", ""},
                      BadCase{"an array", "[1,2,3]"}, BadCase{"record not text", R"({"Btns": 5})"},
                      BadCase{"record not json", R"({"Btns": "hello"})"},
                      BadCase{"field missing", withRecord("\"MyMoney\":0,", "")},
                      BadCase{"wrong type", withRecord("\"MyMoney\":0", "\"MyMoney\":\"lots\"")},
                      BadCase{"fraction for a count", withRecord("\"MyMoney\":0", "\"MyMoney\":1.5")},
                      BadCase{"too big", withRecord("\"MyMoney\":0", "\"MyMoney\":99999999999")},
                      BadCase{"short array", withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[1,0,0]")},
                      BadCase{"array of text", withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                                          R"([1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"x"])")},
                      BadCase{"avatar out of range", withRecord("\"CurrentAvatarSave\":0", "\"CurrentAvatarSave\":18")},
                      BadCase{"negative avatar", withRecord("\"CurrentAvatarSave\":0", "\"CurrentAvatarSave\":-1")},
                      BadCase{"score not a number", withRecord("\"MyScore\":0.0", "\"MyScore\":null")},
                      // A score beyond float32 is refused, not clamped: it is no score the game wrote.
                      BadCase{"score beyond float32", withRecord("\"MyScore\":0.0", "\"MyScore\":1e39")},
                      BadCase{"score below float32", withRecord("\"MyScore\":0.0", "\"MyScore\":-1e39")},
                      BadCase{"question kind 7", withRecord("\"GamplayLevelChoice\":1", "\"GamplayLevelChoice\":7")},
                      BadCase{"question kind 0", withRecord("\"GamplayLevelChoice\":1", "\"GamplayLevelChoice\":0")},
                      BadCase{"a level no button sets", withRecord("\"PlusMinusMax\":0", "\"PlusMinusMax\":3")},
                      BadCase{"a percentage minimum no button sets",
                              withRecord("\"PresentageMin\":0", "\"PresentageMin\":-6")},
                      BadCase{"avatar 25", withRecord("\"CurrentAvatarSave\":0", "\"CurrentAvatarSave\":25")},
                      BadCase{"a negative price", withRecord("[0,0,20000,", "[0,0,-20000,")},
                      BadCase{"a price that is not the avatar's", withRecord("[0,0,20000,", "[0,0,19999,")},
                      BadCase{"a free avatar with a price", withRecord("[0,0,20000,", "[0,5,20000,")},
                      BadCase{"in use 2", withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                                     "[2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]")},
                      BadCase{"two in use", withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                                       "[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]")},
                      BadCase{"none in use", withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                                        "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]")},
                      BadCase{"another avatar in use than the current one",
                              withRecord("[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                         "[0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]")},
                      BadCase{"a record nested deeply",
                              withRecord("\"MyMoney\":0", "\"MyMoney\":0,\"x\":" + std::string(100000, '[') +
                                                                std::string(100000, ']'))},
                      BadCase{"a save file nested deeply", std::string(100000, '[') + std::string(100000, ']')},
                      // What no play can make: money and counts below 0, a score below 0, an
                      // avatar in use that was never paid for.
                      BadCase{"money -1", withRecord("\"MyMoney\":0", "\"MyMoney\":-1")},
                      BadCase{"money INT32_MIN", withRecord("\"MyMoney\":0", "\"MyMoney\":-2147483648")},
                      BadCase{"total coins INT32_MIN", withRecord("\"MyTotalMoney\":0", "\"MyTotalMoney\":-2147483648")},
                      BadCase{"runs -5", withRecord("\"StatsRuns\":0", "\"StatsRuns\":-5")},
                      BadCase{"wrong answers -7", withRecord("\"WrongAnswers\":0", "\"WrongAnswers\":-7")},
                      BadCase{"high score -1", withRecord("\"MyScore\":0.0", "\"MyScore\":-1")},
                      BadCase{"high score -FLT_MAX", withRecord("\"MyScore\":0.0", "\"MyScore\":-3.4028235e38")},
                      BadCase{"avatar 17 in use unpaid",
                              withRecord({{"\"CurrentAvatarSave\":0,", "\"CurrentAvatarSave\":17,"},
                                          {"[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]"}})},
                      // The parser stops at a NUL byte: what comes before it must not pass for the file.
                      BadCase{"a record and a NUL byte", withRecord("\"MyMoney\":0", "\"MyMoney\":0") + std::string(1, '\0') + "garbage"},
                      BadCase{"a NUL byte inside the record",
                              withRecord("\"MyMoney\":0", "\"MyMoney\":0" + std::string(1, '\0') + " ")}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(SaveFile, AWriterKilledBeforeTheRenameLeavesTheOldRecord) {
    TempDir dir;
    platform::FileSaveStore store(dir.path.string());
    ASSERT_TRUE(store.write("old record").ok);
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        std::string next = "new record " + std::to_string(round) + std::string(rng() % 50000, 'x');
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::FileSaveStore s(dir.path.string());
            s.beforeRename = [] { _exit(9); };  // the power goes out between write and rename
            s.write(next);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_EQ(store.read().text, round == 0 ? "old record" : "kept " + std::to_string(round - 1));
        ASSERT_TRUE(store.write("kept " + std::to_string(round)).ok);
    }
}

TEST(SaveFile, AWriterKilledAtARandomMomentLeavesTheOldOrTheNewRecordWhole) {
    TempDir dir;
    platform::FileSaveStore store(dir.path.string());
    std::string a(200000, 'a'), b(300000, 'b');
    ASSERT_TRUE(store.write(a).ok);
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::FileSaveStore s(dir.path.string());
            for (int i = 0;; ++i) s.write(i % 2 ? a : b);
        }
        usleep(1000 + rng() % 20000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string got = store.read().text;
        EXPECT_TRUE(got == a || got == b) << "torn record of " << got.size() << " bytes";
    }
}

TEST(SavedRecord, AQuitBeforeTheFirstFrameKeepsTheShopAsItWas) {
    GameProcess g;
    g.frames(1);
    state::Btns.MyCoins = 20000;
    state::Btns.avatrChooseNum = 3;
    g.btns().BuyButton();
    g.relaunch();
    g.relaunch();  // no frame in between: the arrays are saved as the record gave them
    g.frames(1);
    EXPECT_EQ(g.btns().CharectersBuyMatrix[3][2], 0.0f);
    EXPECT_EQ(g.btns().CharectersBuyMatrix[2][2], 20000.0f);
    EXPECT_EQ(g.btns().CharectersBuyMatrix[0][1], 1.0f);
}

// Money, totals and statistics stop at the ends of a 32-bit count: a reward, a coin or a
// crash at the limit leaves it there, and the record saved reads back.
TEST(SavedRecord, CountsAtTheirLimitsStayThereAndSaveAsNumbers) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    GameProcess g;
    g.frames(1);
    state::Btns.MyCoins = kMax - 10;
    state::Btns.GiveMoneyFromAd = true;  // a money reward of 1000
    g.frames(2);
    EXPECT_EQ(state::Btns.MyCoins, kMax);
    EXPECT_EQ(g.text("UI/Hud/CoinsTxt"), "2,147,483,647");
    state::Btns.MainStatsRuns = kMax;
    g.startRun();
    EXPECT_EQ(state::Btns.MainStatsRuns, kMax);
    g.btns().MyHighScore = std::numeric_limits<float>::infinity();
    std::string saved = g.btns().OnSave();
    EXPECT_EQ(saved.find("null"), std::string::npos) << saved;
    g.relaunch();
    g.frames(1);
    EXPECT_EQ(state::Btns.MyCoins, kMax);
    EXPECT_EQ(g.btns().MyHighScore, std::numeric_limits<float>::max());
}

TEST(SavedRecord, TheScoreAtTheEndOfARunIsTheOneShownBestAndSaved) {
    // However the run ends, the runner may keep its speed behind the end screen (a question
    // left to run out does not stop it): the score must stand at what it was when the run
    // ended, there, in the menu's high score and in the saved record, however long the end
    // screen stays up.
    enum Way { TimeOut, WrongSideGivenUp, WrongSideRunOut };
    for (Way way : {TimeOut, WrongSideGivenUp, WrongSideRunOut}) {
        GameProcess g("city-calm");
        g.frames(1);
        g.startRun();
        auto* mp = g.engine->findComponent<MainPlayer>();
        ASSERT_TRUE(g.until([] { return state::Gameplay.QustionTime; }, 60)) << way;
        g.frames(10);
        if (way != TimeOut) {
            bool rightIsTrue = g.text("UI/Run/QustionPopUp/RightAnswerBtn/RightSentence") == mp->TrueQustion;
            ASSERT_TRUE(g.tap(rightIsTrue ? "UI/Run/QustionPopUp/LeftAnswerBtn" : "UI/Run/QustionPopUp/RightAnswerBtn"));
            ASSERT_TRUE(g.until([&] { return g.at("UI/Run/LastChancePopUp").active(); }, 10)) << way;
            if (way == WrongSideGivenUp) ASSERT_TRUE(g.tap("UI/Run/LastChancePopUp/GiveUpBtn"));
        }
        ASSERT_TRUE(g.until([] { return state::MainPlayer.RunOver; }, 20)) << way;
        float atEnd = state::Gameplay.Score;
        ASSERT_GT(atEnd, 0) << way;
        ASSERT_TRUE(g.until([&] { return g.at("UI/Run/LoseScreenPopUp").active(); }, 3)) << way;
        // Two minutes of the end screen, the house advertisement closed as a child would.
        for (int f = 0; f < 120 * 60; ++f) {
            if (g.engine->suspended()) g.engine->ads().player.skip();
            g.frames(1);
        }
        EXPECT_EQ(state::Gameplay.Score, atEnd) << way;
        EXPECT_EQ(state::Gameplay.HighScore, atEnd) << way;
        EXPECT_EQ(g.text("UI/Run/LoseScreenPopUp/EndGameScore"), Btns::WriteMyMoneyCorectly(atEnd)) << way;
        EXPECT_EQ(g.text("UI/Run/LoseScreenPopUp/HighScore"), Btns::WriteMyMoneyCorectly(atEnd)) << way;
        g.btns().OnEndGameSetActive();
        g.frames(2);
        EXPECT_EQ(g.btns().MyHighScore, atEnd) << way;
        EXPECT_EQ(g.btns().HighScoreTxt->text(), "High score: " + Btns::WriteMyMoneyCorectly(atEnd)) << way;
        g.relaunch();
        g.frames(1);
        ASSERT_TRUE(g.saves->record("Btns")) << way;
        EXPECT_FLOAT_EQ(nlohmann::json::parse(*g.saves->record("Btns"))["MyScore"].get<float>(), atEnd) << way;
    }
}

// The record a restart hands back is the one the save point before it wrote: it is taken
// from memory, not parsed again. What memory gives must be what parsing the text gives, for
// every record the game can write (odd scores, counts at their ends) and for those it must
// refuse, and a record written over the document kept from the last one must be the text a
// document made afresh writes.
TEST(SavedRecord, ARecordTakenFromMemoryIsWhatItsTextReads) {
    auto with = [](auto change) {
        Btns::SaveData d = Btns::FirstStartRecord();
        change(d);
        return d;
    };
    struct Row {
        const char* what;
        Btns::SaveData d;
    };
    const Row rows[] = {
        {"a first start", Btns::FirstStartRecord()},
        {"money, counts and levels", with([](Btns::SaveData& d) {
             d.MyMoney = 123456;
             d.MyTotalMoney = 2147483647;
             d.StatsRuns = 99;
             d.StatsCorrectAnswers = -3;
             d.WrongAnswers = 17;
             d.PlusMinusMax = 6;
             d.DoubleDivideMax = 10;
             d.GamplayLevelChoice = 4;
             d.StatsTotalCoinsEarned = 555;  // never written: the text holds 0
         })},
        {"another avatar in use, paid for", with([](Btns::SaveData& d) {
             d.BuyMatrixUsing[0] = 0;
             d.BuyMatrixUsing[3] = 1;
             d.BuyMatrixBought[3] = 0;
             d.CurrentAvatarSave = 3;
         })},
        {"a score of a tenth", with([](Btns::SaveData& d) { d.MyScore = 0.1f; })},
        {"the smallest score above 0", with([](Btns::SaveData& d) { d.MyScore = std::numeric_limits<float>::denorm_min(); })},
        {"the largest score", with([](Btns::SaveData& d) { d.MyScore = std::numeric_limits<float>::max(); })},
        {"an endless score", with([](Btns::SaveData& d) { d.MyScore = std::numeric_limits<float>::infinity(); })},
        {"no score at all", with([](Btns::SaveData& d) { d.MyScore = std::numeric_limits<float>::quiet_NaN(); })},
        {"a score below 0 (refused)", with([](Btns::SaveData& d) { d.MyScore = -1; })},
        {"money below 0 (refused)", with([](Btns::SaveData& d) { d.MyMoney = -1; })},
        {"an avatar that is no avatar (refused)", with([](Btns::SaveData& d) { d.CurrentAvatarSave = 18; })},
        {"a short avatar list (refused)", with([](Btns::SaveData& d) { d.BuyMatrixBought.pop_back(); })},
    };
    auto same = [](const Btns::SaveData& a, const Btns::SaveData& b) {
        return a.CurrentAvatarSave == b.CurrentAvatarSave && a.MyMoney == b.MyMoney && a.MyTotalMoney == b.MyTotalMoney &&
               a.StatsRuns == b.StatsRuns && a.StatsTotalCoinsEarned == b.StatsTotalCoinsEarned &&
               a.StatsCorrectAnswers == b.StatsCorrectAnswers && a.WrongAnswers == b.WrongAnswers &&
               a.MyScore == b.MyScore && a.PlusMinusMax == b.PlusMinusMax && a.DoubleDivideMax == b.DoubleDivideMax &&
               a.PresentageMax == b.PresentageMax && a.PresentageMin == b.PresentageMin &&
               a.GamplayLevelChoice == b.GamplayLevelChoice && a.BuyMatrixUsing == b.BuyMatrixUsing &&
               a.BuyMatrixBought == b.BuyMatrixBought;
    };
    // Each row is written twice: after the row before it (the kept document changed in place)
    // and after a record of another shape (the document made afresh).
    Btns::SaveData otherShape = Btns::FirstStartRecord();
    otherShape.BuyMatrixUsing.push_back(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string inPlace = Btns::RecordText(row.d);
        Btns::RecordText(otherShape);
        const std::string afresh = Btns::RecordText(row.d);
        EXPECT_EQ(inPlace, afresh);
        Btns::SaveData parsed;
        std::string parseProblem, memoryProblem;
        bool readable = Btns::ParseRecord(afresh, parsed, parseProblem);
        const Btns::SaveData* fromMemory = Btns::ReadRecord(afresh, memoryProblem);
        ASSERT_EQ(fromMemory != nullptr, readable) << parseProblem;
        if (readable) EXPECT_TRUE(same(*fromMemory, parsed));
        else EXPECT_EQ(memoryProblem, parseProblem);
    }
    // A text that is not the last one written is parsed: an older record, then a changed one.
    const std::string first = Btns::RecordText(rows[0].d);
    Btns::RecordText(rows[1].d);
    std::string problem;
    const Btns::SaveData* older = Btns::ReadRecord(first, problem);
    ASSERT_NE(older, nullptr) << problem;
    EXPECT_TRUE(same(*older, rows[0].d));
    std::string changed = first;
    changed.replace(changed.find("\"MyMoney\":0"), 11, "\"MyMoney\":7");
    const Btns::SaveData* edited = Btns::ReadRecord(changed, problem);
    ASSERT_NE(edited, nullptr) << problem;
    EXPECT_EQ(edited->MyMoney, 7);
}
