// The trial divisors: the primes from 17 to 65,521, each with its inverse
// modulo 2^32. A candidate below 2^32 that none of 2 to 13 divides is
// composite exactly when one of these up to its square root divides it.
//
// For odd d with inverse inv(d), m = n x inv(d) mod 2^32 satisfies
// m x d = n (mod 2^32). If d divides n, m is n / d exactly. If not, m x d,
// an integer from 0 to (2^32 - 1) x d, differs from n by a nonzero multiple of
// 2^32; it cannot be below n, so m x d >= n + 2^32 and m >= (n + 2^32) / d.
// The kernels compare m, over a run of divisors, with n / d; see runs.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gaps.hpp"

namespace tarvello::wheel {

// pi(65,536) = 6,542 primes below 2^16, less the six that the wheel removes.
inline constexpr std::size_t trial_divisor_count = 6'536;

// Newton's iteration x <- x(2 - dx) doubles the number of correct low bits;
// x = d is already right in 3 bits for every odd d (d x d = 1 mod 8).
constexpr std::uint32_t inverse_mod_2_32(std::uint32_t d) {
    std::uint32_t x = d;
    for (int i = 0; i < 4; ++i) x *= 2 - d * x;
    return x;
}

struct TrialDivisors {
    std::array<std::uint16_t, trial_divisor_count> divisor;
    alignas(64) std::array<std::uint32_t, trial_divisor_count> inverse;
};

// A sieve of Eratosthenes over the wheel numbers below 2^16.
constexpr TrialDivisors make_trial_divisors() {
    std::array<bool, 65'536> composite{};
    TrialDivisors t{};
    std::size_t count = 0;
    for (std::uint32_t d = first_spoke; d < composite.size(); d += 2) {
        if (composite[d] || !coprime_to_modulus(d)) continue;
        t.divisor[count] = static_cast<std::uint16_t>(d);
        t.inverse[count] = inverse_mod_2_32(d);
        ++count;
        for (std::uint32_t m = d * d; m < composite.size(); m += 2 * d) composite[m] = true;
    }
    return t;
}

inline constexpr TrialDivisors trial_divisors = make_trial_divisors();

// Checked apart from the sieve: the entries ascend, each is prime (no
// prime up to its square root divides it: 2 to 13, then the entries before
// it), and there are as many as there are primes from 17 to 65,535, so none
// is missing.
constexpr bool every_divisor_is_the_next_prime() {
    std::uint32_t previous = 13;
    for (std::size_t i = 0; i < trial_divisor_count; ++i) {
        std::uint32_t const d = trial_divisors.divisor[i];
        if (d <= previous || !coprime_to_modulus(d)) return false;
        for (std::size_t j = 0; j < i && std::uint32_t{trial_divisors.divisor[j]} * trial_divisors.divisor[j] <= d; ++j) {
            if (d % trial_divisors.divisor[j] == 0) return false;
        }
        if (d * trial_divisors.inverse[i] != 1) return false;
        previous = d;
    }
    return true;
}
static_assert(trial_divisors.divisor.front() == 17 && trial_divisors.divisor.back() == 65'521);
static_assert(sizeof(TrialDivisors) <= 40 * 1024, "the inverses stay in L1");

// The number of trial divisors d with d <= x.
constexpr std::size_t trial_divisors_upto(std::uint32_t x) {
    std::size_t low = 0;
    std::size_t high = trial_divisor_count;
    while (low < high) {
        std::size_t const middle = (low + high) / 2;
        if (trial_divisors.divisor[middle] <= x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}
static_assert(trial_divisors_upto(16) == 0 && trial_divisors_upto(17) == 1 && trial_divisors_upto(18) == 1 &&
              trial_divisors_upto(19) == 2);
static_assert(trial_divisors_upto(65'535) == trial_divisor_count);

}  // namespace tarvello::wheel
