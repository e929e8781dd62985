// The game's settings: the two outgoing links and the advertising identifiers, game ids,
// test mode and load delay. Read once at launch from one file; scenes read them when they
// are built.
#pragma once

#include <cstddef>
#include <string>

namespace scene {

struct GameSettings {
    std::string privacyLink;
    std::string storeLink;
    std::string googleRewardedAndroid, googleInterstitialAndroid;
    std::string googleRewardedIos, googleInterstitialIos;
    std::string placementAndroidGameId, placementIosGameId, placementBannerGameId;
    bool placementTestMode = true;
    double adLoadDelay = 0.5;
};

// A settings file larger than this is refused unread.
inline constexpr std::size_t kSettingsMaxBytes = 1 << 20;

// Reads a settings file; false with the reason when it is missing or malformed.
bool loadSettings(const std::string& path, GameSettings& out, std::string& problem);
// The two halves: the file's text (a regular file within the cap), and what it says.
bool readSettingsFile(const std::string& path, std::string& text, std::string& problem);
bool parseSettings(const std::string& text, GameSettings& out, std::string& problem);

const GameSettings& settings();
void setSettings(const GameSettings& s);

}  // namespace scene
