// What the program and its tools ask of the system they run on, whichever it
// is: each platform with threads gives these (linux/ or posix/ the first,
// posix/ and windows/ the second).
#pragma once

namespace tarvello::platform {

// The processors this process may use, at least 1: where the system tells
// (Linux, Windows), those its affinity mask lets it run on (which taskset or
// a container may make fewer than the machine has), and on Linux no more
// than a CPU quota's worth where one applies; elsewhere the count that the
// C++ library reports.
unsigned usable_processors();

// True when standard error goes to a terminal (a console on Windows).
bool standard_error_is_terminal();

}  // namespace tarvello::platform
