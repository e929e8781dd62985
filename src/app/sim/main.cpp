// numberstreet-sim [--scene NAME] [--seed N] [--save-dir DIR] [SCRIPT]
// Runs a script from the file SCRIPT, or from standard input line by line; --help lists the
// verbs.
// Layer 6, an app on top: includes anything below; no other app includes it.
// (scripts/layers.sh checks every include against the layers.)
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/Paths.h"
#include "platform/Signals.h"
#include "scene/Scenes.h"
#include "scene/Settings.h"
#include "shared/Simulator.h"

namespace {
const char* kUsage =
    "usage: numberstreet-sim [--scene NAME] [--seed N] [--save-dir DIR] [--settings FILE] [--replay FILE] [SCRIPT]\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

// The usage and the verbs, from the table the script runs by.
int help() {
    std::cout << kUsage
              << "Runs the game frame by frame on a simulated 1080 x 1920 screen, one command a line from SCRIPT\n"
                 "or standard input (each line runs as soon as it is read).\n\nCommands:\n";
    sim::writeVerbs(std::cout, sim::Simulator::verbs());
    // A help that could not be written (a full disk, a closed pipe) is no success.
    if (!std::cout.flush()) {
        std::cerr << "numberstreet-sim: could not write the help to standard output\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    std::string script;
    std::string settingsFile = platform::executableDir() + "/settings.json";
    std::string replayFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--scene") {
            if (!value(v)) return usage();
            if (!scene::find(v)) {
                std::cerr << "numberstreet-sim: unknown scene '" << v << "'\n";
                return 2;
            }
            options.scene = v;
        } else if (a == "--seed") {
            if (!value(v)) return usage();
            auto r = std::from_chars(v.data(), v.data() + v.size(), options.seed);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                std::cerr << "numberstreet-sim: bad seed '" << v << "'\n";
                return 2;
            }
        } else if (a == "--save-dir") {
            if (!value(options.saveDir)) return usage();
            if (options.saveDir.empty()) {
                // An empty name must not fall back to the player's own save folder.
                std::cerr << "numberstreet-sim: --save-dir needs a folder, not an empty name\n";
                return 2;
            }
        } else if (a == "--replay") {
            if (!value(replayFile)) return usage();
        } else if (a == "--settings") {
            if (!value(settingsFile)) return usage();
        } else if (a == "-h" || a == "--help") {
            return help();
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage();
        } else if (script.empty()) {
            script = a;
        } else {
            return usage();
        }
    }

    // The settings are read once; without them the game does not start.
    scene::GameSettings settings;
    std::string problem;
    if (!scene::loadSettings(settingsFile, settings, problem)) {
        std::cerr << "numberstreet-sim: the settings file " << settingsFile << " " << problem << "\n";
        return 2;
    }
    scene::setSettings(settings);

    if (!replayFile.empty()) {
        sim::Replay r;
        if (!sim::Replay::readFile(replayFile, r, problem)) {
            std::cerr << "numberstreet-sim: the replay " << replayFile << " " << problem << "\n";
            return 2;
        }
        sim::Playback p = sim::play(r);
        std::cout << "replay_frames=" << p.frames << "\nreplay_hash=" << p.hash << "\n";
        return 0;
    }

    sim::Simulator simulator(options, std::cout, std::cerr);
    simulator.stopFlag = platform::quitSignals();
    if (script.empty() || script == "-") return simulator.run(std::cin);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "numberstreet-sim: cannot read '" << script << "'\n";
        return 2;
    }
    return simulator.run(in);
}
