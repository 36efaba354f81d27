// The primes below the wheel.
#include "small_primes.hpp"

#include <array>

#include "field.hpp"

namespace tarvello {

namespace {

constexpr std::array<std::uint32_t, 6> smlp{2, 3, 5, 7, 11, 13};

}  // namespace

SmallPrimes list_small_primes(RunState const& state, Services& services) {
    std::uint32_t cnt = 0;
    for (std::uint32_t const p : smlp) {
        if (p < state.prime) continue;
        if (cnt >= state.arg) break;
        if (state.endcnt != 0 && p > state.endcnt) return {cnt, true};
        ++cnt;
        services.write(Field(p).text());
    }
    return {cnt, false};
}

}  // namespace tarvello
