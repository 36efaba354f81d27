// The terminal on standard input during a run: keys count without Enter and
// are not echoed into the list, and the terminal gets back the modes it had
// on every way out. Only the foreground may change the modes: a background
// process that tried would be stopped by SIGTTOU, and the terminal is not
// its own to change. Everything here is async-signal-safe but take_terminal.
#pragma once

namespace tarvello::platform {

// Remembers fd as the terminal if it is one, and takes it for the run if
// this process is in its foreground. False when fd is no terminal.
bool take_terminal(int fd);

// Takes the terminal for the run if this process is in its foreground now
// and the run's modes are not already in effect; the modes to give back are
// those the terminal has at this moment.
void apply_run_modes();

// Gives the terminal back in the modes it had; nothing if the run's modes are
// not in effect.
void restore_shell_modes();

// True when the run's modes are in effect, or when there is no terminal to
// take: nothing more to do. Costs no system call.
bool run_modes_settled();

// True when the terminal is there and this process is in its foreground.
bool terminal_in_foreground();

}  // namespace tarvello::platform
