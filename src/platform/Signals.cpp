#include "platform/Signals.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void noteQuit(int sig) { gQuitSignal = sig; }
}  // namespace

const volatile std::sig_atomic_t* quitSignals() {
    static bool installed = [] {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = noteQuit;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            // Started with nohup: the hang-up stays ignored, so closing the terminal does not
            // end a long session.
            struct sigaction was;
            if (sig == SIGHUP && sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
            sigaction(sig, &sa, nullptr);
        }
        return true;
    }();
    (void)installed;
    return &gQuitSignal;
}

void sleepUnlessSignalled(double seconds) {
    if (!(seconds > 0)) return;
    seconds = std::min(seconds, 1.0);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    // Once: an interrupted sleep is not resumed (std::this_thread::sleep_for would resume it).
    ::nanosleep(&ts, nullptr);
}

}  // namespace platform
