// The requests to quit that reach a desktop program from outside (SIGTERM, SIGINT, SIGHUP:
// a kill, Ctrl+C, a closed terminal or the end of a session). The handler only notes the
// signal; the program's loop sees it, saves and quits as when the window is closed.
#pragma once

#include <csignal>

namespace platform {

// Installs the handlers (once) and returns the flag they set: 0 until a signal came, then
// its number. Blocking reads are interrupted rather than resumed, so a program waiting for
// its next line sees the request at once.
const volatile std::sig_atomic_t* quitSignals();

// Sleeps up to `seconds` (nothing for less than 0, at most a second): a signal that comes
// meanwhile ends the sleep at once, so a request to quit is never kept waiting.
void sleepUnlessSignalled(double seconds);

}  // namespace platform
