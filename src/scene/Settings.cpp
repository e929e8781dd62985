/*
 * Turns a JSON settings file into a GameSettings and keeps one process-wide copy of the settings
 * in force. Loading runs from the bounded file read through a check of the raw text to the parse
 * and the validation of each field. The result goes to the caller's struct; settings() changes
 * when setSettings is called with it.
 */
#include "scene/Settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Files.h"
#include "engine/JsonDepth.h"

namespace scene {

namespace {
GameSettings& current() {
    static GameSettings s;
    return s;
}
}  // namespace

const GameSettings& settings() { return current(); }
void setSettings(const GameSettings& s) { current() = s; }

bool loadSettings(const std::string& path, GameSettings& out, std::string& problem) {
    std::string text;
    if (!readSettingsFile(path, text, problem)) return false;
    return parseSettings(text, out, problem);
}

bool readSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    return engine::readRegularFile(path, kSettingsMaxBytes, text, problem);
}

bool parseSettings(const std::string& contents, GameSettings& out, std::string& problem) {
    std::string why;
    if (!engine::jsonTextReadable(contents, why)) {
        // "holds a NUL byte", "nests deeper than 32 levels": the sentence begins with the file.
        problem = why.substr(3);
        return false;
    }
    // The false turns parse exceptions off: bad text gives a discarded value, which is no object
    // and is refused just below.
    nlohmann::json j = nlohmann::json::parse(contents, nullptr, false);
    if (!j.is_object()) {
        problem = "is not a JSON object";
        return false;
    }
    // Filled as a local and copied to out at the very end, so a refused text leaves the caller's
    // settings as they were.
    GameSettings s;
    auto text = [&](const nlohmann::json& obj, const char* where, const char* key, std::string& field) {
        // The key is looked for before obj[key], since indexing a const object by an absent key is
        // undefined.
        if (!obj.is_object() || !obj.contains(key) || !obj[key].is_string()) {
            problem = std::string(where) + key + " is missing or not a text";
            return false;
        }
        field = obj[key].get<std::string>();
        return true;
    };
    // An absent section becomes null, which text() refuses under its first field's name, for
    // example google.rewardedAdUnitAndroid.
    const auto& g = j.contains("google") ? j["google"] : nlohmann::json();
    const auto& p = j.contains("placement") ? j["placement"] : nlohmann::json();
    if (!text(j, "", "privacyLink", s.privacyLink) || !text(j, "", "storeLink", s.storeLink) ||
        !text(g, "google.", "rewardedAdUnitAndroid", s.googleRewardedAndroid) ||
        !text(g, "google.", "interstitialAdUnitAndroid", s.googleInterstitialAndroid) ||
        !text(g, "google.", "rewardedAdUnitIos", s.googleRewardedIos) ||
        !text(g, "google.", "interstitialAdUnitIos", s.googleInterstitialIos) ||
        !text(p, "placement.", "androidGameId", s.placementAndroidGameId) ||
        !text(p, "placement.", "iOsGameId", s.placementIosGameId) ||
        !text(p, "placement.", "bannerGameId", s.placementBannerGameId))
        return false;
    if (!p.contains("testMode") || !p["testMode"].is_boolean()) {
        problem = "placement.testMode is missing or not true or false";
        return false;
    }
    s.placementTestMode = p["testMode"].get<bool>();
    // Both ends are allowed: 0 and 60 pass, 60.5 does not.
    if (!j.contains("adLoadDelay") || !j["adLoadDelay"].is_number() || j["adLoadDelay"].get<double>() < 0 ||
        j["adLoadDelay"].get<double>() > 60) {
        problem = "adLoadDelay is missing or not a number of seconds from 0 to 60";
        return false;
    }
    s.adLoadDelay = j["adLoadDelay"].get<double>();
    // rfind from position 0 can match just at the start, so this tests the prefix; an empty link
    // fails it.
    for (const std::string* link : {&s.privacyLink, &s.storeLink})
        if (link->rfind("https://", 0) != 0 && link->rfind("http://", 0) != 0) {
            problem = "the links must be http or https addresses";
            return false;
        }
    out = s;
    return true;
}

}  // namespace scene
