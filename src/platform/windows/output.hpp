// Standard output on Windows. Every line feed goes out as CR LF, the line
// end of the Windows console. On a console each piece of text is written at
// once, so a watcher sees every prime the moment it is found; elsewhere (a
// file, a pipe) text is gathered into larger writes, none of it waiting
// long, and all of it out before the process exits or Ctrl-C ends it.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

// What is gathered for standard output, for the passes' fields and for
// Ctrl-C.
extern Gathering gathered_output;

// Looks once at what standard output is, and handles Ctrl-C, Ctrl-Break and
// the console window being closed. Before any other call.
void start_output();

// The console's handler of those events, on a thread of the console's: it
// writes out what is gathered and ends the process with
// STATUS_CONTROL_C_EXIT. Declared for tests, which call it as the console
// would.
BOOL WINAPI on_console_control(DWORD event);

// A failed write of write_output or flush_output (output.hpp) ends the
// process with status 1: quietly when the reader went away (a closed pipe),
// and with the error on standard error otherwise.
void flush_stale_output();

using GatheredOutputFields = GatheredFields<gathered_output, write_output>;

}  // namespace tarvello::platform
