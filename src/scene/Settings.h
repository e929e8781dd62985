// The game's settings: the two outgoing links and, with the advertising, its identifiers.
// Read once at launch; scenes read them when they are built.
#pragma once

#include <string>

namespace scene {

struct GameSettings {
    std::string privacyLink = "https://example.org/numberstreet/privacy";
    std::string storeLink = "https://example.org/numberstreet/store";
};

const GameSettings& settings();
void setSettings(const GameSettings& s);

}  // namespace scene
