// Standard output. On a terminal each piece of text is written at once, so a
// watcher sees every prime the moment it is found. Elsewhere (a file, a
// pipe) text is gathered into larger writes; none of it waits long, and all
// of it is out before the process exits or a signal ends it.
#pragma once

#include <string_view>

namespace tarvello::platform {

// Looks once at what fd is. Before any other call.
void start_output(int fd);

// A failed write ends the process: a reader that went away ends it quietly
// by SIGPIPE; any other error is named on standard error and the status is 1.
void write_output(std::string_view text);
void flush_output();

// Flushes gathered text that has waited for stale_after or longer.
void flush_stale_output();

// What a signal handler can do: write out the gathered text, ignoring errors.
void flush_output_from_signal();

}  // namespace tarvello::platform
