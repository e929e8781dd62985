#include "game/state/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace state {

std::string renderPreferences() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["vibration"] = Preferences.vibration;
    j["hintsRightAnswers"] = Preferences.hintsRightAnswers;
    nlohmann::ordered_json extra = nlohmann::ordered_json::parse(Preferences.unknown, nullptr, false);
    if (extra.is_object())
        for (auto& [key, value] : extra.items())
            if (!j.contains(key)) j[key] = value;
    return j.dump();
}

bool applyPreferences(const std::string& text, std::string& problem) {
    Preferences = {};
    // Copying or writing back a value nested a hundred thousand levels deep would overflow
    // the stack.
    if (!engine::jsonDepthWithin(text, engine::kJsonDepthLimit)) {
        problem = "it is nested too deeply";
        return false;
    }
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
    engine::PrefsStore* store = e.prefsStore();
    if (!store) return;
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
}

bool savePreferences(engine::Engine& e) {
    engine::PrefsStore* store = e.prefsStore();
    if (!store) return true;
    if (store->write(renderPreferences())) return true;
    e.log().write("the preferences could not be saved");
    return false;
}

}  // namespace state
