// The trial-division test of one candidate.
#include <array>
#include <cmath>

#include "kernel.hpp"
#include "residues.hpp"
#include "wheel.hpp"

namespace tarvello::wheel {

// sqrt of a double is correctly rounded, and every 32-bit p converts to a
// double exactly. For p = q^2 the result is exactly q. For q^2 < p < (q+1)^2,
// sqrt(p) lies below q + 1 by more than 1 / (2q + 2) > 2^-17 (q < 2^16),
// while a double near 2^16 has a spacing of 2^-36: rounding cannot carry the
// result up to q + 1, and truncation gives q.
std::uint32_t psqrt(std::uint32_t p) {
    return static_cast<std::uint32_t>(std::sqrt(static_cast<double>(p)));
}

namespace {

// Chosen once, before main, and never changed.
Kernel const kernel = chosen_kernel();

constexpr std::array<std::uint32_t, 6> below_wheel{2, 3, 5, 7, 11, 13};

bool prime_below_wheel(std::uint32_t p) {
    for (std::uint32_t d : below_wheel) {
        if (p == d) return true;
    }
    return false;
}

}  // namespace

bool test(std::uint32_t p) { return test_on(kernel, p); }

bool test_on(Kernel has_divisor, std::uint32_t p) {
    if (p < first_spoke) return prime_below_wheel(p);
    if (!coprime_residue(p % modulus)) return false;
    // Every prime factor of p is at least 17 now, and the wheel numbers from
    // 17 up to floor(sqrt(p)) include every prime in that range, so one of
    // them divides p exactly when p is composite.
    return !has_divisor(p, psqrt(p));
}

}  // namespace tarvello::wheel
