// The primes below the wheel.
#include "small_primes.hpp"

#include <array>

#include "field.hpp"
#include "search.hpp"

namespace tarvello {

namespace {

constexpr std::array<std::uint32_t, 6> smlp{2, 3, 5, 7, 11, 13};

}  // namespace

std::uint32_t list_small_primes(RunState const& state, Services& services) {
    std::uint32_t cnt = 0;
    for (std::uint32_t const p : smlp) {
        if (p < state.prime) continue;
        if (cnt >= state.arg) break;
        // The run's clock has not started: the report says 0 ticks.
        if (state.endcnt != 0 && p > state.endcnt) quit(services.clock(), services);
        ++cnt;
        services.write(Field(p).text());
    }
    return cnt;
}

}  // namespace tarvello
