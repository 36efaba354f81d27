// The signals that end or stop the process: before they take effect, the
// terminal gets its modes back and gathered output goes out.
#pragma once

namespace tarvello::platform {

// Handles the signals that end the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE). With take_modes, also takes the terminal on fd if it is
// one, and handles Ctrl-Z and continuing for it. A signal the process was
// started with ignored (nohup, a background job without job control) stays
// ignored.
void start_signal_handling(int fd, bool take_modes);

// Takes the terminal's modes for the run if it may and has found itself in
// the foreground without them: a job that was running in the background
// when the shell's fg handed it the terminal gets no signal to say so.
// Costs no system call once the modes are taken.
void follow_the_foreground();

// Gives the terminal back and ends the process by sig, as if it had not been
// caught (so that a calling shell sees the signal).
[[noreturn]] void end_by_signal(int sig);

// The last steps before an exit: no handler runs any more, and the terminal
// has its modes back.
void prepare_exit();

}  // namespace tarvello::platform
