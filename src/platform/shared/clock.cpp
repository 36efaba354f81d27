// The monotonic clock.
#include "platform/shared/clock.hpp"

#include <chrono>

namespace tarvello::platform {

// Reads steady_clock, so that setting the system's time does not disturb tick counts, and drops
// any fraction of a microsecond.
std::uint64_t monotonic_microseconds() {
    auto const since_start = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since_start).count());
}

}  // namespace tarvello::platform
