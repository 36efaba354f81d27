// The search run: from the run state to the listed primes and the closing
// report of elapsed ticks.
#pragma once

#include <cstdint>

#include "run_state.hpp"
#include "services.hpp"

namespace tarvello {

// Lists primes from the start value until the count bound, the ending value,
// a keystroke or the top of the 32-bit range ends the run, then reports.
[[noreturn]] void run_search(RunState state, Services& services);

// Writes the ticks elapsed since strt and ends the process with status 0.
[[noreturn]] void quit(std::uint32_t strt, Services& services);

}  // namespace tarvello
