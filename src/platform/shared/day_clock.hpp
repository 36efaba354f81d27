// Ticks since the start, from a counter of ticks since midnight that starts
// again at 0 every day, as the BIOS's does (1,573,040 a day). A reading
// below the one before means that a midnight has passed, and a day's ticks
// go on the count; the run reads the clock far more often than once a day.
#pragma once

#include <cstdint>

namespace tarvello::platform {

class DayClock {
public:
    static constexpr std::uint32_t ticks_per_day = 1'573'040;

    explicit DayClock(std::uint32_t first_reading) : start_(first_reading), last_(first_reading) {}

    // The ticks since the first reading, modulo 2^32, given the counter now.
    std::uint32_t ticks(std::uint32_t reading) {
        if (reading < last_) ++days_;
        last_ = reading;
        return days_ * ticks_per_day + reading - start_;
    }

private:
    std::uint32_t const start_;
    std::uint32_t last_;
    std::uint32_t days_ = 0;
};

}  // namespace tarvello::platform
