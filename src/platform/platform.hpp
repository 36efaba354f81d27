// What the program asks of its platform before a run: the services of the
// run, and on a platform with threads how many processors it may use. The
// build chooses the platform (TARVELLO_PLATFORM in CMakeLists.txt) and says
// which by one definition; nothing outside this layer knows which one runs.
// This header gathers them for the program; the platforms' own files do
// not include it.
#pragma once

// The run is built for the platform's own final class of services, so that
// the listing calls them directly. main makes them, once, from the platform's
// settings (with threads, how many the run may use), and they last as long
// as the process: the run never returns.
#if defined(TARVELLO_PLATFORM_DOS)
#include "platform/dos/dos_services.hpp"
namespace tarvello::platform {
using PlatformServices = DosServices;
}
#elif defined(TARVELLO_PLATFORM_WINDOWS)
#include "platform/system.hpp"
#include "platform/windows/windows_services.hpp"
namespace tarvello::platform {
using PlatformServices = WindowsServices;
}
#elif defined(TARVELLO_PLATFORM_POSIX)
#include "platform/posix/posix_services.hpp"
#include "platform/system.hpp"
namespace tarvello::platform {
using PlatformServices = PosixServices;
}
#else
#error "the build names no platform"
#endif
