// How the process ends on POSIX: by a signal, as if it had not been caught,
// or by an exit; either way with the terminal's modes given back first.
// Standard output and the signal handlers both end it so, and neither
// knows the other for it.
#pragma once

#include <signal.h>

#include <array>

namespace tarvello::platform {

// Signals whose default action ends the process.
inline constexpr std::array<int, 5> ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The signals the program handles: the ending signals, Ctrl-Z's and
// continuing.
sigset_t handled_signals();

// Delivers sig with its default action now (and returns, where that
// action is to stop, once the process is continued).
void raise_unhandled(int sig);

// Gives the terminal back and ends the process by sig, as if it had not been
// caught (so that a calling shell sees the signal).
[[noreturn]] void end_by_signal(int sig);

// The last steps before an exit: no handler runs any more, and the terminal
// has its modes back.
void prepare_exit();

}  // namespace tarvello::platform
