// What the program asks of its platform before a run: how many processors it
// may use, and the services of the run. Each platform's folder (posix/,
// windows/, dos/) gives them, DOS the services alone; nothing outside those
// folders knows which one runs. This header gathers them for the program;
// the platforms' own files do not include it.
#pragma once

#include "services.hpp"
#include "system.hpp"

// The run is built for the platform's own final class of services, so that
// the pass calls them directly; its header declares start_services, which
// starts them on the first call, for the life of the process.
#if defined(TARVELLO_PLATFORM_DOS)
#include "dos/dos_services.hpp"
namespace tarvello::platform {
using PlatformServices = DosServices;
}
#elif defined(_WIN32)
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
