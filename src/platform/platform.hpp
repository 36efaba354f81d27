// What the program asks of its platform before a run: how many processors it
// may use, and the services of the run. Each platform's folder (posix/,
// windows/) gives both; nothing outside those folders knows which one runs.
#pragma once

#include "services.hpp"

// The run is built for the platform's own final class of services, so that
// the pass calls them directly.
#if defined(_WIN32)
#include "windows/windows_services.hpp"
namespace tarvello::platform {
using PlatformServices = WindowsServices;
}
#else
#include "posix/posix_services.hpp"
namespace tarvello::platform {
using PlatformServices = PosixServices;
}
#endif

namespace tarvello::platform {

// The processors this process may use: those its affinity mask lets it run
// on (which taskset or a container may make fewer than the machine has), and
// no more than a CPU quota's worth where one applies; at least 1.
unsigned usable_processors();

// True when standard error goes to a terminal (a console on Windows).
bool standard_error_is_terminal();

// The services of this process's run, with threads threads for it in all;
// started on the first call, for the life of the process.
PlatformServices& start_services(unsigned threads);

}  // namespace tarvello::platform
