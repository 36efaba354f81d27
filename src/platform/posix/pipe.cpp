// Pipes on other POSIX systems: their size is the system's alone.
#include "platform/posix/pipe.hpp"

namespace tarvello::platform {

void widen_pipe(int, std::size_t) {}

}  // namespace tarvello::platform
