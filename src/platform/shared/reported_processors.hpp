// The processor count that the C++ library reports, for a platform that can
// tell no more, or where the system's own count cannot be had.
#pragma once

#include <thread>

namespace tarvello::platform {

// At least 1: the library reports 0 when it cannot tell.
inline unsigned reported_processors() {
    unsigned const reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace tarvello::platform
