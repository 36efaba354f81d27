// The trial-division test, on a given kernel: of one value, and of a batch
// of candidates.
#include <algorithm>
#include <array>

#include "wheel/internal/divisors.hpp"
#include "wheel/internal/integer_square_root.hpp"
#include "wheel/internal/residues.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::wheel {

namespace {

bool prime_below_wheel(std::uint32_t n) {
    return std::find(primes_below_wheel.begin(), primes_below_wheel.end(), n) != primes_below_wheel.end();
}

// A kernel's batch may not reach the square of its first candidate (a trial
// divisor up to the last one's square root must lie below every candidate)
// nor span more than 2^31 (stretches.hpp).
bool fits_batch(std::uint32_t first, std::uint32_t next) {
    return std::uint64_t{first} * first > next && next - first <= std::uint32_t{1} << 31;
}

}  // namespace

std::size_t trial_divisors_for(std::uint32_t n) { return trial_divisors_upto(integer_square_root(n)); }

bool is_prime(Kernel kernel, std::uint32_t n) {
    if (n < first_wheel_number) return prime_below_wheel(n);
    if (!coprime_residue(n % modulus)) return false;
    bool verdict = false;
    Workspace workspace;
    kernel(&n, 1, &verdict, 0, workspace);
    return verdict;
}

void mark_primes(Kernel kernel, std::uint32_t const* candidate, std::size_t count, bool* prime) {
    Workspace workspace;
    mark_primes(kernel, candidate, count, prime, workspace);
}

void mark_primes(Kernel kernel, std::uint32_t const* candidate, std::size_t count, bool* prime, Workspace& workspace) {
    std::fill_n(prime, count, false);
    std::size_t begin = 0;
    while (begin < count) {
        // Candidates ascend, so those that fit a batch from begin come first.
        std::uint32_t const* const limit = candidate + std::min(count, begin + max_batch);
        std::uint32_t const* const end = std::partition_point(
            candidate + begin + 1, limit, [&](std::uint32_t next) { return fits_batch(candidate[begin], next); });
        std::size_t const length = static_cast<std::size_t>(end - candidate) - begin;
        kernel(candidate + begin, length, prime, begin, workspace);
        begin += length;
    }
}

}  // namespace tarvello::wheel
