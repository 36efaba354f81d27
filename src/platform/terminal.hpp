// The terminal on standard input during a run: keys count without Enter and
// are not echoed into the list, and the terminal gets back the modes it had
// on every way out, signals and job control included.
#pragma once

namespace tarvello::platform {

// When fd is a terminal: takes it for the run if this process is in the
// foreground, and handles the signals that end or stop the process so that
// the terminal is given back first. A process started in the background
// leaves the modes alone until it is brought to the foreground.
void take_terminal(int fd);

// Gives the terminal back in the modes it had; does nothing if the run's
// modes are not in effect. For the last steps before the process exits.
void give_back_terminal();

// Gives the terminal back and ends the process by sig, as if it had not been
// caught (so that a calling shell sees the signal).
[[noreturn]] void end_by_signal(int sig);

}  // namespace tarvello::platform
