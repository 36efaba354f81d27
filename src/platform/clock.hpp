// The tick clock: timer ticks since program start at 1,573,040 a day.
#pragma once

#include <chrono>
#include <cstdint>

namespace tarvello::platform {

class TickClock {
public:
    TickClock() : start_(std::chrono::steady_clock::now()) {}

    // Ticks since construction, modulo 2^32.
    std::uint32_t ticks() const;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace tarvello::platform
