// The trial divisors: every wheel number from 17 to 65,535, in the order in
// which a walk of the gap table meets them, each with what it takes to decide
// divisibility by a multiplication instead of a division.
//
// For odd d, let inv(d) be its inverse modulo 2^32. Multiplying by inv(d) is a
// bijection of the 32-bit values that maps the multiples 0, d, 2d, ...,
// floor((2^32 - 1) / d) x d exactly onto 0, 1, 2, ..., floor((2^32 - 1) / d).
// So d divides n exactly when n x inv(d) mod 2^32 <= floor((2^32 - 1) / d).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "gaps.hpp"

namespace tarvello::wheel {

// Wheel numbers from 17 to 65,535: 2 turns of 5,760 and 1,048 from the third.
inline constexpr std::size_t trial_divisor_count = 12'568;

// The kernels read whole blocks of 16; the padding entries never divide
// (inverse 1 and bound 0: n x 1 <= 0 is false for every n the test asks about).
inline constexpr std::size_t trial_block = 16;
inline constexpr std::size_t padded_divisor_count =
    (trial_divisor_count + trial_block - 1) / trial_block * trial_block;

// Newton's iteration x <- x(2 - dx) doubles the number of correct low bits;
// x = d is already right in 3 bits for every odd d (d x d = 1 mod 8).
constexpr std::uint32_t inverse_mod_2_32(std::uint32_t d) {
    std::uint32_t x = d;
    for (int i = 0; i < 4; ++i) x *= 2 - d * x;
    return x;
}

struct TrialDivisors {
    std::array<std::uint16_t, trial_divisor_count> divisor;
    alignas(64) std::array<std::uint32_t, padded_divisor_count> inverse;
    alignas(64) std::array<std::uint32_t, padded_divisor_count> bound;
};

constexpr TrialDivisors make_trial_divisors() {
    TrialDivisors t{};
    std::uint32_t d = first_spoke;
    for (std::size_t i = 0; i < trial_divisor_count; ++i) {
        t.divisor[i] = static_cast<std::uint16_t>(d);
        t.inverse[i] = inverse_mod_2_32(d);
        t.bound[i] = std::numeric_limits<std::uint32_t>::max() / d;
        d += inc[i % spokes];
    }
    for (std::size_t i = trial_divisor_count; i < padded_divisor_count; ++i) {
        t.inverse[i] = 1;
        t.bound[i] = 0;
    }
    return t;
}

inline constexpr TrialDivisors trial_divisors = make_trial_divisors();

constexpr bool every_inverse_is_right() {
    for (std::size_t i = 0; i < trial_divisor_count; ++i) {
        if (trial_divisors.divisor[i] * trial_divisors.inverse[i] != 1) return false;
    }
    return true;
}
static_assert(every_inverse_is_right());
static_assert(trial_divisors.divisor.front() == 17 && trial_divisors.divisor.back() == 65'531);
static_assert(trial_divisors.divisor.back() + inc[(trial_divisor_count - 1) % spokes] > 65'535,
              "the next wheel number needs 17 bits: no divisor up to psqrt is missing");
static_assert(sizeof(TrialDivisors) <= 128 * 1024, "the tables stay well inside L2");

}  // namespace tarvello::wheel
