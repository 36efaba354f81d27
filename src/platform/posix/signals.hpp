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

}  // namespace tarvello::platform
