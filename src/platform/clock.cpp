// The tick clock on a monotonic clock.
#include "clock.hpp"

namespace tarvello::platform {

std::uint32_t TickClock::ticks() const {
    auto const since_start = std::chrono::steady_clock::now() - start_;
    auto const us = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since_start).count());
    return static_cast<std::uint32_t>(ticks_from_microseconds(us));
}

}  // namespace tarvello::platform
