// The wheel: the numbers from 17 up that can be prime, and the verdict on
// each. Placing puts a start value on the wheel, stepping moves a candidate
// to the next wheel number, and the test decides primality by trial division.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "wheel/gaps.hpp"
#include "wheel/kernels/kernels.hpp"

namespace tarvello::wheel {

// A walk's counter: its remainder modulo 5760 indexes the gap table, and it
// only ever grows. Walks start one whole turn in (index 0) so that a start one
// above a multiple of 30030 can sit one index earlier, at the step 30031 ->
// 30047, without the counter going below zero. From there a run up to 2^32
// takes fewer than 2^32 / 30030 x 5760 (about 824 million) steps, so a 32-bit
// counter never wraps.
inline constexpr std::uint32_t first_position = spokes_per_turn;

struct Candidate {
    std::uint32_t value;     // the wheel number under test
    std::uint32_t position;  // its position counter: turns x 5760 + spoke
};

// The first wheel number at or above start (and at or above 17), or nothing
// when that number would lie above 2^32 - 1.
std::optional<Candidate> place(std::uint32_t start);

// Moves c to the next wheel number. At the top of the range, where that
// number would pass 2^32 - 1, c stays as it is and the answer is false.
[[nodiscard]] inline bool step(Candidate& c) {
    std::uint32_t const gap = gap_after[c.position % spokes_per_turn];
    if (c.value > std::numeric_limits<std::uint32_t>::max() - gap) return false;
    c.value += gap;
    ++c.position;
    return true;
}

// The candidate steps ahead of c in its walk, or nothing when that would
// pass last.
std::optional<Candidate> advance(Candidate const& c, std::uint64_t steps, std::uint32_t last);

// The values of the count candidates from c on, c's own first, into value:
// what count steps from c would meet, for count within the walk.
void list_walk(Candidate const& c, std::size_t count, std::uint32_t* value);

// How many candidates a walk from c meets up to last: c itself, if it is not
// above last, and every wheel number after it up to last.
std::uint64_t walk_length(Candidate const& c, std::uint32_t last);

// The most trial divisors that the test of n tries: those up to its
// square root.
std::size_t trial_divisors_for(std::uint32_t n);

// True when n is prime, for every 32-bit n, on the given kernel.
bool is_prime(Kernel kernel, std::uint32_t n);

// The verdicts on count ascending wheel numbers at once, on the given
// kernel: prime[i] is true when candidate i is prime. The kernel works in
// workspace, or in one of its own.
void mark_primes(Kernel kernel, std::uint32_t const* candidate, std::size_t count, bool* prime, Workspace& workspace);
void mark_primes(Kernel kernel, std::uint32_t const* candidate, std::size_t count, bool* prime);

}  // namespace tarvello::wheel
