// The stretches of trial divisors that the kernels sweep, and the stages they
// fall into.
//
// Why a stretch needs one comparison per candidate. Take a batch of candidates
// from n_min to n_max and a stretch of divisors from d0 to d1 with
//   n_max x d1 < (n_min + 2^32) x d0.
// For each candidate n, let M be the least of m = n x inv(d) mod 2^32 over
// the stretch (divisors.hpp). Then some divisor of the stretch divides n exactly
// when M <= T = floor(n_max / d0):
// - a divisor d gives m = n / d <= n_max / d0, an integer, so m <= T;
// - any other gives m >= (n + 2^32) / d >= (n_min + 2^32) / d1, which the
//   rule puts above n_max / d0 >= T.
// The rule depends on the batch: where n_max is far below 2^32 a stretch may
// span a wide range of divisors (below 20,000,000 no stretch ends but at a
// stage's end), and the fewer the stretches, the fewer comparisons.
// A prefix of a stretch is a stretch too, so the sweep finds where each stretch ends by
// bisection, and may cut stretches at the batch's bound and at the stage ends.
//
// How many stretches a batch can have. A batch spans at most 2^31 (the test
// splits longer ones). Then 2 x d1 <= 3 x d0 is enough for the rule:
//   n_max x d1 - n_min x d0 = n_max x (d1 - d0) + (n_max - n_min) x d0
//                           < 2^32 x d0 / 2 + 2^31 x d0.
// So when each stretch is as long as the rule allows, cut at the stage ends,
// the k-th of them ends no earlier than the k-th stretch of ratio 3/2 (the rest
// of a stretch of ratio 3/2, from any later start, is one too), and there are
// never more of them: stretch_count bounds them.
//
// Stages: the first few dozen divisors find most composites, so after each
// stage the candidates still standing are packed together, and the long
// sweeps run over full vectors of survivors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "wheel/internal/divisors.hpp"

namespace tarvello::wheel {

// Divisor indices after which the survivors are packed: thirteen stages,
// short at first, where most composites leave, then of 700 divisors.
inline constexpr std::array<std::size_t, 12> stage_ends{20, 56, 140, 350, 700, 1400, 2100, 2800, 3500, 4200, 4900, 5600};

// The first stage end after divisor index i.
constexpr std::size_t stage_end_after(std::size_t i) {
    for (std::size_t end : stage_ends) {
        if (end > i) return end;
    }
    return trial_divisor_count;
}

// Whether the divisors from index begin to index last make a stretch for a
// batch from n_min to n_max. Neither side passes 2^49.
constexpr bool is_stretch(std::size_t begin, std::size_t last, std::uint32_t n_min, std::uint32_t n_max) {
    return std::uint64_t{n_max} * trial_divisor(last) <
           (std::uint64_t{n_min} + (std::uint64_t{1} << 32)) * trial_divisor(begin);
}

// The stretches of ratio 3/2 at most, cut at the stage ends, and how many there
// are.
constexpr std::size_t short_stretch_end(std::size_t begin) {
    std::size_t const limit = stage_end_after(begin);
    std::size_t end = begin + 1;
    while (end < limit && 2 * trial_divisor(end) <= 3 * trial_divisor(begin)) ++end;
    return end;
}

constexpr std::size_t count_short_stretches() {
    std::size_t count = 0;
    for (std::size_t begin = 0; begin < trial_divisor_count; begin = short_stretch_end(begin)) ++count;
    return count;
}

// The most stretches a batch has.
inline constexpr std::size_t stretch_count = count_short_stretches();

// The bound above at work on the hardest batch, the one just below 2^32
// that spans 2^31: the rule takes every stretch of ratio 3/2.
constexpr bool short_stretches_are_stretches() {
    std::uint32_t const n_max = 0xFFFF'FFFF;
    std::uint32_t const n_min = n_max - 0x8000'0000;
    for (std::size_t begin = 0; begin < trial_divisor_count; begin = short_stretch_end(begin)) {
        if (!is_stretch(begin, short_stretch_end(begin) - 1, n_min, n_max)) return false;
    }
    return true;
}
static_assert(short_stretches_are_stretches());

struct Stretch {
    std::uint16_t begin;  // index of the first divisor
    std::uint16_t end;    // one past the last
    bool ends_stage;      // survivors are packed after this stretch
};

}  // namespace tarvello::wheel
