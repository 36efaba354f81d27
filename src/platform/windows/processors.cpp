// Processors on Windows.
#include <windows.h>

#include <bit>

#include "platform/shared/reported_processors.hpp"
#include "platform/system.hpp"

namespace tarvello::platform {

unsigned usable_processors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    }
    return reported_processors();
}

}  // namespace tarvello::platform
