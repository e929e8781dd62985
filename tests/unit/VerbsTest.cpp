// The script's verb table: a program that embeds the simulator adds its own rows beside the
// built-in ones, and every row is one that --help and the README can print.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "TempDir.h"
#include "game/state/State.h"
#include "shared/Simulator.h"

namespace {

struct AppScript {
    TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<sim::Simulator> s;
    std::vector<std::string> ran;  // what the app's rows were given
    AppScript() {
        state::resetAll();
        sim::Options o;
        o.scene = "straight";
        o.saveDir = dir.path.string();
        o.program = "numberstreet";
        s = std::make_unique<sim::Simulator>(o, out, err);
        // The window's verbs, as the desktop adds them; one shares its first word with a built-in.
        s->addVerb({.name = "screenshot", .usage = "screenshot FILE", .effect = "the window as a PNG", .least = 1,
                    .most = 1, .run = [this](const sim::Call& c) {
                        if (c.words[1] == "/nowhere/x.png") return c.fail(sim::Simulator::kError, "cannot write " + c.words[1]);
                        ran.push_back("screenshot " + c.words[1]);
                        return -1;
                    }});
        s->addVerb({.name = "window stats", .usage = "window stats", .effect = "frames so far",
                    .run = [this](const sim::Call&) {
                        ran.push_back("window stats");
                        return -1;
                    }});
        s->addVerb({.name = "print window", .usage = "print window", .effect = "the window's size",
                    .run = [this](const sim::Call& c) {
                        ran.push_back("print window at line " + std::to_string(c.line));
                        return -1;
                    }});
    }
    // The status of one line and what it said on the error stream.
    std::pair<int, std::string> line(const std::string& text, int number = 4) {
        err.str("");
        int r = s->runLine(text, number);
        return {r, err.str()};
    }
};

}  // namespace

TEST(VerbTable, AnAppsRowsRunBesideTheBuiltInOnesWithTheSameMessages) {
    AppScript a;
    struct Case {
        const char* line;
        int status;
        const char* said;
    } cases[] = {
        {"screenshot shot.png", -1, ""},
        {"screenshot", 2, "numberstreet: line 4: usage: screenshot FILE\n"},
        {"screenshot a.png b.png", 2, "numberstreet: line 4: usage: screenshot FILE\n"},
        {"screenshot /nowhere/x.png", 2, "numberstreet: line 4: cannot write /nowhere/x.png\n"},
        {"window stats", -1, ""},
        // Only the whole form is the app's: other words after `window` name no verb.
        {"window", 2, "numberstreet: line 4: unknown command 'window'\n"},
        {"window stats now", 2, "numberstreet: line 4: unknown command 'window'\n"},
        {"window frames", 2, "numberstreet: line 4: unknown command 'window'\n"},
        // A row whose first word is a built-in verb's takes its own form, and no other.
        {"print window", -1, ""},
        {"print Gameplay.avatarMovmantSpeed", -1, ""},
        {"print window now", 2, "numberstreet: line 4: unknown name 'window'\n"},
        {"print", 2, "numberstreet: line 4: usage: print NAME ...\n"},
    };
    for (const Case& c : cases) {
        auto [status, said] = a.line(c.line);
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_EQ(said, c.said) << c.line;
    }
    EXPECT_EQ(a.ran, (std::vector<std::string>{"screenshot shot.png", "window stats", "print window at line 4"}));
    EXPECT_EQ(a.out.str(), "Gameplay.avatarMovmantSpeed=5\n");
}

TEST(VerbTable, EveryRowIsOneHelpAndTheReadmeCanPrint) {
    std::set<std::string> names;
    for (const sim::Verb& v : sim::Simulator::verbs()) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(names.insert(v.name).second) << "two rows of one name: only the first would run";
        // The usage begins with the words that name the verb, as a line of the script does.
        EXPECT_EQ(v.usage.compare(0, v.name.size(), v.name), 0);
        EXPECT_TRUE(v.usage.size() == v.name.size() || v.usage[v.name.size()] == ' ');
        EXPECT_LE(0, v.least);
        EXPECT_LE(v.least, v.most);
        EXPECT_TRUE(v.run);
        // One line without doubled spaces: --help wraps it at its spaces and the README's
        // table, a cell on one line, reads back the same.
        EXPECT_FALSE(v.effect.empty());
        EXPECT_EQ(v.effect.find('\n'), std::string::npos);
        EXPECT_EQ(v.effect.find("  "), std::string::npos);
        EXPECT_NE(v.effect.front(), ' ');
        EXPECT_NE(v.effect.back(), ' ');
    }
    // Each row's usage comes out as a line of its own, and its effect wrapped within 80 columns.
    std::ostringstream help;
    sim::writeVerbs(help, sim::Simulator::verbs());
    std::istringstream lines(help.str());
    std::set<std::string> usages;
    for (std::string l; std::getline(lines, l);) {
        EXPECT_LE(l.size(), 80u) << l;
        if (l.rfind("      ", 0) != 0) usages.insert(l.substr(2));
    }
    for (const sim::Verb& v : sim::Simulator::verbs()) EXPECT_EQ(usages.count(v.usage), 1u) << v.usage;
}
