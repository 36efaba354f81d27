// The trial-division test, on a given kernel: of one value, and of a batch
// of candidates.
#include <algorithm>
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
std::uint32_t psqrt(std::uint32_t p) { return static_cast<std::uint32_t>(std::sqrt(static_cast<double>(p))); }

namespace {

constexpr std::array<std::uint32_t, 6> below_wheel{2, 3, 5, 7, 11, 13};

bool prime_below_wheel(std::uint32_t p) {
    for (std::uint32_t d : below_wheel) {
        if (p == d) return true;
    }
    return false;
}

// A kernel's batch may not reach the square of its first candidate (a trial
// divisor up to the last one's square root must lie below every candidate)
// nor span more than 2^31 (runs.hpp).
bool fits_batch(std::uint32_t first, std::uint32_t next) {
    return std::uint64_t{first} * first > next && next - first <= std::uint32_t{1} << 31;
}

}  // namespace

bool is_prime_with(Kernel find_primes, std::uint32_t p) {
    if (p < first_spoke) return prime_below_wheel(p);
    if (!coprime_residue(p % modulus)) return false;
    bool verdict = false;
    Workspace workspace;
    find_primes(&p, 1, &verdict, 0, workspace);
    return verdict;
}

void mark_primes_with(Kernel find_primes, std::uint32_t const* candidate, std::size_t count, bool* prime) {
    Workspace workspace;
    mark_primes_with(find_primes, candidate, count, prime, workspace);
}

void mark_primes_with(Kernel find_primes, std::uint32_t const* candidate, std::size_t count, bool* prime,
                      Workspace& workspace) {
    std::fill_n(prime, count, false);
    std::size_t begin = 0;
    while (begin < count) {
        // Candidates ascend, so those that fit a batch from begin come first.
        std::uint32_t const* const limit = candidate + std::min(count, begin + max_batch);
        std::uint32_t const* const end = std::partition_point(
            candidate + begin + 1, limit, [&](std::uint32_t next) { return fits_batch(candidate[begin], next); });
        std::size_t const length = static_cast<std::size_t>(end - candidate) - begin;
        find_primes(candidate + begin, length, prime, begin, workspace);
        begin += length;
    }
}

}  // namespace tarvello::wheel
