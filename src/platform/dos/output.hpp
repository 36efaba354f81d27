// Standard output on MS-DOS, to handle 1, with CR LF line ends. On a device
// (the console) each piece of text is written at once, so a watcher sees
// every prime the moment it is found. Redirected to a file, text is
// gathered into larger writes: DOS runs one program at a time, so nobody
// waits for it, and all of it is written before the report and any exit.
#pragma once

#include <string_view>

#include "platform/shared/gathering.hpp"
#include "platform/shared/output.hpp"

namespace tarvello::platform {

// 4 KiB: a write every 256 fields, in a segment that holds the whole
// program.
using OutputGathering = BasicGathering<4 * 1024, UnsharedCount>;
extern OutputGathering gathered_output;

// Looks once at what standard output is, and has Ctrl-C and Ctrl-Break
// write out what is gathered before DOS ends the program on them. Before
// any other call. A write of write_output or flush_output (output.hpp) that
// fails or falls short (a full disk) names the problem on standard error and
// ends the program with status 1.
void start_output();

using GatheredOutputFields = GatheredFields<gathered_output, write_output>;

}  // namespace tarvello::platform
