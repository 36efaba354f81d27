// The primes 2 to 13, which the wheel never produces.
#pragma once

#include <cstdint>

#include "run/internal/request.hpp"
#include "services/services.hpp"

namespace tarvello {

struct SmallPrimes {
    std::uint32_t listed;  // how many were listed
    bool ended;            // the ending value came among them: the run ends here
};

// Lists those of 2, 3, 5, 7, 11 and 13 that are not below request.start, as far
// as the count bound and the ending value allow. Unless the ending value
// came first, the run goes on at 17.
SmallPrimes list_small_primes(Request const& request, Services& services);

}  // namespace tarvello
