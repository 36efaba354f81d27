// The trial divisors: the primes from 17 to 65,521, kept as their inverses
// modulo 2^32. A candidate below 2^32 that none of 2 to 13 divides is
// composite exactly when one of these up to its square root divides it.
//
// For odd d with inverse inv(d), m = n x inv(d) mod 2^32 satisfies
// m x d = n (mod 2^32). If d divides n, m is n / d exactly. If not, m x d,
// an integer from 0 to (2^32 - 1) x d, differs from n by a nonzero multiple of
// 2^32; it cannot be below n, so m x d >= n + 2^32 and m >= (n + 2^32) / d.
// The kernels compare m, over a stretch of divisors, with n / d; see
// stretches.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "wheel/gaps.hpp"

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

// A sieve of Eratosthenes over the wheel numbers below 2^16, run at compile
// time only: the program keeps the inverses alone.
constexpr std::array<std::uint16_t, trial_divisor_count> make_trial_divisors() {
    std::array<bool, 65'536> composite{};
    std::array<std::uint16_t, trial_divisor_count> divisors{};
    std::size_t count = 0;
    for (std::uint32_t d = first_wheel_number; d < composite.size(); d += 2) {
        if (composite[d] || !coprime_to_modulus(d)) continue;
        divisors[count++] = static_cast<std::uint16_t>(d);
        for (std::uint32_t m = d * d; m < composite.size(); m += 2 * d) composite[m] = true;
    }
    return divisors;
}

// The inverses, in the order of the divisors: 4 bytes a divisor, 26 KiB, so
// that they stay in L1 beside a kernel's workspace (and fit, with the rest
// of the program, in the 64 KiB of an MS-DOS .COM).
alignas(64) inline constexpr std::array<std::uint32_t, trial_divisor_count> trial_inverses = [] {
    std::array<std::uint32_t, trial_divisor_count> inverses{};
    auto const divisors = make_trial_divisors();
    for (std::size_t i = 0; i < trial_divisor_count; ++i) inverses[i] = inverse_mod_2_32(divisors[i]);
    return inverses;
}();

// A divisor is the inverse of its inverse: the few places that need the
// divisor itself (a batch's runs and its bound, once a batch) take it back
// from the table for a handful of multiplications.
constexpr std::uint32_t trial_divisor(std::size_t i) { return inverse_mod_2_32(trial_inverses[i]); }

// Checked apart from the sieve, by the wheel's tests (a compiler's budget
// for constant evaluation need not reach this far): the divisors taken back
// from the inverses ascend, each is prime (no prime up to its square root
// divides it: 2 to 13, then the divisors before it), each times its inverse
// is 1, and there are as many as there are primes from 17 to 65,535, so
// none is missing.
constexpr bool every_divisor_is_the_next_prime() {
    std::uint32_t previous = 13;
    for (std::size_t i = 0; i < trial_divisor_count; ++i) {
        std::uint32_t const d = trial_divisor(i);
        if (d <= previous || d > 65'535 || !coprime_to_modulus(d)) return false;
        for (std::size_t j = 0; j < i && trial_divisor(j) * trial_divisor(j) <= d; ++j) {
            if (d % trial_divisor(j) == 0) return false;
        }
        if (d * trial_inverses[i] != 1) return false;
        previous = d;
    }
    return true;
}
static_assert(trial_divisor(0) == 17 && trial_divisor(trial_divisor_count - 1) == 65'521);
static_assert(sizeof trial_inverses <= 26 * 1024, "the inverses stay in L1 beside a workspace");

// The number of trial divisors d with d <= x.
constexpr std::size_t trial_divisors_upto(std::uint32_t x) {
    std::size_t low = 0;
    std::size_t high = trial_divisor_count;
    while (low < high) {
        std::size_t const middle = (low + high) / 2;
        if (trial_divisor(middle) <= x) {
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
