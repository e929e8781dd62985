#include "platform/Links.h"

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace platform {

std::string urlHandler() {
    const char* h = std::getenv("NS_URL_HANDLER");
    return h && *h ? h : "xdg-open";
}

bool openWithHandler(const std::string& handler, const std::string& url) {
#ifdef __EMSCRIPTEN__
    (void)handler;
    (void)url;
    return false;
#else
    std::string program = handler, link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The handler may take its time (a browser starting): it is waited for on the side, so
    // the game goes on and no finished handler is left behind as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace platform
