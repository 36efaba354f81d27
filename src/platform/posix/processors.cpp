// The processors this process may use, on a POSIX system other than Linux:
// the count that the C++ library reports, having no portable way to read an
// affinity mask or a quota.
#include <thread>

#include "platform/shared/system.hpp"

namespace tarvello::platform {

unsigned usable_processors() {
    unsigned const reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace tarvello::platform
