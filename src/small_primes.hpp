// The primes 2 to 13, which the wheel never produces.
#pragma once

#include <cstdint>

#include "run_state.hpp"
#include "services.hpp"

namespace tarvello {

// Lists those of 2, 3, 5, 7, 11 and 13 that are not below state.prime, as far
// as the count bound and the ending value allow, and returns how many it
// listed. Ends the run through quit at the ending value; otherwise the run
// goes on at 17.
std::uint32_t list_small_primes(RunState const& state, Services& services);

}  // namespace tarvello
