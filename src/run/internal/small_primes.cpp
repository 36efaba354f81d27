// The primes below the wheel.
#include "run/internal/small_primes.hpp"

#include "run/internal/field.hpp"
#include "wheel/gaps.hpp"

namespace tarvello {

// Filters the table below the wheel by the request's bounds, writing as it goes.
SmallPrimes list_small_primes(Request const& request, Services& services) {
    std::uint32_t listed = 0;
    for (std::uint32_t const p : wheel::primes_below_wheel) {
        if (p < request.start) continue;
        if (listed >= request.count_bound) break;
        if (request.ending_value != 0 && p > request.ending_value) return {listed, true};
        ++listed;
        services.write(Field(p).text());
    }
    // Ending values 13 to 16 also get here; the passes then stop at 17.
    return {listed, false};
}

}  // namespace tarvello
