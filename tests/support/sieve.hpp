// An independent reference for primality: a plain sieve of Eratosthenes over
// a window of values, sharing nothing with the wheel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/expected_output.hpp"

namespace tarvello::testing {

// primes[i] tells whether from + i is prime, for from + i < to.
inline std::vector<bool> sieve_window(std::uint64_t from, std::uint64_t to) {
    std::vector<bool> primes(to - from, true);
    for (std::uint64_t n = from; n < to && n < 2; ++n) primes[n - from] = false;
    for (std::uint64_t d = 2; d * d < to; ++d) {
        std::uint64_t first = (from + d - 1) / d * d;
        if (first < d * d) first = d * d;
        for (std::uint64_t m = first; m < to; m += d) primes[m - from] = false;
    }
    return primes;
}

// By trial division, for a few values at a time.
inline bool is_prime(std::uint64_t n) {
    if (n < 2) return false;
    for (std::uint64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}

// The fields of the primes of [from, to], at most `most` of them, from the
// sieve.
inline std::string sieved_fields(std::uint64_t from, std::uint64_t to, std::size_t most = SIZE_MAX) {
    auto const primes = sieve_window(from, to + 1);
    std::string text;
    for (std::uint64_t n = from; n <= to && text.size() < most * 16; ++n) {
        if (primes[n - from]) text += fields({static_cast<std::uint32_t>(n)});
    }
    return text;
}

}  // namespace tarvello::testing
