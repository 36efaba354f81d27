// Processors on Windows.
#include <windows.h>

#include <bit>
#include <thread>

#include "platform/shared/system.hpp"

namespace tarvello::platform {

unsigned usable_processors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    }
    unsigned const reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace tarvello::platform
