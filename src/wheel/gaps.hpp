// The gap table of the modulus-30030 wheel: the steps between successive
// integers that none of 2, 3, 5, 7, 11 and 13 divides.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>

namespace tarvello::wheel {

// The primes the wheel skips: the search lists them apart, and no wheel
// number has one as a factor.
inline constexpr std::array<std::uint32_t, 6> primes_below_wheel{2, 3, 5, 7, 11, 13};

// 30030 = 2 x 3 x 5 x 7 x 11 x 13: one turn of the wheel.
inline constexpr std::uint32_t modulus =
    std::accumulate(primes_below_wheel.begin(), primes_below_wheel.end(), std::uint32_t{1}, std::multiplies<>());
static_assert(modulus == 30030);

// Euler's phi(30030) = 1 x 2 x 4 x 6 x 10 x 12: the residues of one turn that
// are coprime to the modulus, and so the number of entries in the table.
inline constexpr std::size_t spokes_per_turn = 1 * 2 * 4 * 6 * 10 * 12;

// The first wheel number above 1; every turn of the table begins there.
inline constexpr std::uint32_t first_wheel_number = 17;

// Spelled out rather than looped over primes_below_wheel: the tables built
// at compile time call it tens of thousands of times, within clang's budget
// for constant evaluation only this way.
constexpr bool coprime_to_modulus(std::uint32_t n) {
    return n % 2 != 0 && n % 3 != 0 && n % 5 != 0 && n % 7 != 0 && n % 11 != 0 && n % 13 != 0;
}

// Entry i is r(i+1) - r(i), where r(0) = 17, r(1) = 19, r(2) = 23, ... are the
// integers coprime to 30030 in increasing order. The table runs from 17 to
// 30030 + 17, so its last entry is the step from 30031 (residue 1 of the next
// turn) to 30047 and the table repeats with period 30030.
constexpr std::array<std::uint8_t, spokes_per_turn> make_gaps() {
    std::array<std::uint8_t, spokes_per_turn> gaps{};
    std::uint32_t previous = first_wheel_number;
    std::size_t i = 0;
    for (std::uint32_t n = first_wheel_number + 1; i < spokes_per_turn; ++n) {
        if (coprime_to_modulus(n)) {
            gaps[i++] = static_cast<std::uint8_t>(n - previous);
            previous = n;
        }
    }
    return gaps;
}

inline constexpr std::array<std::uint8_t, spokes_per_turn> gap_after = make_gaps();

static_assert(std::accumulate(gap_after.begin(), gap_after.end(), std::uint32_t{0}) == modulus,
              "one pass over the table is exactly one turn of the wheel");
static_assert(gap_after[0] == 2 && gap_after[1] == 4 && gap_after[2] == 6 && gap_after[3] == 2 && gap_after[19] == 2,
              "the table begins 17, 19, 23, 29, 31, ...");
static_assert(gap_after[spokes_per_turn - 4] == 2 && gap_after[spokes_per_turn - 3] == 16 &&
                  gap_after[spokes_per_turn - 2] == 2 && gap_after[spokes_per_turn - 1] == 16,
              "the table ends ..., 30011, 30013, 30029, 30031, 30047");

constexpr bool every_gap_even_from_2_to_22() {
    return std::ranges::all_of(gap_after, [](std::uint8_t gap) { return gap % 2 == 0 && gap >= 2 && gap <= 22; });
}
static_assert(every_gap_even_from_2_to_22());

}  // namespace tarvello::wheel
