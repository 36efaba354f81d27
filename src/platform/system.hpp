// What the program and its tools ask of the system they run on, whichever it
// is, beside the run's services: each platform with threads gives the first
// two (linux/ or posix/ the first, posix/ and windows/ the second), and
// every platform the third (its output.cpp).
#pragma once

#include <string_view>

namespace tarvello::platform {

// The processors this process may use, at least 1: where the system tells
// (Linux, Windows), those its affinity mask lets it run on (which taskset or
// a container may make fewer than the machine has), and on Linux no more
// than a CPU quota's worth where one applies; elsewhere the count that the
// C++ library reports.
unsigned usable_processors();

// True when standard error goes to a terminal (a console on Windows).
bool standard_error_is_terminal();

// Writes all of text to standard error, each line feed as the platform's
// line end; a failure is ignored, as nothing is left to tell.
void write_standard_error(std::string_view text);

}  // namespace tarvello::platform
