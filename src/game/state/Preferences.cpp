#include "game/state/Preferences.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace state {

namespace {

std::string render(bool withUnknown) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["vibration"] = Preferences.vibration;
    j["hintsRightAnswers"] = Preferences.hintsRightAnswers;
    j["LearningMode"] = Preferences.LearningMode;
    j["QuestionClock"] = Preferences.QuestionClock;
    if (withUnknown) {
        nlohmann::ordered_json extra = nlohmann::ordered_json::parse(Preferences.unknown, nullptr, false);
        if (extra.is_object())
            for (auto& [key, value] : extra.items())
                if (!j.contains(key)) j[key] = value;
    }
    return j.dump();
}

// The preferences as this session read them: what it changed since is its own.
PreferencesRecord gAsRead;
// The log said that the preferences wait for the save to be this copy's.
bool gToldHeld = false;

// Another copy of the game held the save and has let it go: what it stored is read, this
// session's changes are laid onto it and written.
void takeOverPreferences(engine::Engine& e) {
    engine::PrefsStore* store = e.prefsStore();
    if (!store) return;
    PreferencesRecord mine = Preferences, began = gAsRead;
    std::optional<std::string> text = store->read();
    std::string problem;
    if (!text) {
        if (!store->readProblem().empty()) return;  // not ours to write over; this session keeps its own
        Preferences = {};
    } else if (!applyPreferences(*text, problem)) {
        e.log().write("the preferences the other copy saved could not all be read (" + problem + ")");
    }
    if (mine.vibration != began.vibration) Preferences.vibration = mine.vibration;
    if (mine.LearningMode != began.LearningMode) Preferences.LearningMode = mine.LearningMode;
    if (mine.QuestionClock != began.QuestionClock) Preferences.QuestionClock = mine.QuestionClock;
    Preferences.hintsRightAnswers = std::max(Preferences.hintsRightAnswers, mine.hintsRightAnswers);
    gAsRead = Preferences;
    if (!text || render(true) != *text) savePreferences(e);
}

}  // namespace

std::string renderPreferences() { return render(true); }

bool applyPreferences(const std::string& text, std::string& problem) {
    Preferences = {};
    // Copying or writing back a value nested a hundred thousand levels deep would overflow
    // the stack.
    if (!engine::jsonTextReadable(text, problem)) return false;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) {
        problem = "it is not a JSON object";
        return false;
    }
    bool ok = true;
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();
    for (auto& [key, value] : j.items()) {
        if (key == "vibration") {
            if (value.is_boolean()) {
                Preferences.vibration = value.get<bool>();
            } else {
                ok = false;
                problem = "\"vibration\" is not true or false";
            }
        } else if (key == "LearningMode" || key == "QuestionClock") {
            if (value.is_boolean()) {
                (key == "LearningMode" ? Preferences.LearningMode : Preferences.QuestionClock) = value.get<bool>();
            } else {
                ok = false;
                problem = "\"" + key + "\" is not true or false";
            }
        } else if (key == "hintsRightAnswers") {
            if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                value.get<std::int64_t>() <= 1000) {
                Preferences.hintsRightAnswers = value.get<std::int32_t>();
            } else {
                ok = false;
                problem = "\"hintsRightAnswers\" is not a count from 0 to 1000";
            }
        } else {
            unknown[key] = value;
        }
    }
    Preferences.unknown = unknown.dump();
    return ok;
}

void loadPreferences(engine::Engine& e) {
    Preferences = {};
    gAsRead = {};
    gToldHeld = false;
    engine::PrefsStore* store = e.prefsStore();
    if (!store) return;
    if (engine::SaveSystem* saves = e.saveSystem()) saves->afterTakeOver = takeOverPreferences;
    std::optional<std::string> text = store->read();
    if (!text) {
        if (std::string problem = store->readProblem(); !problem.empty())
            e.log().write("the preferences could not be read (" + problem +
                          "); they start as on a first start and are not saved over it");
        return;
    }
    std::string problem;
    if (!applyPreferences(*text, problem))
        e.log().write("the preferences could not all be read (" + problem +
                      "); the rest start as on a first start");
    gAsRead = Preferences;
}

bool savePreferences(engine::Engine& e) {
    engine::PrefsStore* store = e.prefsStore();
    if (!store) return true;
    if (engine::SaveSystem* saves = e.saveSystem(); saves && saves->heldElsewhere()) {
        // Written once this copy takes the save over from the other one; said once.
        if (!gToldHeld)
            e.log().write("the preferences are kept for when this copy may save (another copy of the game holds the save)");
        gToldHeld = true;
        return false;
    }
    std::string text = render(true);
    if (text.size() > store->mostBytes()) {
        // The store would not read a text over its cap at the next start.
        text = render(false);
        Preferences.unknown = "{}";
        e.log().write("preferences this version does not know were left out, so that they stay within " +
                      std::to_string(store->mostBytes() >> 20) + " MB");
    }
    if (store->write(text)) return true;
    e.log().write("the preferences could not be saved");
    return false;
}

}  // namespace state
