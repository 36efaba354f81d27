// Standard output on MS-DOS, the whole of it: where text goes, when it is
// written, what a failed write does, and what Ctrl-C does with text not yet
// written. It goes to handle 1, with CR LF line ends.
//
// - Where: on a device (the console) each text is written as it comes, so
//   a watcher sees every prime the moment it is found. Redirected to a
//   file, it is gathered (platform/shared/gathering.hpp) into pieces of 4
//   KiB.
// - When: a piece is written once the next text would not fit, and
//   everything is out before the report and any exit (flush_output, called
//   by the services' end_process). DOS runs one program at a time, so
//   nobody waits for the text, and none of it is ever stale.
// - A write that fails or falls short (a full disk) names the problem on
//   standard error and ends the program with status 1.
// - Ctrl-C and Ctrl-Break reach a handler of interrupt 23h: it writes out
//   what is gathered, which is complete at every moment, and has DOS end
//   the program as it would without one.
#pragma once

#include <string_view>

#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

// 4 KiB: a write every 256 fields, in a segment that holds the whole
// program.
using OutputGathering = BasicGathering<4 * 1024, PlainCount>;
// What is gathered, named here rather than handed about: the listing's fields
// go into it at an address that is a constant (GatheredFields), and the
// Ctrl-C handler, which cannot be handed an object, writes it out.
extern OutputGathering gathered_output;

// Looks once at what standard output is, and installs the Ctrl-C handler.
// Before any other call.
void start_output();

using GatheredOutputFields = GatheredFields<gathered_output, write_output>;

}  // namespace tarvello::platform
