// Standard output and the end of the process, as every platform has them:
// each platform's output.cpp defines these for its own system (its
// output.hpp says how), and the services shared by all platforms build on
// them. A process has one standard output, so they name it rather than take
// it (doc/design.md, "How the run reaches its platform").
#pragma once

#include <string_view>

#include "platform/system.hpp"

namespace tarvello::platform {

// Puts text on standard output in call order; a failed write ends the
// process as the platform's output says.
void write_output(std::string_view text);

// The same for a large text (a block's listing), which the platform may
// write by itself rather than copy in (gathering.hpp: add_large).
void write_large_output(std::string_view text);

// Writes out whatever output is gathered.
void flush_output();

// Ends the process with status at once, leaving the terminal as the
// program found it; gathered output stays unwritten.
[[noreturn]] void exit_process(int status);

// Names the problem on standard error, after "tarvello: ", and ends the
// process with status 1; gathered output stays unwritten.
[[noreturn]] void fail_naming(std::string_view problem);

}  // namespace tarvello::platform
