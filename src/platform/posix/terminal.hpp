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

}  // namespace tarvello::platform
