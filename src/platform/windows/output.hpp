// Standard output on Windows, the whole of it: where text goes, when it is
// written, what a failed write does, and what Ctrl-C does with text not yet
// written. Every line feed goes out as CR LF, the line end of the Windows
// console.
//
// - Where: on a console each text is written as it comes, so a watcher sees
//   every prime the moment it is found. Elsewhere (a file, a pipe) it is
//   gathered (platform/shared/gathering.hpp) into pieces of 32 KiB.
// - When: a piece is written once the next text would not fit; text that
//   has waited 25 ms goes out between candidates (flush_stale_output); and
//   everything is out before the process exits (flush_output, called by
//   the services' end_process).
// - A failed write ends the process with status 1: quietly when the reader
//   went away (a closed pipe), with the error on standard error otherwise.
//   A short write is no failure: write_all goes on with the rest.
// - Ctrl-C, Ctrl-Break and the console window being closed reach
//   on_console_control, on a thread of the console's: it writes out what is
//   gathered, which is complete at every moment, unless the run is writing
//   it then, and ends the process with STATUS_CONTROL_C_EXIT.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

// What is gathered, named here rather than handed about: the listing's fields
// go into it at an address that is a constant (GatheredFields), and the
// console's handler, which cannot be handed an object, writes it out.
// Pieces of up to 32 KiB: a write every couple of thousand fields.
using OutputGathering = BasicGathering<32 * 1024>;
extern OutputGathering gathered_output;

// Looks once at what standard output is, and handles Ctrl-C, Ctrl-Break and
// the console window being closed. Before any other call.
void start_output();

// The console's handler of those events, on a thread of the console's: it
// writes out what is gathered and ends the process with
// STATUS_CONTROL_C_EXIT. Declared for tests, which call it as the console
// would.
BOOL WINAPI on_console_control(DWORD event);

// Writes out gathered text that has waited too long (gathering.hpp).
void flush_stale_output();

using GatheredOutputFields = GatheredFields<gathered_output, write_output>;

}  // namespace tarvello::platform
