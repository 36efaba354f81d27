// The primes below the wheel.
#include "small_primes.hpp"

#include <array>

#include "field.hpp"

namespace tarvello {

namespace {

// Kept ascending, since the loop below stops at the first prime past a bound.
constexpr std::array<std::uint32_t, 6> smallest_primes{2, 3, 5, 7, 11, 13};

}  // namespace

SmallPrimes list_small_primes(Request const& request, Services& services) {
    std::uint32_t listed = 0;
    for (std::uint32_t const p : smallest_primes) {
        if (p < request.start) continue;
        if (listed >= request.count_bound) break;
        // An ending value of 0 sets no limit. With start 4, ending value 10 and a count bound
        // above 2, 5 and 7 are listed, then 11 returns {2, true}.
        if (request.ending_value != 0 && p > request.ending_value) return {listed, true};
        ++listed;
        services.write(Field(p).text());
    }
    return {listed, false};
}

}  // namespace tarvello
