// tarvello's exit statuses, as the man page lists them.
#pragma once

namespace tarvello::exit_status {

// Every run that ends by itself or by a key, the usage text and "Wrong
// arguments" included.
inline constexpr int success = 0;

// Standard output could not be written, or the search could not have the
// memory it needs: the problem is named on standard error.
inline constexpr int failure = 1;

// TARVELLO_THREADS or TARVELLO_KERNEL was refused, before anything was
// written.
inline constexpr int refused_setting = 2;

// A signal that ends the process (Ctrl-C, a closed pipe) ends it as if the
// program had not caught it, so that a calling shell sees the signal; only
// if that cannot happen, this status, the one a shell reports for it.
constexpr int by_signal(int signal_number) { return 128 + signal_number; }

// Windows: Ctrl-C, Ctrl-Break or the console closed, the status with which
// Windows programs end on them, as a console user and a batch file expect.
inline constexpr unsigned long windows_control_c = 0xC000013AUL;

}  // namespace tarvello::exit_status
