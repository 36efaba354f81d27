// What the program and its tools ask of the system they run on, whichever it
// is: each platform's folder (posix/, windows/) gives these.
#pragma once

namespace tarvello::platform {

// The processors this process may use: those its affinity mask lets it run
// on (which taskset or a container may make fewer than the machine has), and
// no more than a CPU quota's worth where one applies; at least 1.
unsigned usable_processors();

// True when standard error goes to a terminal (a console on Windows).
bool standard_error_is_terminal();

}  // namespace tarvello::platform
