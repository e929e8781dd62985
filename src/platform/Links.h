// Opening the game's links (privacy policy, store page) on the desktop: the desktop's URL
// handler is started directly, with the link as its one argument, so nothing in a link is
// ever read by a shell. The engine checks first that it is an http or https address.
#pragma once

#include <string>

namespace platform {

// The desktop's handler of links: NS_URL_HANDLER when set (tests), else xdg-open.
std::string urlHandler();
// Starts `handler` on `url` without waiting for it; false when it could not be started.
bool openWithHandler(const std::string& handler, const std::string& url);

}  // namespace platform
